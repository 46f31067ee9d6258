// Writes that arrive together share a transaction: none of them may fail or be lost for another's sake, and none is
// answered before it is kept.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "services/storage/commit_groups.h"
#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using testing::Backends;

class GroupedWritesTest : public testing::StoreOnEachBackend {
protected:
    static std::string NewAccount(AccountStore& into, const std::string& device, int32_t sp) {
        return into.DeviceAccount(Sha256Hex(device), true, RandomHex(8), 100, {{"SP", sp}})->first;
    }
    static ItemGrant Creature() { return {.itemId = "VoskZwi", .itemClass = "Vosk", .displayName = "Zwi"}; }
    /// A write to `account`'s wins that keeps its transaction open until `Release`: whatever is written meanwhile
    /// waits for the next transaction, which then holds it all. Made once the write is inside its transaction.
    class HeldWrite {
    public:
        HeldWrite(AccountStore& store, const std::string& account, int wins)
            : _thread([&store, account, wins, held = &_held, released = _release.get_future().share()] {
                  std::once_flag inside;
                  store.UpdateStatistics(account, {{"WinCount", 0, wins, Aggregation::Max}}, 100,
                                         [&](const StatisticWrite&, const std::optional<StoredStatistic>&) {
                                             std::call_once(inside, [&] { held->set_value(); });
                                             released.wait();
                                             return true;
                                         });
              }) {
            _held.get_future().wait_for(std::chrono::seconds(5));  // a write that fails never holds
        }
        /// The same with a new account of its own.
        explicit HeldWrite(AccountStore& store) : HeldWrite(store, NewAccount(store, "holder", 0), 1) {}
        ~HeldWrite() {
            if (_thread.joinable()) {
                Release();
            }
        }
        /// Lets the write commit, and waits until it has.
        void Release() {
            _release.set_value();
            _thread.join();
        }

