#include "services/storage/commit_groups.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <ranges>
#include <string>

namespace zentrox::services {
namespace {

/// How often one job may be run again after a transaction that held it was lost or could not start.
constexpr int kMostTries = 8;
/// The writer's cache of pages. A page that it no longer holds has most often been written since the log was last
/// copied, and is then read back from the log, one call each. SQLite's cache fills only as pages are read, so a small
/// database takes no more memory for it.
constexpr int kWriterCacheKiB = 64 * 1024;

/// Where the answers of what this thread posts run.
thread_local AnswerLane* tAnswerLane = nullptr;

}  // namespace

struct CommitGroups::Job {
    const std::function<void(SqlConnection&)>* work;
    std::exception_ptr failure;
    int tries = 0;
    bool done = false;        ///< its transaction ended; under `mutex` once it waits
    bool ran = false;         ///< its work ran to its end in this transaction, which may yet be lost
    std::vector<Job*> wakes;  ///< the others of its transaction that it wakes once woken
    std::mutex mutex;         ///< its own, so that waking it holds up nobody else
    std::condition_variable woken;
    /// Posted work, which no thread waits for: the job owns its work, and `then` answers it.
    bool posted = false;
    std::function<void(SqlConnection&)> owned;
    std::function<void(std::exception_ptr)> then;
    AnswerLane* lane = nullptr;
};

CommitGroups::CommitGroups(std::unique_ptr<SqlConnection> writer, Hooks hooks)
    : _writer(std::move(writer)), _hooks(std::move(hooks)) {
    // On one core the requests under way reach the queue only while the writer waits; on several they reach it
    // while it writes, and a wait would only add to their time (measured: fewer answers a second on 4 cores).
    cpu_set_t cores;
    _oneCore = sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) == 1;
    // The writer keeps the pages it changes in its own cache, where each commit finds them again. It reads none
    // through the map of the file: a page read there is looked for in the log's index first at every use, where one
    // in the cache is not, and that search of the index was a sixth of a lone sign-in's time in SQLite.
    _writer->RunScript("PRAGMA cache_size = -" + std::to_string(kWriterCacheKiB) + "; PRAGMA mmap_size = 0");
    _thread = std::thread([this] { Write(); });
}

