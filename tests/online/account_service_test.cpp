// The game's client library of the account service, against a server on loopback.

#include "online/account/service/account_service.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include <gtest/gtest.h>

#include "services/accounts/http_server.h"
#include "tests/services/service_fixture.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using namespace services;

/// The main thread's queue, which the test works off as a frame would.
class MainQueue {
public:
    // The returned function may be called from any thread: it only queues the action under the
    // lock and wakes a waiting RunUntil. The action itself runs on the thread that works the queue
    // off. The function points to this queue, which therefore has to outlive the service it is
    // given to.
    AccountService::Dispatch Dispatch() {
        return [this](std::function<void()> action) {
            const std::scoped_lock lock(_mutex);
            _actions.push_back(std::move(action));
            _added.notify_all();
        };
    }
    /// Runs what arrives until `done` holds; false when it does not within ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        // One deadline serves the whole wait, so an action that arrives does not start another ten
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is looked at before the first wait and then after each batch, not after
        // each action. Actions that came in the same batch as the deciding one are run as well.
        while (!done()) {
            std::unique_lock lock(_mutex);
            if (!_added.wait_until(lock, deadline, [&] { return !_actions.empty(); })) {
                return false;
            }
            // The batch is taken out and the lock released before anything runs. An action may
            // make a new request, which can queue again from this thread, and locking the same
            // std::mutex twice would hang.
            auto actions = std::exchange(_actions, {});
            lock.unlock();
            for (auto& action : actions) {
                action();
            }
        }
        return true;
    }
    // Runs just what is queued at this moment and waits for nothing, for tests in which no further
    // answer may come.
    void RunPending() {
        std::unique_lock lock(_mutex);
        auto actions = std::exchange(_actions, {});
        lock.unlock();
        for (auto& action : actions) {
            action();
        }
    }
    size_t pending() {
        const std::scoped_lock lock(_mutex);
        return _actions.size();
    }

private:
    std::mutex _mutex;
    std::condition_variable _added;
    std::deque<std::function<void()>> _actions;
};

// The order of the members matters. They are built from top to bottom, since the handler uses the
// store and the server uses the handler, and destroyed from bottom to top. The service therefore
// goes first, while the queue it dispatches to and the server it talks to still exist.
class AccountServiceTest : public ::testing::Test {
protected:
    // The server side reads its time through a pointer to this field, so a test moves the server's
    // clock by changing the number.
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    services::testing::FreshDatabase database{"sqlite"};
    AccountStore store{database.url, 1};
    AccountHandler handler{store, services::testing::TestContent(), services::testing::TestOptions(&now)};
    // Port 0 lets the system pick a free port. The real number is known only once the server has
    // started, so SetUp builds the address after Start.
    AccountHttpServer server{handler, {.http = {.host = "127.0.0.1", .port = 0}, .threads = 2}};
    MainQueue main;
    std::unique_ptr<AccountService> service = std::make_unique<AccountService>(main.Dispatch());

    void SetUp() override {
        server.Start();
        service->Connect({.serverUrl = "http://127.0.0.1:" + std::to_string(server.port())});
        service->SetTitleId("TEST");
    }

    // A failed login ends only the error callback, so `done` stays false and the check below fails
    // after the full wait. The device id is the same in each call, so a second login in one test
    // would reach the same account.
    void LogIn() {
        bool done = false;
        service->LoginWithDevice(
            {.titleId = "TEST", .deviceId = "device-client-01", .createAccount = true},
            [&](const LoginResult&) { done = true; }, [&](const ServiceError& error) { FAIL() << error.report; });
        ASSERT_TRUE(main.RunUntil([&] { return done; }));
    }
};