    private:
        std::promise<void> _release;
        std::promise<void> _held;
        std::thread _thread;
    };
    /// Waits until `done`, for 5 s at most, looking every 10 ms.
    static void Await(const std::function<bool()>& done) {
        for (int wait = 0; wait < 500 && !done(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    /// The same, with `done` asked while `mutex` is held.
    static void AwaitUnder(std::mutex& mutex, const std::function<bool()>& done) {
        Await([&] {
            const std::scoped_lock lock(mutex);
            return done();
        });
    }
    using Answer = std::function<void(const std::string&)>;
    /// Runs `serve` in a process of its own, which calls its `Answer` with each write once the store has answered it,
    /// kills that process without warning once `before` answers have come, and gives every answer it sent.
    static std::set<std::string> AnsweredBeforeAKill(size_t before, const std::function<void(const Answer&)>& serve) {
        int answers[2];
        if (pipe(answers) != 0) {
            return {};
        }
        const pid_t server = fork();
        if (server == 0) {
            close(answers[0]);
            serve([&](const std::string& answer) {
                const std::string line = answer + "\n";
                if (write(answers[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                    _exit(1);
                }
            });
            _exit(0);
        }
        close(answers[1]);
        FILE* file = fdopen(answers[0], "r");
        std::set<std::string> answered;
        char line[64];
        while (server > 0 && answered.size() < before && std::fgets(line, sizeof line, file)) {
            answered.insert(std::string(line, strcspn(line, "\n")));
        }
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
        while (std::fgets(line, sizeof line, file)) {
            answered.insert(std::string(line, strcspn(line, "\n")));
        }
        std::fclose(file);
        return answered;
    }
};

TEST_P(GroupedWritesTest, AFailedWriteNeitherFailsNorLosesTheOthersOfItsGroup) {
    std::vector<std::string> buyers;
    for (int i = 0; i < 6; ++i) {
        buyers.push_back(NewAccount(*store, "buyer-" + std::to_string(i), 100));
    }
    const std::string poor = NewAccount(*store, "poor", 10);
    store->AddSession("taken", buyers[0], 1000);

    // A write that waits inside its transaction holds every write sent meanwhile, which then go together.
    HeldWrite holder(*store, buyers[0], 1);
    std::vector<StoreOutcome> outcomes(buyers.size());
    std::vector<std::thread> writers;
    for (size_t i = 0; i < buyers.size(); ++i) {
        writers.emplace_back([&, i] {
            ItemInstance granted;
            outcomes[i] = store->Purchase(buyers[i], "SP", 60, Creature(), RandomHex(8), 100, granted);
        });
    }
    StoreOutcome poorOutcome = StoreOutcome::Ok;
    writers.emplace_back([&] {
        ItemInstance granted;
        poorOutcome = store->Purchase(poor, "SP", 60, Creature(), RandomHex(8), 100, granted);
    });
    bool duplicateRefused = false;
    writers.emplace_back([&] {
        try {
            store->AddSession("taken", buyers[1], 1000);
        } catch (const StorageError&) {
            duplicateRefused = true;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Release();
    for (std::thread& writer : writers) {
        writer.join();
    }

    EXPECT_EQ(poorOutcome, StoreOutcome::InsufficientFunds);
    EXPECT_TRUE(duplicateRefused);
    for (const StoreOutcome outcome : outcomes) {
        EXPECT_EQ(outcome, StoreOutcome::Ok);
    }
    // What was answered is kept, and what was refused changed nothing: as another server that opens it sees it.
    store.reset();
    AccountStore reopened(database->url, 1);
    for (const std::string& buyer : buyers) {
        EXPECT_EQ(reopened.Balance(buyer, "SP"), 40);
        EXPECT_EQ(reopened.Inventory(buyer).inventory.size(), 1u);
    }
    EXPECT_EQ(reopened.Balance(poor, "SP"), 10);
    EXPECT_TRUE(reopened.Inventory(poor).inventory.empty());
    EXPECT_EQ(reopened.SessionAccount("taken", 0), buyers[0]);
    EXPECT_EQ(reopened.Statistic(buyers[0], "WinCount", 0), 1);
}

TEST_P(GroupedWritesTest, AServerKilledUnderLoadKeepsEverySaleItAnswered) {
    const std::string buyer = NewAccount(*store, "buyer", 1000000);
    store.reset();
    // Buyers on several threads, each reporting a sale's instance only once the store has answered it.
    const std::set<std::string> sold = AnsweredBeforeAKill(300, [&](const Answer& answer) {
        AccountStore store(database->url, 8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (;;) {
                    ItemInstance granted;
                    if (store.Purchase(buyer, "SP", 1, Creature(), RandomHex(8), 100, granted) == StoreOutcome::Ok) {
                        answer(granted.itemInstanceId);
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    });
    ASSERT_GE(sold.size(), 300u);
    database->AwaitOtherClientsGone();

    AccountStore reopened(database->url, 1);
    std::set<std::string> kept;
    for (const ItemInstance& item : reopened.Inventory(buyer).inventory) {
        kept.insert(item.itemInstanceId);
    }
    for (const std::string& instance : sold) {
        EXPECT_TRUE(kept.contains(instance)) << instance;
    }
    // Nothing is charged that was not granted.
    EXPECT_EQ(reopened.Balance(buyer, "SP"), 1000000 - static_cast<int32_t>(kept.size()));
}

TEST_P(GroupedWritesTest, AWriteThatFailsAfterWritingKeepsNothingOfItsOwnAndOthersKeepTheirsOnce) {
    // Each purchase first claims its request id; a buyer short of SP fails after that write. Grouped with others
    // that wrote before and after it, its claim must go and theirs stay, each charged once.
    std::vector<std::string> buyers;
    for (int i = 0; i < 4; ++i) {
        buyers.push_back(NewAccount(*store, "buyer-" + std::to_string(i), 100));
    }
    const std::string poor = NewAccount(*store, "poor", 10);
    for (int round = 0; round < 3; ++round) {
        HeldWrite holder(*store, buyers[0], round + 1);
        std::vector<std::thread> writers;
        std::vector<StoreOutcome> outcomes(buyers.size() + 1);
        for (size_t i = 0; i <= buyers.size(); ++i) {
            writers.emplace_back([&, i] {
                ItemInstance granted;
                const std::string& who = i == buyers.size() ? poor : buyers[i];
                outcomes[i] = store->Purchase(who, "SP", 20, Creature(), RandomHex(8), 100, granted,
                                              "request-" + std::to_string(round));
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.Release();
        for (std::thread& writer : writers) {
            writer.join();
        }
        for (size_t i = 0; i < buyers.size(); ++i) {
            EXPECT_EQ(outcomes[i], StoreOutcome::Ok) << round;
        }
        EXPECT_EQ(outcomes.back(), StoreOutcome::InsufficientFunds) << round;
    }
    for (const std::string& buyer : buyers) {
        EXPECT_EQ(store->Balance(buyer, "SP"), 40);
        EXPECT_EQ(store->Inventory(buyer).inventory.size(), 3u);
    }
    // The refused purchases kept no request id: with the SP at last, the same id buys.
    ItemInstance granted;
    EXPECT_EQ(store->Purchase(poor, "SP", 10, Creature(), RandomHex(8), 100, granted, "request-0"), StoreOutcome::Ok);
    EXPECT_EQ(store->Balance(poor, "SP"), 0);
}

/// Sign-ins that no thread waits for: each is answered from the thread that committed it.
class PostedSignInsTest : public GroupedWritesTest {
protected:
    void SetUp() override {
        GroupedWritesTest::SetUp();
        if (!IsSkipped() && GetParam() != "sqlite") {
            EXPECT_FALSE(Post(*store, "device", "key", [](const AccountStore::DeviceAccountOutcome&) {}))
                << "PostgreSQL's caller waits for its one statement";
            GTEST_SKIP() << "only SQLite takes writes without a waiting thread";
        }
    }
    using Then = std::function<void(AccountStore::DeviceAccountOutcome)>;
    static bool Post(AccountStore& into, const std::string& device, const std::string& sessionKey, Then then) {
        return into.PostDeviceAccount(Sha256Hex(device), true, into.NewAccountId(RandomHex(8)), 100, {{"SP", 50}},
                                      AccountStore::NewSession{sessionKey, 1000}, std::move(then));
    }
    using Outcomes = std::map<size_t, AccountStore::DeviceAccountOutcome>;
    /// Has `post(i, then)` post sign-ins 0 to `count` - 1 while `holder` keeps the writer's transaction open, so that
    /// they all share the next one, then lets it commit and gives each one's outcome by its number once all came.
    static Outcomes PostTogether(HeldWrite& holder, size_t count, const std::function<bool(size_t, Then)>& post) {
        // Shared with the answers, which a sign-in never answered could give after this returns.
        struct Answered {
            std::mutex mutex;
            Outcomes outcomes;
        };
        const auto answered = std::make_shared<Answered>();
        for (size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(post(i, [answered, i](AccountStore::DeviceAccountOutcome outcome) {
                const std::scoped_lock lock(answered->mutex);
                answered->outcomes[i] = std::move(outcome);
            })) << i;
        }
        holder.Release();
        AwaitUnder(answered->mutex, [&] { return answered->outcomes.size() == count; });
        const std::scoped_lock lock(answered->mutex);
        EXPECT_EQ(answered->outcomes.size(), count);
        return answered->outcomes;
    }
};

TEST_P(PostedSignInsTest, EachIsAnsweredOnlyOnceKeptAndOneThatFailsFailsAlone) {
    const std::string holderId = NewAccount(*store, "holder", 0);
    store->AddSession("taken", holderId, 1000);
    HeldWrite holder(*store, holderId, 1);

    // Every answer reads its session back through a connection of the pool, which sees only what is committed.
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>> seen;  // session key: the account it reached, if kept
    std::map<std::string, bool> failed;
    const auto answer = [&](const std::string& key) {
        return [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
            const auto account = store->SessionAccount(key, 0);
            const std::scoped_lock lock(mutex);
            failed[key] = outcome.failure != nullptr;
            seen[key] = outcome.account && account == outcome.account->first ? account : std::nullopt;
        };
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Post(*store, "device-" + std::to_string(i), "key-" + std::to_string(i),
                         answer("key-" + std::to_string(i))));
    }
    ASSERT_TRUE(Post(*store, "device-taken", "taken", answer("taken")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        const std::scoped_lock lock(mutex);
        EXPECT_TRUE(seen.empty()) << "answered before the transaction that holds it ended";
    }
    holder.Release();
    AwaitUnder(mutex, [&] { return seen.size() == 6; });
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(failed["taken"]);
    EXPECT_EQ(store->SessionAccount("taken", 0), holderId);
    for (int i = 0; i < 5; ++i) {
        const std::string key = "key-" + std::to_string(i);
        EXPECT_FALSE(failed[key]) << key;
        EXPECT_TRUE(seen[key].has_value()) << key;
    }
}

TEST_P(PostedSignInsTest, SignInsOfOneTransactionAnswerAsEachWouldAlone) {
    const std::string knownId = NewAccount(*store, "known", 7);
    // A held transaction makes every sign-in below wait for the next one, which holds them all.
    HeldWrite holder(*store, knownId, 1);

    struct Case {
        std::string device;
        bool create;
        std::string newId;
        std::map<std::string, int32_t> currency;
    };
    const std::vector<Case> cases = {
        {"twice", true, "00000000000000a1", {{"SP", 50}, {"GM", 3}}},
        {"known", true, "00000000000000a2", {{"SP", 50}}},
        {"unknown", false, "00000000000000a3", {{"SP", 50}}},
        {"twice", true, "00000000000000a4", {{"SP", 50}}},
        {"once", true, "00000000000000a5", {}},
    };
    Outcomes outcomes = PostTogether(holder, cases.size(), [&](size_t i, Then then) {
        return store->PostDeviceAccount(
            Sha256Hex(cases[i].device), cases[i].create, cases[i].newId, 100, cases[i].currency,
            AccountStore::NewSession{"together-" + std::to_string(i), 1000}, std::move(then));
    });
    ASSERT_EQ(outcomes.size(), cases.size());
    for (const auto& [i, outcome] : outcomes) {
        EXPECT_FALSE(outcome.failure) << i;
    }
    // The same device twice: made by the first, found by the second, which leaves its own id unused.
    ASSERT_TRUE(outcomes[0].account && outcomes[3].account);
    EXPECT_EQ(*outcomes[0].account, std::pair(std::string("00000000000000a1"), true));
    EXPECT_EQ(*outcomes[3].account, std::pair(std::string("00000000000000a1"), false));
    EXPECT_EQ(store->Balance("00000000000000a1", "SP"), 50);
    EXPECT_EQ(store->Balance("00000000000000a1", "GM"), 3);
    EXPECT_FALSE(store->AccountById("00000000000000a4"));
    EXPECT_EQ(outcomes[1].account, std::pair(knownId, false));
    EXPECT_EQ(store->Balance(knownId, "SP"), 7) << "a known device is given no starting currency again";
    EXPECT_FALSE(outcomes[2].account);
    EXPECT_FALSE(store->AccountById("00000000000000a3"));
    EXPECT_EQ(outcomes[4].account, std::pair(std::string("00000000000000a5"), true));
    EXPECT_EQ(store->Balance("00000000000000a5", "SP"), 0);
    // Each session reaches its account; the device that was not let in has none.
    for (const size_t i : {0, 1, 3, 4}) {
        EXPECT_EQ(store->SessionAccount("together-" + std::to_string(i), 0), outcomes[i].account->first) << i;
    }
    EXPECT_FALSE(store->SessionAccount("together-2", 0));
}

TEST_P(PostedSignInsTest, ADeviceUndoneWithinItsTransactionIsNewToTheOthersOfIt) {
    const std::string holderId = NewAccount(*store, "holder", 0);
    store->AddSession("taken", holderId, 1000);
    HeldWrite holder(*store, holderId, 1);
    // The first fails on its session once its device's row is written, which its savepoint undoes; the second is the
    // same device, and the third another one, written after it.
    const std::vector<std::pair<std::string, std::string>> posts = {
        {"undone", "taken"}, {"undone", "fresh-1"}, {"after", "fresh-2"}};
    Outcomes outcomes = PostTogether(holder, posts.size(), [&](size_t i, Then then) {
        return Post(*store, posts[i].first, posts[i].second, std::move(then));
    });
    ASSERT_EQ(outcomes.size(), posts.size());
    EXPECT_TRUE(outcomes[0].failure);
    ASSERT_TRUE(outcomes[1].account && outcomes[2].account);
    EXPECT_TRUE(outcomes[1].account->second) << "the undone device was found as if it had been kept";
    EXPECT_TRUE(outcomes[2].account->second);
    const auto known = [&](const std::string& device) {
        return store->DeviceAccount(Sha256Hex(device), false, "unused", 200, {});
    };
    EXPECT_EQ(known("undone"), std::pair(outcomes[1].account->first, false));
    EXPECT_EQ(known("after"), std::pair(outcomes[2].account->first, false));
    // The devices after them go past every row there is, the undone one's place among them or not.
    for (const std::string device : {"later-1", "later-2", "later-3"}) {
        EXPECT_TRUE(store->DeviceAccount(Sha256Hex(device), true, store->NewAccountId(RandomHex(8)), 300, {}))
            << device;
        EXPECT_TRUE(known(device)) << device;
    }
    EXPECT_EQ(AsInt(OpenSqlConnection(database->url)->Run("SELECT COUNT(*) FROM devices")[0][0]), 6);
}

TEST_P(PostedSignInsTest, ALoneSignInRunsOnItsOwnThreadAndOneBehindOthersDoesNot) {
    // The writer idle, and no write just before: the posting thread commits and answers before it goes back to its
    // connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::optional<std::thread::id> answeredOn;
    ASSERT_TRUE(Post(*store, "lone", "lone", [&](const AccountStore::DeviceAccountOutcome& outcome) {
        EXPECT_FALSE(outcome.failure);
        answeredOn = std::this_thread::get_id();
    }));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(store->SessionAccount("lone", 0));

    // Behind a transaction under way, the poster never waits for it: the writer's thread answers later.
    HeldWrite holder(*store);
    std::promise<std::thread::id> behind;
    ASSERT_TRUE(Post(*store, "behind", "behind", [&](const AccountStore::DeviceAccountOutcome& outcome) {
        EXPECT_FALSE(outcome.failure);
        behind.set_value(std::this_thread::get_id());
    }));
    auto answered = behind.get_future();
    EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    holder.Release();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(answered.get(), std::this_thread::get_id());
    EXPECT_TRUE(store->SessionAccount("behind", 0));
}

/// A thread that runs what it is handed, in turn, and counts the hand-offs: a reading thread's stand-in.
class CountingLane final : public AnswerLane {
public:
    CountingLane() : _thread([this] { Serve(); }) {}
    ~CountingLane() {
        {
            const std::scoped_lock lock(_mutex);
            _ending = true;
        }
        _handed.notify_one();
        _thread.join();
    }
    AnswerLane* lane() { return this; }
    std::thread::id id() const { return _thread.get_id(); }
    int handOffs() {
        const std::scoped_lock lock(_mutex);
        return _handOffs;
    }

    void Run(std::function<void()> answers) override {
        {
            const std::scoped_lock lock(_mutex);
            _queue.push_back(std::move(answers));
            ++_handOffs;
        }
        _handed.notify_one();
    }

private:
    void Serve() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _handed.wait(lock, [&] { return _ending || !_queue.empty(); });
            if (_queue.empty()) {
                return;
            }
            std::function<void()> answers = std::move(_queue.front());
            _queue.pop_front();
            lock.unlock();
            answers();
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _handed;
    std::deque<std::function<void()>> _queue;
    int _handOffs = 0;
    bool _ending = false;
    std::thread _thread;
};

TEST_P(PostedSignInsTest, EachPosterHearsItsAnswersOnItsOwnLaneOnceATransactionWhileWorkWaits) {
    CountingLane first;
    CountingLane second;
    HeldWrite holder(*store);

    // Behind the held transaction, a full one queues, and then four more for the transaction after it.
    std::mutex mutex;
    std::map<std::string, std::thread::id> answeredOn;
    const auto post = [&](AnswerLane* lane, const std::string& key) {
        CommitGroups::AnswerPostsOn(lane);
        ASSERT_TRUE(Post(*store, key, key, [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure) << key;
            const std::scoped_lock lock(mutex);
            answeredOn[key] = std::this_thread::get_id();
        }));
        CommitGroups::AnswerPostsOn(nullptr);
    };
    const size_t full = CommitGroups::kMostInOneCommit;
    for (size_t i = 0; i < full; ++i) {
        post(i < full / 2 ? first.lane() : second.lane(), "full-" + std::to_string(i));
    }
    post(first.lane(), "last-first-0");
    post(first.lane(), "last-first-1");
    post(nullptr, "last-none-0");
    post(nullptr, "last-none-1");
    holder.Release();
    AwaitUnder(mutex, [&] { return answeredOn.size() == full + 4; });
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(answeredOn.size(), full + 4);
    // With work waiting for the writer, each lane hears the full transaction's answers at once, on its own thread.
    for (size_t i = 0; i < full; ++i) {
        const std::string key = "full-" + std::to_string(i);
        EXPECT_EQ(answeredOn[key], i < full / 2 ? first.id() : second.id()) << key;
    }
    EXPECT_EQ(first.handOffs(), 1) << "a lane hears a transaction's answers at once";
    EXPECT_EQ(second.handOffs(), 1);
    // With none waiting, the writer's own thread answers the last transaction itself, lanes or not.
    const std::thread::id writer = answeredOn["last-none-0"];
    EXPECT_NE(writer, std::this_thread::get_id());
    for (const char* key : {"last-first-0", "last-first-1", "last-none-1"}) {
        EXPECT_EQ(answeredOn[key], writer) << key;
    }
    EXPECT_NE(writer, first.id());
    for (const auto& [key, thread] : answeredOn) {
        EXPECT_TRUE(store->SessionAccount(key, 0)) << key;
    }
}

TEST_P(PostedSignInsTest, TheWritersThreadAnswersOneAtATimeAndHandsTheRestOnOnceWorkWaits) {
    CountingLane lane;
    HeldWrite holder(*store);

    // Three sign-ins from the lane share the transaction after the held one; nothing waits as it ends, so the
    // writer's thread answers the first itself. That answer posts another sign-in, which the rest would otherwise
    // hold up: they go to the lane, in one hand-off.
    std::mutex mutex;
    std::map<std::string, std::thread::id> answeredOn;
    const auto answer = [&](const std::string& key) {
        return [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure) << key;
            const std::scoped_lock lock(mutex);
            answeredOn[key] = std::this_thread::get_id();
        };
    };
    CommitGroups::AnswerPostsOn(lane.lane());
    for (const char* key : {"first", "second", "third"}) {
        ASSERT_TRUE(Post(*store, key, key, [&, key, answer](const AccountStore::DeviceAccountOutcome& outcome) {
            if (std::string(key) == "first") {
                EXPECT_TRUE(Post(*store, "late", "late", answer("late")));
            }
            answer(key)(outcome);
        }));
    }
    CommitGroups::AnswerPostsOn(nullptr);
    holder.Release();
    AwaitUnder(mutex, [&] { return answeredOn.size() == 4; });
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(answeredOn.size(), 4U);
    const std::thread::id writer = answeredOn["first"];
    EXPECT_NE(writer, lane.id());
    EXPECT_NE(writer, std::this_thread::get_id());
    EXPECT_EQ(answeredOn["second"], lane.id());
    EXPECT_EQ(answeredOn["third"], lane.id());
    EXPECT_EQ(lane.handOffs(), 1);
    EXPECT_EQ(answeredOn["late"], writer) << "with nothing waiting behind it, the writer's thread answers it";
    for (const char* key : {"first", "second", "third", "late"}) {
        EXPECT_TRUE(store->SessionAccount(key, 0)) << key;
    }
}

TEST_P(PostedSignInsTest, ASweepPostedFromALaneIsAnsweredWhereItsTransactionEndsAndNeverHandedToTheLane) {
    // A server stops once the sign-ins it took are answered: the sweep's answer must not wait on a reading thread.
    CountingLane lane;
    HeldWrite holder(*store);

    // The sweep and a full transaction's sign-ins queue behind the held one, and more behind those, so that work
    // waits as the sweep's transaction is answered: what a lane posted then goes to the lane.
    CommitGroups::AnswerPostsOn(lane.lane());
    ASSERT_TRUE(store->PostDeleteExpired(1'000));
    CommitGroups::AnswerPostsOn(nullptr);
    std::atomic<int> answered = 0;
    const int count = static_cast<int>(CommitGroups::kMostInOneCommit) + 2;
    for (int i = 0; i < count; ++i) {
        const std::string key = "behind-sweep-" + std::to_string(i);
        ASSERT_TRUE(Post(*store, key, key, [&](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure);
            ++answered;
        }));
    }
    holder.Release();
    Await([&] { return answered >= count; });
    ASSERT_EQ(answered, count);
    EXPECT_EQ(lane.handOffs(), 0);
}

/// Holds the calling thread, and the threads it starts from now on, to the first core that it may use, as
/// `taskset` holds a server; the thread's cores are given back at the end.
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof _before, &_before);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &_before)) {
                CPU_SET(core, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof _before, &_before); }

private:
    cpu_set_t _before;
};

TEST_P(PostedSignInsTest, OnOneCoreAnswersAreMadeWhereTheirTransactionEndsAndNeverHandedToALane) {
    // A lane's thread could only run once the writer's waits: a hand-off would cost a wake and two switches.
    const OneCore oneCore;
    store = std::make_unique<AccountStore>(database->url, 2);
    CountingLane lane;
    HeldWrite holder(*store);

    // A full transaction queues behind the held one, and two more behind it, so that work waits as it is answered.
    std::mutex mutex;
    std::map<std::string, std::thread::id> answeredOn;
    CommitGroups::AnswerPostsOn(&lane);
    const size_t count = CommitGroups::kMostInOneCommit + 2;
    for (size_t i = 0; i < count; ++i) {
        const std::string key = "one-core-" + std::to_string(i);
        ASSERT_TRUE(Post(*store, key, key, [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure) << key;
            const std::scoped_lock lock(mutex);
            answeredOn[key] = std::this_thread::get_id();
        }));
    }
    CommitGroups::AnswerPostsOn(nullptr);
    holder.Release();
    AwaitUnder(mutex, [&] { return answeredOn.size() == count; });
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(answeredOn.size(), count);
    EXPECT_EQ(lane.handOffs(), 0);
    for (const auto& [key, thread] : answeredOn) {
        EXPECT_NE(thread, lane.id()) << key;
        EXPECT_TRUE(store->SessionAccount(key, 0)) << key;
    }
}

TEST_P(PostedSignInsTest, OnOneCoreAReadingThreadLeadsWhatItPostsOnceItHasReadWhatCameWithIt) {
    // The writer's thread took the core from the reading thread at each request that it read.
    const OneCore oneCore;
    store = std::make_unique<AccountStore>(database->url, 2);
    CountingLane lane;
    // Two written together: the writer is idle, but others are writing.
    {
        HeldWrite holder(*store);
        std::atomic<int> answered = 0;
        for (const char* key : {"before-0", "before-1"}) {
            ASSERT_TRUE(Post(*store, key, key, [&](const AccountStore::DeviceAccountOutcome&) { ++answered; }));
        }
        holder.Release();
        Await([&] { return answered >= 2; });
        ASSERT_EQ(answered, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // for the writer's thread to end its turn
    }

    // On the lane's thread: one sign-in, then, in a later turn of that thread, two more. The first sign-in's
    // transaction waits for the lane's thread to run what it has in hand, then takes one more turn, as fewer than
    // the last transaction's two had come, and so holds all three, committed and answered on the lane's thread.
    std::mutex mutex;
    std::map<std::string, std::thread::id> answeredOn;
    std::atomic<bool> laterPosted = false;
    bool firstAfterLater = false;
    const auto post = [&](const std::string& key) {
        CommitGroups::AnswerPostsOn(&lane);
        EXPECT_TRUE(Post(*store, key, key, [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure) << key;
            const std::scoped_lock lock(mutex);
            answeredOn[key] = std::this_thread::get_id();
            if (key == "first") {
                firstAfterLater = laterPosted;
            }
        }));
        CommitGroups::AnswerPostsOn(nullptr);
    };
    lane.Run([&] {
        post("first");
        lane.Run([&] {
            post("later-0");
            post("later-1");
            laterPosted = true;
        });
    });
    AwaitUnder(mutex, [&] { return answeredOn.size() == 3; });
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(answeredOn.size(), 3u);
    EXPECT_TRUE(firstAfterLater) << "the first was committed before the later ones joined it";
    for (const auto& [key, thread] : answeredOn) {
        EXPECT_EQ(thread, lane.id()) << key;
        EXPECT_TRUE(store->SessionAccount(key, 0)) << key;
    }
    // The two turns of the test's own, and the transaction's two.
    EXPECT_EQ(lane.handOffs(), 4);

    // One that comes alone, after a transaction of three, is gathered by the writer's thread, which waits for others
    // while the reading thread reads them.
    std::promise<std::thread::id> alone;
    lane.Run([&] {
        CommitGroups::AnswerPostsOn(&lane);
        EXPECT_TRUE(Post(*store, "alone", "alone", [&](const AccountStore::DeviceAccountOutcome& outcome) {
            EXPECT_FALSE(outcome.failure);
            alone.set_value(std::this_thread::get_id());
        }));
        CommitGroups::AnswerPostsOn(nullptr);
    });
    auto answered = alone.get_future();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(answered.get(), lane.id());
    EXPECT_TRUE(store->SessionAccount("alone", 0));
    EXPECT_EQ(lane.handOffs(), 7) << "the test's turn, and the two that the transaction took before it went on";
}

TEST_P(PostedSignInsTest, AStoreClosedOrKilledLosesNoneThatItAnswered) {
    // Closed: every sign-in posted is answered first, and kept.
    std::atomic<int> answered = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Post(*store, "closed-" + std::to_string(i), "closed-" + std::to_string(i),
                         [&](const AccountStore::DeviceAccountOutcome& outcome) { answered += !outcome.failure; }));
    }
    store.reset();
    EXPECT_EQ(answered, 40);

    // Killed at any moment: each session that was answered is there after.
    const std::set<std::string> signedIn = AnsweredBeforeAKill(300, [&](const Answer& answer) {
        AccountStore store(database->url, 2);
        std::atomic<int> inFlight = 0;
        for (int i = 0;; ++i) {
            while (inFlight > 16) {
                std::this_thread::yield();
            }
            ++inFlight;
            const std::string key = "killed-" + std::to_string(i);
            Post(store, key, key, [&, key](const AccountStore::DeviceAccountOutcome& outcome) {
                if (!outcome.failure) {
                    answer(key);
                }
                --inFlight;
            });
        }
    });
    ASSERT_GE(signedIn.size(), 300u);

    AccountStore reopened(database->url, 1);
    EXPECT_TRUE(reopened.SessionAccount("closed-39", 0));
    for (const std::string& key : signedIn) {
        EXPECT_TRUE(reopened.SessionAccount(key, 0)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PostedSignInsTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Backends, GroupedWritesTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zentrox::services