CommitGroups::~CommitGroups() {
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _handOn.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void CommitGroups::AnswerPostsOn(AnswerLane* lane) { tAnswerLane = lane; }

void CommitGroups::Run(const std::function<void(SqlConnection&)>& work) {
    Job job{.work = &work};
    std::unique_lock lock(_mutex);
    _waiting.push_back(&job);
    if (_leading) {
        _arrived.notify_one();
        lock.unlock();
        {
            std::unique_lock own(job.mutex);
            job.woken.wait(own, [&] { return job.done; });
        }
        Wake(job);
    } else {
        // Nobody writes: this thread runs its own transaction, which costs no hand-off. A job that leads is at the
        // front of the queue, and so the first of the transaction it runs, which marks it done on this thread.
        _leading = true;
        while (!job.done) {
            RunNext(lock);
        }
        if (_waiting.empty()) {
            _leading = false;
        } else {
            // Others queued meanwhile. The writer's thread runs them, and whatever queues behind them, for as long
            // as work waits; this thread answers its own request now.
            HandOn();
        }
        lock.unlock();
        Wake(job);
    }
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

void CommitGroups::Post(std::function<void(SqlConnection&)> work, std::function<void(std::exception_ptr)> then,
                        Answering answering) {
    auto job = std::make_unique<Job>();
    job->owned = std::move(work);
    job->work = &job->owned;
    job->then = std::move(then);
    job->posted = true;
    job->lane = answering == Answering::OnLane ? tAnswerLane : nullptr;
    std::unique_lock lock(_mutex);
    ++_posted;
    _waiting.push_back(job.release());
    if (_leading) {
        _arrived.notify_one();
        return;
    }
    _leading = true;
    if (_lastGroup > 1 || std::chrono::steady_clock::now() - _lastEnded < kStreamGap) {
        // Others are writing too, or this comes hard on the heels of the last: the writer's thread gathers them, and
        // this one goes back to reading theirs. A thread that led each write it read would run them one by one.
        // On one core the writer's thread took the core from the reading thread at each request that it read, a
        // wake and two switches each: there the reading thread leads instead, once it has read what came with this.
        if (_oneCore && answering == Answering::OnLane && tAnswerLane != nullptr) {
            return LeadOn(tAnswerLane, 0);
        }
        return HandOn();
    }
    // A lone write runs here, as a caller of `Run` that finds the writer idle does: waking the writer's thread for
    // it cost the round trip a wake and a thread switch each way. Nobody else waits, so the queue holds this job
    // alone; what queues behind it meanwhile goes to the writer's thread.
    RunNext(lock);
    if (_waiting.empty()) {
        _leading = false;
    } else {
        HandOn();
    }
}

void CommitGroups::LeadOn(AnswerLane* lane, size_t gathered) {
    lane->Run([this, lane, gathered] {
        std::unique_lock lock(_mutex);
        const size_t waiting = _waiting.size();
        const bool isShort = waiting < std::min(kMostInOneCommit, _lastGroup);
        if (isShort && waiting > gathered) {
            // More came while the thread read: another turn lets it read what else has come since.
            lock.unlock();
            return LeadOn(lane, waiting);
        }
        if (isShort) {
            // The others are still on their way: the writer's thread waits for them, while this one reads them. A
            // reading thread that led whatever it had in hand ran ever smaller transactions with few clients (10,040
            // sign-ins a second against 12,679 with 4), and at a real-time priority kept the core from its other
            // threads for up to 1.4 s.
            return HandOn();
        }
        while (!_waiting.empty()) {
            RunNext(lock, false);
        }
        _leading = false;
    });
}

void CommitGroups::HandOn() {
    _handedOn = true;
    _handOn.notify_one();
}

void CommitGroups::Wake(Job& job) {
    for (Job* other : job.wakes) {
        Finish(*other);
    }
}

void CommitGroups::Finish(Job& job) {
    // Marked done under its own lock, so that it cannot return, and end the job, before it is woken.
    const std::scoped_lock lock(job.mutex);
    job.done = true;
    job.woken.notify_one();
}

void CommitGroups::Answer(std::vector<std::unique_ptr<Job>>& answered) {
    // On one core a lane's thread could only run once this one waits: answering here spares a wake and a switch.
    if (_oneCore) {
        return AnswerHere(answered);
    }
    // The writer's thread with no work waiting has nothing better to do than answer, which spares each lane's thread
    // its wake. It answers one at a time and looks for work again after each: an answer's send wakes its client,
    // 10 us where idle cores sleep, and work that came meanwhile waited for all of them (a transaction of four
    // answered whole had the next one wait 31 us for the writer, against 20 with this).
    size_t first = 0;
    if (std::this_thread::get_id() == _thread.get_id()) {
        bool waits = WorkWaits();
        while (first < answered.size() && !waits) {
            const std::unique_ptr<Job> job = std::move(answered[first++]);
            job->then(job->failure);
            const std::scoped_lock lock(_mutex);
            Answered(1);
            waits = !_waiting.empty();
        }
        if (first == answered.size()) {
            answered.clear();
            return;
        }
    }
    // Otherwise each lane's answers go in one hand-off, which wakes its thread once for the whole transaction, and
    // the ones that belong here, or nowhere, are answered at once.
    const AnswerLane* here = tAnswerLane;
    size_t kept = 0;
    for (auto& job : answered | std::views::drop(first)) {
        if (job->lane == nullptr || job->lane == here) {
            answered[kept++] = std::move(job);
            continue;
        }
        auto lane = std::ranges::find_if(_lanes, [&](const auto& taken) { return taken.first == job->lane; });
        if (lane == _lanes.end()) {
            lane = _lanes.emplace(_lanes.end(), job->lane, std::vector<Job*>());
        }
        lane->second.push_back(job.release());
    }
    answered.resize(kept);
    for (auto& [lane, jobs] : _lanes) {
        if (jobs.empty()) {
            continue;
        }
        // Held by pointer, since a hand-off may copy what it carries; the lane's thread owns them again.
        lane->Run([this, handed = std::exchange(jobs, {})] {
            std::vector<std::unique_ptr<Job>> owned;
            owned.reserve(handed.size());
            for (Job* job : handed) {
                owned.emplace_back(job);
            }
            AnswerHere(owned);
        });
    }
    AnswerHere(answered);
}

void CommitGroups::AnswerHere(std::vector<std::unique_ptr<Job>>& answered) {
    for (const auto& job : answered) {
        job->then(job->failure);
    }
    const size_t count = answered.size();
    answered.clear();
    const std::scoped_lock lock(_mutex);
    Answered(count);
}

void CommitGroups::Answered(size_t count) {
    _posted -= count;
    if (_stopping && _posted == 0) {
        _handOn.notify_one();
    }
}

bool CommitGroups::WorkWaits() {
    const std::scoped_lock lock(_mutex);
    return !_waiting.empty();
}

void CommitGroups::Write() {
    pthread_setname_np(pthread_self(), "writer");
    std::unique_lock lock(_mutex);
    for (;;) {
        // Work posted before the store closes is still answered.
        _handOn.wait(lock, [&] { return _handedOn || (_stopping && _posted == 0); });
        if (!_handedOn) {
            return;
        }
        while (!_waiting.empty()) {
            RunNext(lock);
        }
        _handedOn = false;
        _leading = false;
    }
}

void CommitGroups::RunNext(std::unique_lock<std::mutex>& lock, bool gather) {
    if (gather && _oneCore && _lastGroup > 1) {
        // Others are writing too: a moment's wait lets the requests under way join this transaction, whose commit
        // and pages they share, rather than each paying for its own. It ends as soon as a short while passes with
        // nothing new, or once as many wait as the last transaction held: those are the requests that its answers
        // brought back, and no other is under way, so that a longer wait would leave the core idle. A lone writer
        // never waits.
        const auto until = std::chrono::steady_clock::now() + kGatherTime;
        while (_waiting.size() < std::min(kMostInOneCommit, _lastGroup) && std::chrono::steady_clock::now() < until) {
            const size_t queued = _waiting.size();
            if (!_arrived.wait_for(lock, kGatherQuiet, [&] { return _waiting.size() > queued; })) {
                break;
            }
        }
    }
    // The leading thread's own queue, kept from one transaction to the next: a fresh one cost two allocations each.
    std::deque<Job*>& group = _group;
    while (!_waiting.empty() && group.size() < kMostInOneCommit) {
        group.push_back(_waiting.front());
        _waiting.pop_front();
    }
    _lastGroup = group.size();
    lock.unlock();
    RunGroup(group);
    lock.lock();
    _lastEnded = std::chrono::steady_clock::now();
    for (auto left = group.rbegin(); left != group.rend(); ++left) {
        _waiting.push_front(*left);
    }
    group.clear();
}

void CommitGroups::Begin() {
    for (int attempt = 0;; ++attempt) {
        try {
            _writer->Run("BEGIN IMMEDIATE");
            if (_hooks.begun) {
                _hooks.begun();
            }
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

bool CommitGroups::RunWithoutSavepoints(std::deque<Job*>& group) {
    for (Job* job : group) {
        try {
            (*job->work)(*_writer);
            job->ran = true;
        } catch (...) {
            // Alone in its transaction, the failure is the job's own answer; in a group, the job meets it again in
            // its savepoint.
            job->failure = std::current_exception();
            try {
                _writer->Run("ROLLBACK");
            } catch (const StorageError&) {  // NOLINT(bugprone-empty-catch)
                // Already undone by SQLite.
            }
            for (Job* other : group) {
                other->ran = false;
            }
            return false;
        }
    }
    return true;
}

void CommitGroups::RunGroup(std::deque<Job*>& group) {
    const auto finish = [&](const std::function<bool(Job&)>& finished) {
        // A thread that is woken may take the core of the one that wakes it. So the writer wakes one job of the
        // transaction, which wakes the others, rather than giving its core away once for each of them.
        std::vector<Job*> left;
        std::vector<std::unique_ptr<Job>>& answered = _answered;
        Job* first = nullptr;
        for (Job* job : group) {
            if (!finished(*job)) {
                left.push_back(job);
            } else if (job->posted) {
                answered.emplace_back(job);
            } else if (first == nullptr) {
                first = job;
            } else {
                first->wakes.push_back(job);
            }
        }
        if (first != nullptr) {
            Finish(*first);
        }
        group.assign(left.begin(), left.end());
        if (!answered.empty()) {
            Answer(answered);
        }
    };
    const auto failAll = [&](const std::exception_ptr& failure) {
        finish([&](Job& job) {
            job.failure = failure;
            return true;
        });
    };
    // A transaction that cannot start fails every job of the group alike.
    const auto begin = [&] {
        try {
            Begin();
            return true;
        } catch (const StorageError&) {
            failAll(std::current_exception());
            return false;
        }
    };
    for (Job* job : group) {
        job->ran = false;
        job->failure = nullptr;
    }
    if (!begin()) {
        return;
    }
    bool lost = false;
    if (group.size() == 1 || !_lastFailed) {
        // Most work cannot fail, and a savepoint costs each job a journal of the pages it changes. So the jobs first
        // run without them; when one fails, that is undone and the group runs again, each job in its savepoint.
        // After a failure the next group starts with savepoints, so that failing work costs one run more at most.
        if (RunWithoutSavepoints(group)) {
            _lastFailed = false;
        } else if (group.size() == 1) {
            finish([](Job&) { return true; });
            return;
        } else {
            _lastFailed = true;
            for (Job* job : group) {
                job->failure = nullptr;
            }
            if (!begin()) {
                return;
            }
        }
    }
    const bool inSavepoints = _lastFailed;
    if (_lastFailed) {
        _lastFailed = false;
        for (Job* job : group) {
            if (!RunInSavepoint(*job)) {
                lost = true;
                break;
            }
            _lastFailed = _lastFailed || job->failure != nullptr;
        }
    }
    if (!lost) {
        try {
            _writer->Run("COMMIT");
            if (_hooks.committed) {
                _hooks.committed(!inSavepoints);
            }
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
