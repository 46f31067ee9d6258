#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "services/storage/sql_connection.h"

namespace zentrox::services {

/// A thread that others hand work to, such as one that serves connections: the answers of the work that it posts are
/// run on it, each transaction's at once, rather than on the thread that committed them.
class AnswerLane {
public:
    /// Has `work` run on the lane's thread after what that thread runs now; from any thread.
    virtual void Run(std::function<void()> work) = 0;

protected:
    ~AnswerLane() = default;
};

/// SQLite's one writer, shared by the requests that write at once: whatever work arrives while a transaction is under
/// way waits for it, and then all of it runs in the next transaction, one after another, each in a savepoint of its
/// own, and is committed once. A commit is a log append and a round of locks, so that many sign-ins or purchases
/// cost little more than one. Nobody hears back before the commit that holds their work. A caller that finds the
/// writer idle runs its own transaction; work that queues behind it is run by a thread of the writer's own, which
/// keeps on while work is waiting, so that no transaction waits for a sleeping thread to wake. Thread-safe.
class CommitGroups {
public:
    /// What the writer's owner hears of each transaction, on the thread that runs it.
    struct Hooks {
        std::function<void()> begun;  ///< as it has begun, before any work of it
        /// Once it is committed; `whole` unless it ran its work in savepoints, where a failure undid some of it.
        std::function<void(bool whole)> committed;
    };
    explicit CommitGroups(std::unique_ptr<SqlConnection> writer, Hooks hooks = {});
    ~CommitGroups();

    /// Runs `work` in the next transaction and returns once that is committed. What `work` throws undoes its own
    /// part alone and is thrown here, after the others' part is committed; a failed commit throws `StorageError`.
    void Run(const std::function<void(SqlConnection&)>& work);
    /// Where a posted job's `then` runs: on the lane of the thread that posted it, or where its transaction ends
    /// whatever that lane, for work that no lane's thread waits for, whose answer could otherwise outlive that thread.
    enum class Answering { OnLane, WhereItEnds };
    /// Queues `work` for the next transaction; `then` runs once that transaction has ended, with what `work` or the
    /// commit threw (null once it is committed): on the calling thread's answer lane when it has one, else on the
    /// thread that ran the transaction, which is also where the writer's own thread runs it when no work waits, and
    /// where it runs on a store held to one core. No thread waits for it meanwhile: the writer's own thread leads when
    /// no caller of `Run` does. Work that finds the writer idle after a transaction of one, and not within
    /// `kStreamGap` of its end, runs on the calling thread instead, and is answered before this returns; otherwise
    /// this returns at once. On a store held to one core, work answered on its lane that finds the writer idle but
    /// others writing has the lane's thread lead, once the thread has run what it had in hand, rather than the
    /// writer's. Posted work is all answered before the destructor returns, so its lanes must run until
    /// then, unless `answering` has them run where their transaction ends.
    void Post(std::function<void(SqlConnection&)> work, std::function<void(std::exception_ptr)> then,
              Answering answering = Answering::OnLane);
    /// The lane on which the answers of what the calling thread posts from now on run; null runs them where their
    /// transaction ends. The lane must run until they are answered.
    static void AnswerPostsOn(AnswerLane* lane);

    /// The most work that one transaction holds; the rest waits for the next.
    static constexpr size_t kMostInOneCommit = 64;
    /// On one core, how long a transaction waits at most for more work to join it when the last one held more than
    /// one, and how long a wait without any new work ends it.
    static constexpr std::chrono::microseconds kGatherTime{300};
    static constexpr std::chrono::microseconds kGatherQuiet{50};
    /// Work posted this soon after the last transaction and its answers ended is taken as one of a stream, which the
    /// writer's thread leads: a thread that reads the next of several requests posts it within a few microseconds,
    /// while a lone client's next request comes a round trip later (40 us and more on loopback).
    static constexpr std::chrono::microseconds kStreamGap{20};

private:
    struct Job;
    /// Takes the next group from the queue and runs it in one transaction; what is left unfinished goes to the front
    /// of the queue again. On one core, unless `gather` is false, it first waits a moment for more work to join.
    /// Called and left with `lock` held, by the thread that leads.
    void RunNext(std::unique_lock<std::mutex>& lock, bool gather = true);
    /// Runs `group` in one transaction; what is left unfinished stays in `group`.
    void RunGroup(std::deque<Job*>& group);
    /// Runs every job of `group` one after another without savepoints; false, with the transaction undone, when one
    /// of them failed.
    bool RunWithoutSavepoints(std::deque<Job*>& group);
    /// Runs one job in a savepoint; false when the transaction itself is lost.
    bool RunInSavepoint(Job& job);
    void Begin();
    /// Wakes the others of its transaction that `job` was given to wake.
    void Wake(Job& job);
    /// Marks `job` done and wakes it; the job may end at once.
    static void Finish(Job& job);
    /// The writer's own thread: runs the work that waits, from a hand-on until the queue is empty.
    void Write();
    /// Under `_mutex`: has the writer's thread lead, since work waits and nobody leads.
    void HandOn();
    /// With `_leading` taken: has `lane`'s thread lead, after what it runs now, which includes reading
    /// the requests that came with the one that posted. While each such turn finds more work waiting than the last
    /// (`gathered`), and less than the last transaction held, the thread takes one more turn first, without waiting;
    /// one that finds no more, and less than that, hands the transaction to the writer's thread.
    void LeadOn(AnswerLane* lane, size_t gathered);
    /// Runs the `then` of each posted job of `answered` that has no lane or the calling thread's, hands the others
    /// to their lanes, each lane's at once, and empties `answered`. The writer's own thread first answers them
    /// itself, one at a time, for as long as no work waits.
    void Answer(std::vector<std::unique_ptr<Job>>& answered);
    /// Runs the `then` of each job of `answered` here.
    void AnswerHere(std::vector<std::unique_ptr<Job>>& answered);
    /// Under `_mutex`: counts `count` posted jobs as answered.
    void Answered(size_t count);
    /// Whether work waits for the next transaction.
    bool WorkWaits();

    std::unique_ptr<SqlConnection> _writer;
    Hooks _hooks;
    std::mutex _mutex;
    std::deque<Job*> _waiting;  ///< under `_mutex`
    bool _leading = false;      ///< whether a thread runs transactions; under `_mutex`
    /// Whether the store is held to one core, where a transaction waits for more work to join it, and posted work is
    /// answered where its transaction ends, as a lane's thread could only run once the one that ends it waits.
    bool _oneCore = false;
    size_t _lastGroup = 0;                             ///< the work that the last transaction held; under `_mutex`
    std::chrono::steady_clock::time_point _lastEnded;  ///< when the last transaction ended; under `_mutex`
    bool _lastFailed = false;  ///< whether work failed in the last transaction; by the leading thread
    std::deque<Job*> _group;   ///< the transaction under way; by the leading thread
    std::vector<std::unique_ptr<Job>> _answered;  ///< its posted work, to be answered; by the leading thread
    /// The answers of that work for other lanes, each lane's together; by the leading thread.
    std::vector<std::pair<AnswerLane*, std::vector<Job*>>> _lanes;
    bool _handedOn = false;            ///< whether the writer's thread is to lead; under `_mutex`
    bool _stopping = false;            ///< under `_mutex`
    size_t _posted = 0;                ///< posted work not yet answered; under `_mutex`
    std::condition_variable _arrived;  ///< notified as work joins the queue
    std::condition_variable _handOn;   ///< wakes the writer's thread
    std::thread _thread;
};

}  // namespace zentrox::services
