// Two servers on one PostgreSQL, each a process of its own: purchases through both never overspend, and killing one
// of them in the middle leaves every balance equal to what was answered as bought.

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/accounts/http_server.h"
#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::json;

/// A server process over the database; it serves until it is killed.
class ServerProcess {
public:
    ServerProcess(const std::string& url, const ServerContent& content) {
        int ports[2];
        EXPECT_EQ(pipe(ports), 0);
        _pid = fork();
        if (_pid == 0) {
            close(ports[0]);
            int64_t now = 1'000'000;
            AccountStore store(url, 8);
            AccountHandler handler(store, content, testing::TestOptions(&now));
            AccountHttpServer server(handler, {.http = {.host = "127.0.0.1", .port = 0}, .threads = 8});
            const int port = server.Bind();
            if (write(ports[1], &port, sizeof port) != sizeof port) {
                _exit(1);
            }
            server.Run();
            _exit(0);
        }
        close(ports[1]);
        if (read(ports[0], &_port, sizeof _port) != sizeof _port) {
            _port = 0;
        }
        close(ports[0]);
    }
    ~ServerProcess() { Kill(); }

    void Kill() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = 0;
        }
    }
    int port() const { return _port; }

private:
    pid_t _pid = 0;
    int _port = 0;
};

Json Post(httplib::Client& client, const std::string& route, const Json& body, const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    const auto result = client.Post(route.c_str(), headers, body.dump(), "application/json");
    if (!result) {
        return Json{{"unanswered", true}};
    }
    return Json::parse(result->body);
}

class SharedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::HasBackend("postgresql")) {
            GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
        }
        database = std::make_unique<testing::FreshDatabase>("postgresql");
        AccountStore migrated(database->url, 1);  // the schema is made before two servers race for it
        first = std::make_unique<ServerProcess>(database->url, Content());
        second = std::make_unique<ServerProcess>(database->url, Content());
        ASSERT_GT(first->port(), 0);
        ASSERT_GT(second->port(), 0);
    }

    virtual ServerContent Content() const { return testing::TestContent(); }

    std::string Login(int port, const std::string& device) {
        httplib::Client client("127.0.0.1", port);
        return Post(client, "/v1/LoginWithDevice",
                    {{"titleId", "TEST"}, {"deviceId", device}, {"createAccount", true}})["sessionToken"];
    }

    /// Buys knives at 30 SP through a server from `threads` clients, `each` times, and counts the answered sales.
    /// Each purchase has an id of its own; one that goes unanswered is sent again with it through `fallbackPort`, as a
    /// load balancer would, and is counted unanswered only when that fails too.
    struct Tally {
        std::atomic<int> sold = 0, unanswered = 0, retried = 0;
    };
    static void Buy(int port, int fallbackPort, const std::string& token, int threads, int each, Tally& tally) {
        std::vector<std::thread> clients;
        for (int t = 0; t < threads; ++t) {
            clients.emplace_back([&, port, fallbackPort, t] {
                httplib::Client client("127.0.0.1", port);
                client.set_tcp_nodelay(true);
                httplib::Client fallback("127.0.0.1", fallbackPort);
                for (int i = 0; i < each; ++i) {
                    const Json request = {
                        {"catalogVersion", "Global"},
                        {"storeId", "Shop"},
                        {"itemId", "GadgetKnife"},
                        {"virtualCurrency", "SP"},
                        {"price", 30},
                        {"requestId", std::to_string(port) + "-" + std::to_string(t) + "-" + std::to_string(i)}};
                    Json answer = Post(client, "/v1/PurchaseItem", request, token);
                    if (answer.contains("unanswered")) {
                        ++tally.retried;
                        answer = Post(fallback, "/v1/PurchaseItem", request, token);
                    }
                    if (answer.contains("items")) {
                        ++tally.sold;
                    } else if (answer.contains("unanswered")) {
                        ++tally.unanswered;
                    }
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
    }

    /// The balance and the knives held, read through a server.
    std::pair<int, int> Holdings(int port, const std::string& token) {
        httplib::Client client("127.0.0.1", port);
        const Json inventory = Post(client, "/v1/GetInventory", Json::object(), token);
        const int knives = inventory["inventory"].empty() ? 0 : inventory["inventory"][0]["remainingUses"].get<int>();
        return {inventory["virtualCurrency"]["SP"], knives};
    }

    std::unique_ptr<testing::FreshDatabase> database;
    std::unique_ptr<ServerProcess> first, second;
};

TEST_F(SharedDatabaseTest, PurchasesThroughTwoServersNeverOverspend) {
    const std::string token = Login(first->port(), "device-shared-01");
    Tally tally;
    std::thread viaFirst([&] { Buy(first->port(), first->port(), token, 10, 5, tally); });
    std::thread viaSecond([&] { Buy(second->port(), second->port(), token, 10, 5, tally); });
    viaFirst.join();
    viaSecond.join();
    // 1000 SP buy 33 knives at 30; the rest of the 100 are refused.
    EXPECT_EQ(tally.unanswered, 0);
    EXPECT_EQ(tally.sold, 33);
    EXPECT_EQ(Holdings(second->port(), token), std::pair(10, 33));
}

/// A balance for hundreds of sales, so that many are under way when a server is killed.
class KilledServerTest : public SharedDatabaseTest {
protected:
    ServerContent Content() const override {
        ServerContent content = testing::TestContent();
        content.startingCurrency["SP"] = 30 * 1000;
        return content;
    }
};

TEST_F(KilledServerTest, KillingAServerInThePurchasesLosesNothing) {
    const std::string token = Login(first->port(), "device-shared-02");
    Tally tally;
    std::thread viaFirst([&] { Buy(first->port(), first->port(), token, 4, 40, tally); });
    std::thread viaSecond([&] { Buy(second->port(), first->port(), token, 8, 60, tally); });
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    second->Kill();
    viaFirst.join();
    viaSecond.join();
    // A sale whose answer died with the server is answered again by the other one, so the balance is exactly what
    // was answered as bought, and every charge has its knife.
    EXPECT_GT(tally.retried, 0);  // the kill came while purchases were under way
    EXPECT_EQ(tally.unanswered, 0);
    EXPECT_EQ(tally.sold, 640);
    EXPECT_EQ(Holdings(first->port(), token), std::pair(30 * 1000 - 30 * 640, 640));
}

}  // namespace
}  // namespace zentrox::services
