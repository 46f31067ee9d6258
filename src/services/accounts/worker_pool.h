#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zentrox::services {

/// Threads that run jobs in the order they came, with a cap on the jobs that wait. Thread-safe.
class WorkerPool {
public:
    /// `spin` is how long an idle worker keeps looking for a job before it sleeps: a job that comes within it starts
    /// without the cost of waking a thread, which is most of what a small request costs.
    WorkerPool(int threads, size_t capacity, std::chrono::microseconds spin);
    ~WorkerPool();

    /// Queues a job; false when `capacity` jobs wait already, or the pool has stopped.
    bool Post(std::function<void()> job);
    /// Takes no more jobs, runs those that wait, and returns when every worker has ended.
    void Join();

private:
    void Work();

    const size_t _capacity;
    const std::chrono::microseconds _spin;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;  ///< under `_mutex`
    bool _stopping = false;                   ///< under `_mutex`
    int _sleeping = 0;                        ///< under `_mutex`
    std::atomic<size_t> _waiting = 0;         ///< the size of `_jobs`, for the spinning workers to watch
    std::vector<std::thread> _threads;
};

}  // namespace zentrox::services
