#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "services/storage/sql_connection.h"

namespace zentrox::services {

/// SQLite's one writer, shared by the requests that write at once: whatever work arrives while a transaction is under
/// way waits for it, and then all of it runs in the next transaction, one after another, each in a savepoint of its
/// own, and is committed once. A commit is a log append and a round of locks, so that many sign-ins or purchases
/// cost little more than one. Nobody hears back before the commit that holds their work. Thread-safe.
class CommitGroups {
public:
    explicit CommitGroups(std::unique_ptr<SqlConnection> writer);
    ~CommitGroups();

    /// Runs `work` in the next transaction and returns once that is committed. What `work` throws undoes its own
    /// part alone and is thrown here, after the others' part is committed; a failed commit throws `StorageError`.
    void Run(const std::function<void(SqlConnection&)>& work);
    /// Queues `work` for the next transaction and returns at once; `then` runs once that transaction has ended, on
    /// the thread that ran it, with what `work` or the commit threw (null once it is committed). No thread waits for
    /// it meanwhile: a thread of the writer's own leads when no caller of `Run` does.
    void Post(std::function<void(SqlConnection&)> work, std::function<void(std::exception_ptr)> then);

    /// The most work that one transaction holds; the rest waits for the next.
    static constexpr size_t kMostInOneCommit = 64;
    /// On one core, how long a transaction waits at most for more work to join it when the last one held more than
    /// one, and how long a wait without any new work ends it.
    static constexpr std::chrono::microseconds kGatherTime{300};
    static constexpr std::chrono::microseconds kGatherQuiet{50};

private:
    struct Job;
    /// Runs `group` in one transaction; what is left unfinished goes to the front of the queue again.
    void RunGroup(std::deque<Job*>& group);
    /// Runs one job in a savepoint; false when the transaction itself is lost.
    bool RunInSavepoint(Job& job);
    void Begin();
    /// The posted work's thread: leads whenever posted work finds nobody leading, for as long as work waits.
    void LeadPosted();
    /// Under `_mutex`: the next transaction's leader, once the one that led has ended its own.
    void HandOn();
    /// Under `_mutex`, which it may release while it gathers: the work of the next transaction.
    std::deque<Job*> TakeGroup(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<SqlConnection> _writer;
    std::mutex _mutex;
    std::deque<Job*> _waiting;         ///< under `_mutex`
    bool _leading = false;             ///< whether a thread runs transactions; under `_mutex`
    bool _gather = false;              ///< whether a transaction waits for more work to join it
    size_t _lastGroup = 0;             ///< the work that the last transaction held; under `_mutex`
    std::condition_variable _arrived;  ///< notified as work joins the queue
    bool _postedLead = false;          ///< the posted work's thread is to lead; under `_mutex`
    size_t _posted = 0;                ///< posted work not yet ended; under `_mutex`
    bool _stopping = false;            ///< under `_mutex`
    std::condition_variable _postedWake;
    std::thread _postedThread;  ///< started with the first posted work
};

}  // namespace zentrox::services
