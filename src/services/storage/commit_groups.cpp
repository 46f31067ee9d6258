#include "services/storage/commit_groups.h"

#include <sched.h>

#include <algorithm>
#include <string>

namespace zentrox::services {
namespace {

/// How often one job may be run again after a transaction that held it was lost or could not start.
constexpr int kMostTries = 8;
/// The writer's cache of pages.
constexpr int kWriterCacheKiB = 16 * 1024;

}  // namespace

struct CommitGroups::Job {
    const std::function<void(SqlConnection&)>* work;
    std::exception_ptr failure;
    int tries = 0;
    bool done = false;  ///< its transaction ended; under `_mutex`
    bool lead = false;  ///< it runs the next transaction; under `_mutex`
    bool ran = false;   ///< its work ran to its end in this transaction, which may yet be lost
    std::condition_variable woken;
    bool posted = false;  ///< no thread waits for it: `then` answers it
    std::function<void(SqlConnection&)> owned;
    std::function<void(std::exception_ptr)> then;
};

CommitGroups::CommitGroups(std::unique_ptr<SqlConnection> writer) : _writer(std::move(writer)) {
    // On one core the requests under way reach the queue only while the writer waits; on several they reach it
    // while it writes, and a wait would only add to their time (measured: fewer answers a second on 4 cores).
    cpu_set_t cores;
    _gather = sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) == 1;
    // The writer keeps the pages it changes in its own cache, where each commit finds them again.
    _writer->RunScript("PRAGMA cache_size = -" + std::to_string(kWriterCacheKiB));
}

CommitGroups::~CommitGroups() {
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _postedWake.notify_all();
    if (_postedThread.joinable()) {
        _postedThread.join();
    }
}

void CommitGroups::Post(std::function<void(SqlConnection&)> work, std::function<void(std::exception_ptr)> then) {
    auto job = std::make_unique<Job>();
    job->owned = std::move(work);
    job->work = &job->owned;
    job->then = std::move(then);
    job->posted = true;
    std::unique_lock lock(_mutex);
    if (!_postedThread.joinable()) {
        _postedThread = std::thread([this] { LeadPosted(); });
    }
    ++_posted;
    _waiting.push_back(job.release());
    if (_leading) {
        _arrived.notify_one();
        return;
    }
    _leading = true;
    _postedLead = true;
    lock.unlock();
    _postedWake.notify_one();
}

void CommitGroups::LeadPosted() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _postedWake.wait(lock, [&] { return _postedLead || (_stopping && _posted == 0); });
        if (!_postedLead) {
            return;
        }
        _postedLead = false;
        // This thread has no request of its own to answer, so it leads for as long as work waits, and nobody's work
        // waits for a hand-on.
        while (!_waiting.empty()) {
            std::deque<Job*> group = TakeGroup(lock);
            lock.unlock();
            RunGroup(group);
            lock.lock();
            for (auto left = group.rbegin(); left != group.rend(); ++left) {
                _waiting.push_front(*left);
            }
        }
        _leading = false;
    }
}

void CommitGroups::HandOn() {
    if (_waiting.empty()) {
        _leading = false;
    } else if (_waiting.front()->posted) {
        _postedLead = true;
        _postedWake.notify_one();
    } else {
        _waiting.front()->lead = true;
        _waiting.front()->woken.notify_one();
    }
}

std::deque<CommitGroups::Job*> CommitGroups::TakeGroup(std::unique_lock<std::mutex>& lock) {
    if (_gather && _lastGroup > 1) {
        // Others are writing too: a moment's wait lets the requests under way join this transaction, whose
        // commit and pages they share, rather than each paying for its own. It ends as soon as a short while
        // passes with nothing new, and a lone writer never waits.
        const auto until = std::chrono::steady_clock::now() + kGatherTime;
        while (_waiting.size() < kMostInOneCommit && std::chrono::steady_clock::now() < until) {
            const size_t queued = _waiting.size();
            if (!_arrived.wait_for(lock, kGatherQuiet, [&] { return _waiting.size() > queued; })) {
                break;
            }
        }
    }
    std::deque<Job*> group;
    while (!_waiting.empty() && group.size() < kMostInOneCommit) {
        group.push_back(_waiting.front());
        _waiting.pop_front();
    }
    _lastGroup = group.size();
    return group;
}