TEST_F(AccountServiceTest, EveryRequestAnswersOnceOnTheMainThreadInOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> answers;
    const auto note = [&](std::string what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        answers.push_back(std::move(what));
    };
    // Made before the login has answered, the inventory request finds no session and is not sent.
    // The request names no title: the library's own title id goes with it.
    service->LoginWithDevice(
        {.deviceId = "device-client-01", .createAccount = true},
        [&](const LoginResult& result) { note("login " + std::to_string(result.newlyCreated)); },
        [&](const ServiceError&) { note("login failed"); });
    // The request that is not sent is answered through the queue too, behind the login that was
    // made before it, so the order of the answers is that of the calls.
    service->GetInventory(
        {}, [&](const InventoryResult&) { note("inventory"); }, [&](const ServiceError& error) { note(error.name); });
    ASSERT_TRUE(main.RunUntil([&] { return answers.size() == 2; }));
    // The flag prints as 1 because the database is fresh and the login had to create the account.
    EXPECT_EQ(answers, (std::vector<std::string>{"login 1", "NotLoggedIn"}));
    ASSERT_TRUE(service->IsLoggedIn());
    EXPECT_EQ(service->session()->accountId.size(), 16u);

    answers.clear();
    service->GetInventory(
        {}, [&](const InventoryResult& result) { note("SP " + std::to_string(result.virtualCurrency[1].second)); },
        [&](const ServiceError& error) { note(error.name); });
    // A price of -1 differs from the shop's 100, so nothing is bought and the balance stays. The
    // first key of the details names the field that was wrong.
    service->PurchaseItem(
        {.catalogVersion = "Global", .storeId = "Shop", .itemId = "VoskZwi", .virtualCurrency = "SP", .price = -1},
        [&](const PurchaseItemResult&) { note("bought"); },
        [&](const ServiceError& error) { note(error.name + " " + error.details.begin()->first); });
    service->GetTitleData(
        {.keys = {"VERSION"}}, [&](const TitleDataResult& result) { note(result.data[0].second); },
        [&](const ServiceError& error) { note(error.name); });
    ASSERT_TRUE(main.RunUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"SP 1000", "PriceMismatch price", "3"}));
    // RunUntil stopped at the third answer. A second answer to one of the requests would now turn
    // up in the queue, and this pause gives it time to do so.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(main.pending(), 0u);
}

