#pragma once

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
    WorkerPool(int threads, size_t capacity);
    ~WorkerPool();

    /// Queues a job; false when `capacity` jobs wait already, or the pool has stopped.
    bool Post(std::function<void()> job);
    /// Takes no more jobs, runs those that wait, and returns when every worker has ended.
    void Join();

private:
    void Work();

    const size_t _capacity;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;  ///< under `_mutex`
    bool _stopping = false;                   ///< under `_mutex`
    int _sleeping = 0;                        ///< under `_mutex`
    std::vector<std::thread> _threads;
};

}  // namespace zentrox::services
