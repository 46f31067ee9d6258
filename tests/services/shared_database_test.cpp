// Two servers on one PostgreSQL, each a process of its own: purchases through both never overspend, and killing one
// of them in the middle leaves every charge matched by its item.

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
    explicit ServerProcess(const std::string& url) {
        int ports[2];
        EXPECT_EQ(pipe(ports), 0);
        _pid = fork();
        if (_pid == 0) {
            close(ports[0]);
            int64_t now = 1'000'000;
            AccountStore store(url, 8);
            AccountHandler handler(store, testing::TestContent(), testing::TestOptions(&now));
            AccountHttpServer server(handler, {.host = "127.0.0.1", .port = 0, .threads = 8});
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
        first = std::make_unique<ServerProcess>(database->url);
        second = std::make_unique<ServerProcess>(database->url);
        ASSERT_GT(first->port(), 0);
        ASSERT_GT(second->port(), 0);
    }

    std::string Login(int port, const std::string& device) {
        httplib::Client client("127.0.0.1", port);
        return Post(client, "/v1/LoginWithDevice",
                    {{"titleId", "TEST"}, {"deviceId", device}, {"createAccount", true}})["sessionToken"];
    }

    /// Buys knives at 30 SP through a server from `threads` clients, `each` times, and counts the answered sales.
    static void Buy(int port, const std::string& token, int threads, int each, std::atomic<int>& sold,
                    std::atomic<int>& unanswered) {
        std::vector<std::thread> clients;
        for (int t = 0; t < threads; ++t) {
            clients.emplace_back([&, port] {
                httplib::Client client("127.0.0.1", port);
                client.set_tcp_nodelay(true);
                for (int i = 0; i < each; ++i) {
                    const Json answer = Post(client, "/v1/PurchaseItem",
                                             {{"catalogVersion", "Global"},
                                              {"storeId", "Shop"},
                                              {"itemId", "GadgetKnife"},
                                              {"virtualCurrency", "SP"},
                                              {"price", 30}},
                                             token);
                    if (answer.contains("items")) {
                        ++sold;
                    } else if (answer.contains("unanswered")) {
                        ++unanswered;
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
    std::atomic<int> sold = 0, unanswered = 0;
    std::thread viaFirst([&] { Buy(first->port(), token, 10, 5, sold, unanswered); });
    std::thread viaSecond([&] { Buy(second->port(), token, 10, 5, sold, unanswered); });
    viaFirst.join();
    viaSecond.join();
    // 1000 SP buy 33 knives at 30; the rest of the 100 are refused.
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(sold, 33);
    EXPECT_EQ(Holdings(second->port(), token), std::pair(10, 33));
}

TEST_F(SharedDatabaseTest, KillingAServerInThePurchasesLosesNothing) {
    const std::string token = Login(first->port(), "device-shared-02");
    std::atomic<int> sold = 0, unanswered = 0;
    std::thread viaFirst([&] { Buy(first->port(), token, 4, 5, sold, unanswered); });
    std::thread viaSecond([&] { Buy(second->port(), token, 4, 10, sold, unanswered); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    second->Kill();
    viaFirst.join();
    viaSecond.join();
    const auto [balance, knives] = Holdings(first->port(), token);
    // Every charge has its knife. A sale whose answer died with the server may have been made; there is at most one
    // such a client, and one only when a client went unanswered.
    EXPECT_EQ(1000 - balance, 30 * knives);
    EXPECT_GE(knives, sold.load());
    EXPECT_LE(knives, sold.load() + std::min(unanswered.load(), 4));
    if (unanswered == 0) {
        EXPECT_EQ(knives, sold.load());
    }
}

}  // namespace
}  // namespace zentrox::services
