/*
 * Workers share one queue under a mutex: Post adds jobs, Work takes them from the front, and Join
 * lets the queue drain before the threads end.
 */
#include "services/accounts/worker_pool.h"

namespace zentrox::services {

WorkerPool::WorkerPool(int threads, size_t capacity) : _capacity(capacity) {
    for (int i = 0; i < std::max(1, threads); ++i) {
        _threads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() { Join(); }

bool WorkerPool::Post(std::function<void()> job) {
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        if (_stopping || _jobs.size() >= _capacity) {
            return false;
        }
        _jobs.push_back(std::move(job));
        // Read under the lock, so a worker not counted as sleeping will see the job when it next
        // tests the queue, and no notify is needed.
        wake = _sleeping > 0;
    }
    if (wake) {
        _wake.notify_one();
    }
    return true;
}

void WorkerPool::Join() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        // Lets the destructor call Join again after an explicit call.
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            ++_sleeping;
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_sleeping;
            if (_jobs.empty()) {
                return;  // stopping, with nothing left to run
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Run outside the lock, so other workers and Post go on meanwhile. An exception that
        // escapes a job terminates the program.
        job();
    }
}

}  // namespace zentrox::services