void CommitGroups::Run(const std::function<void(SqlConnection&)>& work) {
    Job job{.work = &work};
    std::unique_lock lock(_mutex);
    _waiting.push_back(&job);
    if (_leading) {
        _arrived.notify_one();
        job.woken.wait(lock, [&] { return job.done || job.lead; });
    }
    // A job that leads is at the front of the queue, so the transaction it runs holds it. A thread leads for one
    // transaction and then hands on, so that no request waits for others' work once its own is committed.
    bool led = false;
    while (!job.done) {
        led = true;
        _leading = true;
        job.lead = false;
        std::deque<Job*> group = TakeGroup(lock);
        lock.unlock();
        RunGroup(group);
        lock.lock();
        for (auto left = group.rbegin(); left != group.rend(); ++left) {
            _waiting.push_front(*left);
        }
    }
    if (led) {
        HandOn();
    }
    lock.unlock();
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

void CommitGroups::Begin() {
    for (int attempt = 0;; ++attempt) {
        try {
            _writer->Run("BEGIN IMMEDIATE");
            return;
        } catch (const StorageError& error) {
            // Another process that writes the file holds it for longer than the busy time-out.
            if (attempt + 1 >= kMostTries || !_writer->IsRetryable(error)) {
                throw;
            }
        }
    }
}

bool CommitGroups::RunInSavepoint(Job& job) {
    _writer->Run("SAVEPOINT member");
    try {
        (*job.work)(*_writer);
        _writer->Run("RELEASE member");
        job.ran = true;
        return true;
    } catch (...) {
        job.failure = std::current_exception();
    }
    try {
        _writer->Run("ROLLBACK TO member");
        _writer->Run("RELEASE member");
        job.ran = true;
        return true;
    } catch (const StorageError&) {
        // Some failures (a full disk, an I/O error) end the whole transaction in SQLite.
        return false;
    }
}

void CommitGroups::RunGroup(std::deque<Job*>& group) {
    const auto finish = [&](const std::function<bool(Job&)>& finished) {
        std::vector<Job*> left;
        std::vector<std::unique_ptr<Job>> answered;
        {
            const std::scoped_lock lock(_mutex);
            for (Job* job : group) {
                if (!finished(*job)) {
                    left.push_back(job);
                } else if (job->posted) {
                    answered.emplace_back(job);
                } else {
                    job->done = true;
                    job->woken.notify_one();
                }
            }
        }
        group.assign(left.begin(), left.end());
        for (const auto& job : answered) {
            job->then(job->failure);
        }
        if (!answered.empty()) {
            const std::scoped_lock lock(_mutex);
            _posted -= answered.size();
            if (_stopping && _posted == 0) {
                _postedWake.notify_all();
            }
        }
    };
    const auto failAll = [&](const std::exception_ptr& failure) {
        finish([&](Job& job) {
            job.failure = failure;
            return true;
        });
    };
    for (Job* job : group) {
        job->ran = false;
        job->failure = nullptr;
    }
    try {
        Begin();
    } catch (const StorageError&) {
        failAll(std::current_exception());
        return;
    }
    bool lost = false;
    if (group.size() == 1) {
        // Alone, the work needs no savepoint: a failure undoes the whole transaction, which is its own.
        try {
            (*group.front()->work)(*_writer);
        } catch (...) {
            group.front()->failure = std::current_exception();
            try {
                _writer->Run("ROLLBACK");
            } catch (const StorageError&) {  // NOLINT(bugprone-empty-catch)
                // Already undone by SQLite.
            }
            finish([](Job&) { return true; });
            return;
        }
        group.front()->ran = true;
    } else {
        for (Job* job : group) {
            if (!RunInSavepoint(*job)) {
                lost = true;
                break;
            }
        }
    }
    if (!lost) {
        try {
            _writer->Run("COMMIT");
            finish([](Job& job) { return job.ran; });
            return;
        } catch (const StorageError&) {
            // Nothing of this transaction is kept: every job in it fails alike.
            try {
                _writer->Run("ROLLBACK");
            } catch (const StorageError&) {  // NOLINT(bugprone-empty-catch)
            }
            failAll(std::current_exception());
            return;
        }
    }
    try {
        _writer->Run("ROLLBACK");
    } catch (const StorageError&) {  // NOLINT(bugprone-empty-catch)
        // Already undone by SQLite.
    }
    // The job that met the failure keeps it; the others' work was undone with the transaction and runs again.
    finish([](Job& job) {
        if (job.failure == nullptr && ++job.tries >= kMostTries) {
            job.failure = std::make_exception_ptr(StorageError("The database lost every transaction that held this"));
        }
        return job.failure != nullptr;
    });
}

}  // namespace zentrox::services
