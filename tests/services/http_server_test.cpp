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

// The first two clients leave an open connection on each of the two workers, so the third and
// fourth get an answer only if the server frees a worker from an idle connection.
TEST(HttpServerTest, ClientsThatKeepIdleConnectionsOpenLeaveWorkersForANewOne) {
    constexpr int kWorkers = 2;
    testing::FreshDatabase database("sqlite");
    int64_t now = 1'000'000;
    AccountStore store(database.url, 2);
    AccountHandler handler(store, testing::TestContent(), testing::TestOptions(&now));
    AccountHttpServer server(handler, {.host = "127.0.0.1", .port = 0, .threads = kWorkers});
    // Port 0 lets the system pick a free port, so the clients must use the number that Bind
    // returns.
    const int port = server.Bind();
    server.Start();

    // More clients than workers, each of which leaves its connection open after an answer.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int client = 0; client < kWorkers + 2; ++client) {
        auto& connection = idle.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        connection->set_keep_alive(true);
        // If no worker comes free, the request ends without an answer after 20 seconds and the
        // check below fails, where it could otherwise wait much longer.
        connection->set_read_timeout(20, 0);
        const httplib::Result answer = connection->Post("/v1/Unknown", "{}", "application/json");
        ASSERT_TRUE(answer) << "client " << client << " got no answer";
        EXPECT_EQ(answer->status, 404);
    }
    // The clients in `idle` are still alive here, so Stop has to end while their connections are
    // open.
    server.Stop();
}

TEST(HttpServerTest, APageIsServedAtItsExactPathForGetAndPost) {
    testing::FreshDatabase database("sqlite");
    int64_t now = 1'000'000;
    AccountStore store(database.url, 2);
    AccountHandler handler(store, testing::TestContent(), testing::TestOptions(&now));
    AccountHttpServer server(handler, {.host = "127.0.0.1", .port = 0, .threads = 2});
    // The page's callback holds a reference to this vector, which is destroyed before the server
    // is, so the server must be stopped before the test ends. It is also read only after Stop,
    // when no request can still be adding to it.
    std::vector<PageRequest> seen;
    server.AddPage("/a.page", [&seen](const PageRequest& request) {
        seen.push_back(request);
        return PageReply{
            .status = 201, .body = "<p>" + request.method + "</p>", .headers = {{"Cache-Control", "no-store"}}};
    });
    const int port = server.Bind();
    server.Start();

    httplib::Client client("127.0.0.1", port);
    // The query must reach the page undecoded, with `%20` still in it, and without its question
    // mark.
    const httplib::Result got = client.Get("/a.page?token=ab%20c&x=1");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 201);
    EXPECT_EQ(got->body, "<p>GET</p>");
    // The page's reply sets no content type, so this is the default one.
    EXPECT_EQ(got->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(got->get_header_value("Cache-Control"), "no-store");
    const httplib::Result posted = client.Post("/a.page", "token=ab&password=x", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, "<p>POST</p>");
    // The dot is a dot, and nothing but the path itself is the page.
    for (const char* other : {"/aXpage", "/a.page/more", "/a.pages"}) {
        // `/aXpage` would match if the path were taken as a regular expression, and the other two
        // if a matching beginning were enough.
        const httplib::Result missed = client.Get(other);
        ASSERT_TRUE(missed);
        EXPECT_EQ(missed->status, 404) << other;
    }
    server.Stop();

    // Two entries, from the GET and the POST: the three missed paths never ran the callback.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/a.page");
    EXPECT_EQ(seen[0].query, "token=ab%20c&x=1");
    EXPECT_EQ(seen[0].peer, "127.0.0.1");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].body, "token=ab&password=x");
}

}  // namespace
}  // namespace zentrox::services
