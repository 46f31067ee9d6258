// The account service's HTTP server on loopback: each worker serves one connection at a time, so idle connections that
// a client keeps open must not hold every worker.

#include "services/accounts/http_server.h"

#include <httplib.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

TEST(HttpServerTest, ClientsThatKeepIdleConnectionsOpenLeaveWorkersForANewOne) {
    constexpr int kWorkers = 2;
    testing::FreshDatabase database("sqlite");
    int64_t now = 1'000'000;
    AccountStore store(database.url, 2);
    AccountHandler handler(store, testing::TestContent(), testing::TestOptions(&now));
    AccountHttpServer server(handler, {.host = "127.0.0.1", .port = 0, .threads = kWorkers});
    const int port = server.Bind();
    server.Start();

    // More clients than workers, each of which leaves its connection open after an answer.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int client = 0; client < kWorkers + 2; ++client) {
        auto& connection = idle.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        connection->set_keep_alive(true);
        connection->set_read_timeout(20, 0);
        const httplib::Result answer = connection->Post("/v1/Unknown", "{}", "application/json");
        ASSERT_TRUE(answer) << "client " << client << " got no answer";
        EXPECT_EQ(answer->status, 404);
    }
    server.Stop();
}

}  // namespace
}  // namespace zentrox::services