// Covers two ways of having no service: a client that was never connected, and one whose server
// stopped after the connection was set up. Both have to end in the error callback with the same
// name instead of silence.
TEST_F(AccountServiceTest, AServiceThatCannotBeReachedAnswersWithAnError) {
    AccountService unconnected(main.Dispatch());
    std::vector<std::string> errors;
    unconnected.SendRecoveryMail(
        {.titleId = "TEST", .email = "a@b.org"}, [&](const Empty&) { errors.push_back("sent"); },
        [&](const ServiceError& error) { errors.push_back(error.name); });
    server.Stop();
    service->LoginWithDevice(
        {.titleId = "TEST", .deviceId = "device-client-01", .createAccount = true},
        [&](const LoginResult&) { errors.push_back("logged in"); },
        [&](const ServiceError& error) { errors.push_back(error.name); });
    ASSERT_TRUE(main.RunUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors, (std::vector<std::string>{"Unavailable", "Unavailable"}));
    EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(AccountServiceTest, AnExpiredSessionEndsHereToo) {
    LogIn();
    now += 2 * 24 * 3600;  // the server's clock: the client still holds the session it was given
    std::string answer;
    service->GetStatistics(
        {.names = {"RANKMATCH"}}, [&](const StatisticsResult&) { answer = "statistics"; },
        [&](const ServiceError& error) { answer = error.name; });
    ASSERT_TRUE(main.RunUntil([&] { return !answer.empty(); }));
    EXPECT_EQ(answer, "NotLoggedIn");
    // The client's own clock was not moved, so it is the server's refusal that makes it drop the
    // session.
    EXPECT_FALSE(service->IsLoggedIn());
}

// The requests may be waiting, under way or already answered in the queue when the library is
// destroyed. In none of these cases may a callback run, since what it refers to might be gone by
// then.
TEST_F(AccountServiceTest, NothingIsAnsweredOnceTheLibraryIsGone) {
    LogIn();
    int answers = 0;
    for (int i = 0; i < 20; ++i) {
        service->GetInventory({}, [&](const InventoryResult&) { ++answers; }, [&](const ServiceError&) { ++answers; });
    }
    service.reset();
    // Answers queued before the reset are still run here. They have to notice that the library is
    // gone and call nothing back.
    main.RunPending();
    EXPECT_EQ(answers, 0);
}

TEST_F(AccountServiceTest, APurchaseWhoseAnswerIsLostIsSentAgainAndMadeOnce) {
    // In front of the service, a server that passes requests on and drops the first purchase's answer half-sent.
    httplib::Server front;
    std::vector<std::string> purchases;
    front.Post(R"(/v1/\w+)", [&](const httplib::Request& request, httplib::Response& response) {
        // The handler wants the bare token, so the seven characters of the scheme are cut off. A
        // request without the header, as at the login, leaves an empty token.
        std::string token = request.get_header_value("Authorization");
        token.erase(0, std::min(token.size(), size_t{7}));  // "Bearer "
        // The request is handled before its answer is broken, so the first purchase has really
        // been made when the client loses the reply.
        const HandlerReply reply = handler.Handle(request.path, token, request.body, "127.0.0.1");
        response.status = reply.status;
        if (request.path == "/v1/PurchaseItem") {
            purchases.push_back(request.body);
            if (purchases.size() == 1) {
                // The header promises the full length, but the provider gives up before the first
                // byte. The client sees a connection that ends too early, not an error status, and
                // cannot know whether the purchase went through.
                response.set_content_provider(reply.body.size(), "application/json",
                                              [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
        }
        response.set_content(reply.body, "application/json");
    });
    // With one request per connection, the repeated purchase arrives on a new connection.
    front.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port is known when the client is pointed at it.
    const int port = front.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { front.listen_after_bind(); });
    // Replaces the address from SetUp, so the login and everything after it pass through the
    // server in front.
    service->Connect({.serverUrl = "http://127.0.0.1:" + std::to_string(port)});
    LogIn();

    std::vector<std::string> answers;
    service->PurchaseItem(
        {.catalogVersion = "Global", .storeId = "Shop", .itemId = "VoskZwi", .virtualCurrency = "SP", .price = 100},
        [&](const PurchaseItemResult& result) { answers.push_back(result.items.at(0).itemId); },
        [&](const ServiceError& error) { answers.push_back(error.name); });
    ASSERT_TRUE(main.RunUntil([&] { return !answers.empty(); }));
    front.stop();
    // The list of purchases is filled on the server's threads. After the join nothing writes to it
    // any more, and the test may read it without a lock.
    serving.join();
    EXPECT_EQ(answers, std::vector<std::string>{"VoskZwi"});
    ASSERT_EQ(purchases.size(), 2u);
    // The repeat is the same text down to its request id, which lets the service recognise it as
    // one purchase.
    EXPECT_EQ(purchases[0], purchases[1]);
    EXPECT_NE(purchases[0].find("\"requestId\":\""), std::string::npos);
    // 1000 - 100 = 900; a purchase made twice would leave 800.
    EXPECT_EQ(store.Balance(service->session()->accountId, "SP"), 900);
}

// Given a data folder and no address, the library starts a service on loopback and keeps its
// database in that folder. The random suffix keeps runs at the same time out of each other's
// folder.
TEST(AccountServiceLocal, WithNoServerSetTheGameServesItself) {
    const auto folder = std::filesystem::temp_directory_path() / ("zentrox-local-" + RandomHex(4));
    MainQueue main;
    {
        // The inner block destroys the library before the folder is checked and removed, so its
        // database is no longer in use by then.
        AccountService local(main.Dispatch());
        local.Connect({.dataFolder = folder});
        std::string account;
        local.LoginWithDevice(
            {.titleId = "ZNTRX", .deviceId = AccountService::DeviceId(folder), .createAccount = true},
            [&](const LoginResult& result) { account = result.accountId; },
            [&](const ServiceError& error) { account = error.report; });
        ASSERT_TRUE(main.RunUntil([&] { return !account.empty(); }));
        EXPECT_EQ(account, local.session()->accountId);
        EXPECT_TRUE(local.serverUrl().starts_with("http://127.0.0.1:"));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "accounts.db"));
    std::filesystem::remove_all(folder);
}

// The id is made at the first call for a folder and read back from its file afterwards, so it
// stays the same for that folder. The folder need not exist beforehand.
TEST(AccountServiceDeviceId, EachDataFolderHasItsOwn) {
    const auto root = std::filesystem::temp_directory_path() / ("zentrox-device-" + RandomHex(4));
    const std::string first = AccountService::DeviceId(root / "a");
    // The text form of a UUID has 36 characters in groups of 8-4-4-4-12. Index 14 is the first
    // character of the third group, the version, and 4 stands for a random one.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(AccountService::DeviceId(root / "a"), first);
    EXPECT_NE(AccountService::DeviceId(root / "b"), first);
    const auto permissions = std::filesystem::status(root / "a" / "device-id").permissions();
    // The id is what a device logs in with, so other users of the machine may not read the file.
    EXPECT_EQ(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zentrox
