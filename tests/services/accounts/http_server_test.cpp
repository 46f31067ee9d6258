// The account service's HTTP server on loopback: no client holds a thread that others need, whether it keeps a
// connection idle, sends a request a byte at a time, or opens many; the limits answer with their statuses; the client's
// address is the connection's unless a trusted proxy forwards it; and HTTPS serves the same.

#include "services/accounts/http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using Clock = std::chrono::steady_clock;

/// The attackers' address: the server counts it apart from the players' 127.0.0.1.
constexpr const char* kStranger = "127.0.0.2";
// SignIn uses the same device by default. Because createAccount is true, the request is answered
// 200 whether or not an earlier one already made the account.
constexpr const char* kLogin = R"({"titleId": "TEST", "deviceId": "device-http-0001", "createAccount": true})";

/// A connection from a loopback address of the test's choosing.
class RawConnection {
public:
    // Binding before connecting is what fixes the source address the server sees; the port is left
    // zero so that the kernel picks a free one. If either call fails, the descriptor is closed and
    // set to -1, which `connected()` reports and which keeps the destructor from closing it again.
    RawConnection(const char* source, int port) : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in from{.sin_family = AF_INET};
        inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (bind(_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(_fd);
            _fd = -1;
        }
    }
    ~RawConnection() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    // The object owns its descriptor, so a copy would close the same number twice, perhaps after
    // another connection had been given it. Tests that keep several connections hold them through
    // unique_ptr.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return _fd >= 0; }

    // MSG_NOSIGNAL turns a write to a closed connection into a failed call; without it SIGPIPE
    // would end the whole test process. A partial write counts as a failure too.
    bool Send(std::string_view bytes) {
        return send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    /// Reads what the server sends until it closes the connection or `seconds` pass; true if it closed.
    bool ReadUntilClosed(double seconds, std::string* read = nullptr) {
        // The deadline is fixed once, so a server that keeps sending cannot stretch the wait: each
        // pass of the loop polls for what is left of the same time.
        const auto end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        char buffer[65536];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd wait{.fd = _fd, .events = POLLIN};
            // The check on `left` comes first because poll takes a negative timeout as a wait
            // without end. A failed poll counts like a timeout. On an unconnected object poll
            // skips the descriptor -1, so the call waits its time out and returns false.
            if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
                return false;
            }
            const ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result an error such as a reset, which a
            // server can cause by closing with unread input. Both count as closed.
            if (got <= 0) {
                return true;
            }
            // Bytes are handed over as they arrive, so a caller has them even when the call ends
            // in false because the connection stayed open.
            if (read) {
                read->append(buffer, static_cast<size_t>(got));
            }
        }
    }

private:
    int _fd;
};

/// Sends one request that asks for the connection to close, and gives the status and the whole answer.
std::pair<int, std::string> Exchange(const char* source, int port, const std::string& request) {
    // Status 0 means that the request could not be sent, that the connection was still open after
    // ten seconds, or that the answer did not start as HTTP/1.1. A request that leaves out
    // "Connection: close" therefore gets a status back only if the server closes by itself.
    RawConnection connection(source, port);
    std::string answer;
    if (!connection.Send(request) || !connection.ReadUntilClosed(10, &answer) || !answer.starts_with("HTTP/1.1 ")) {
        return {0, answer};
    }
    // The prefix checked above is nine characters long, so the status is the three after it:
    // "HTTP/1.1 404 ..." gives 404.
    return {std::stoi(answer.substr(9, 3)), answer};
}

// `headers` is pasted in as raw lines, so each one in it must end with its own CRLF; otherwise it
// would run into Content-Length.
std::string Post(const std::string& path, const std::string& body, const std::string& headers = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class HttpServerTest : public ::testing::Test {
protected:
    // The handler's options receive the address of this value, so it is declared ahead of the
    // handler and outlives it. Members are destroyed in reverse order: the handler goes first,
    // then the store, then the database.
    int64_t now = 1'000'000;
    testing::FreshDatabase database{"sqlite"};
    AccountStore store{database.url, 2};
    AccountHandler handler{store, testing::TestContent(), testing::TestOptions(&now)};

    /// A server of two workers and one reading thread unless told more, started.
    std::unique_ptr<AccountHttpServer> Serve(HttpServerOptions options = {}) {
        // The host and the worker count are overwritten whatever the caller passed, while a larger
        // `ioThreads` is kept. A test that needs another number of workers, or a page of its own,
        // builds its server directly.
        options.http.host = "127.0.0.1";
        options.http.ioThreads = std::max(1, options.http.ioThreads);
        options.threads = 2;
        auto server = std::make_unique<AccountHttpServer>(handler, std::move(options));
        // The page echoes what the server made of a request, with one space between the fields. An
        // empty field keeps its spaces, so a POST with neither query nor body ends in two spaces
        // after the peer.
        server->AddPage("/whoami", [](const PageRequest& request) {
            return PageReply{.contentType = "text/plain",
                             .body = request.method + " " + request.peer + " " + request.query + " " + request.body,
                             .headers = {{"Cache-Control", "no-store"}}};
        });
        server->Start();
        return server;
    }

    /// A player's sign-in on a connection of its own, answered within a few seconds.
    static int SignIn(int port, const std::string& device = "device-http-0001") {
        // A new client for each call means a new connection, so the call also shows that the
        // server still accepts one. With no answer the result is 0, which no expected status
        // equals.
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(3, 0);
        const std::string body = R"({"titleId": "TEST", "deviceId": ")" + device + R"(", "createAccount": true})";
        const httplib::Result answer = client.Post("/v1/LoginWithDevice", body, "application/json");
        return answer ? answer->status : 0;
    }
};

TEST_F(HttpServerTest, ClientsThatKeepIdleConnectionsOpenLeaveWorkersForANewOne) {
    const auto server = Serve();
    // More clients than workers, each of which leaves its connection open after an answer.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    // With two workers, a connection that kept its worker after the answer would leave the third
    // client waiting until its read timeout. A 404 serves as well as any status here, as the point
    // is to be answered.
    for (int client = 0; client < 4; ++client) {
        auto& connection = idle.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", server->port()));
        connection->set_keep_alive(true);
        connection->set_read_timeout(20, 0);
        const httplib::Result answer = connection->Post("/v1/Unknown", "{}", "application/json");
        ASSERT_TRUE(answer) << "client " << client << " got no answer";
        EXPECT_EQ(answer->status, 404);
    }
    EXPECT_EQ(SignIn(server->port()), 200);
}

TEST_F(HttpServerTest, SixteenKeptAliveClientsAreAllAnsweredThroughout) {
    const auto server = Serve();
    std::atomic<int> answered = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i) {
        // `i` is captured by value because the loop changes it while the threads are starting; by
        // reference, clients could mix up their device names.
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server->port());
            client.set_keep_alive(true);
            client.set_read_timeout(10, 0);
            const std::string body = R"({"titleId": "TEST", "deviceId": "device-kept-)" + std::to_string(i) + R"("})";
            for (int round = 0; round < 10; ++round) {
                const httplib::Result answer = client.Post("/v1/LoginWithDevice", body, "application/json");
                // A missing answer adds 0 and the expected one adds 1, so 16 clients of 10 rounds
                // must reach exactly 160. One lost or different answer shows in the total.
                answered += answer && answer->status == 404;  // no account for the device, and none made
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered, 160);
}

TEST_F(HttpServerTest, AServerStoppedWithSignInsInTheStoreAnswersThemAndStops) {
    // Two reading threads, so that on more than one core the store hands each the answers of what it read.
    const auto server = Serve({.http = {.ioThreads = 2}});
    // The first sign-in sweeps old sessions on a worker; the next ones go to the store from the reading threads.
    ASSERT_EQ(SignIn(server->port(), "device-first"), 200);
    // The held writes go to an account of their own, made directly in the store, so they meet the
    // sign-ins in the store's queue and not over the same account.
    const std::string holderId = store.DeviceAccount(Sha256Hex("holder"), true, RandomHex(8), 100, {})->first;
    // A write held open in its transaction until `released`.
    const auto hold = [&](std::shared_future<void> released) {
        // The thread keeps its own copy of the shared future, since the parameter of `hold` is
        // gone once the lambda returns.
        return std::thread([&, released] {
            store.UpdateStatistics(holderId, {{"WinCount", 0, 1, Aggregation::Max}}, 100,
                                   [&](const StatisticWrite&, const std::optional<StoredStatistic>&) {
                                       released.wait();
                                       return true;
                                   });
        });
    };
    const auto signIn = [&](const std::string& device) {
        return std::async(std::launch::async, [&, device] { return SignIn(server->port(), device); });
    };
    // The queue's order rests on these pauses: each gives the step before it time to reach the
    // store or the server before the next one starts.
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    // Three sign-ins and a second held write queue behind a first; then a fourth sign-in waits behind them all, so
    // that their commit hands the three to the reading threads while the server stops.
    std::promise<void> releaseFirst;
    // Two promises let the test end the held writes separately. The first is released to let the
    // queue move on; the second stays held until Stop has begun.
    std::promise<void> releaseSecond;
    std::thread first = hold(releaseFirst.get_future().share());
    pause();
    std::vector<std::future<int>> signIns;
    for (int i = 0; i < 3; ++i) {
        signIns.push_back(signIn("device-stopped-" + std::to_string(i)));
    }
    pause();
    std::thread second = hold(releaseSecond.get_future().share());
    pause();
    releaseFirst.set_value();
    first.join();
    pause();
    signIns.push_back(signIn("device-stopped-last"));
    pause();
    // Stop runs on another thread because this one must still release the second write. Called
    // here directly, it could wait for sign-ins that are themselves waiting for that release.
    auto stopped = std::async(std::launch::async, [&] { server->Stop(); });
    pause();
    releaseSecond.set_value();
    second.join();
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "a sign-in in the store kept the server from stopping";
    // Each `get` gives SignIn's status, so a connection dropped by the stopping server would show
    // as 0 and not 200. This covers the three queued sign-ins and the last one.
    for (auto& answer : signIns) {
        EXPECT_EQ(answer.get(), 200) << "a sign-in that the store took is answered before the server stops";
    }
}

TEST_F(HttpServerTest, ARequestSentAByteAtATimeHoldsNoWorkerAndEndsAtItsDeadline) {
    const auto server = Serve({.http = {.requestSeconds = 1}});
    // More slow senders than workers, each of which would take a minute to send its headers.
    constexpr int kSlow = 6;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(kStranger, server->port()));
        ASSERT_TRUE(slow.back()->connected());
    }
    std::atomic<int> cutOff = 0;
    std::vector<std::thread> senders;
    for (auto& connection : slow) {
        senders.emplace_back([&cutOff, &connection] {
            // The header block is never finished. At 649 bytes with a tenth of a second after
            // each, sending would take about 65 seconds, while the deadline of one second should
            // cut it off after roughly ten bytes.
            const std::string request = "POST /v1/GetInventory HTTP/1.1\r\nHost: t\r\nX-Slow: " + std::string(600, 'x');
            for (char byte : request) {
                if (!connection->Send(std::string_view(&byte, 1))) {
                    ++cutOff;
                    return;
                }
                // This call is both the delay between bytes and the check for a close. If the
                // close is noticed during a send instead, the branch above counts it; either way a
                // sender adds one at most.
                if (connection->ReadUntilClosed(0.1)) {
                    ++cutOff;
                    return;
                }
            }
        });
    }
    // The sign-in runs before the senders are joined and comes from another address. With six slow
    // connections and two workers, it would time out if each of them held a worker.
    EXPECT_EQ(SignIn(server->port()), 200);
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(cutOff, kSlow);
}

TEST_F(HttpServerTest, IdleConnectionsCloseAndEachAddressHasACap) {
    const auto server = Serve({.http = {.idleSeconds = 3, .connectionsPerAddress = 4}});
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 10; ++i) {
        idle.push_back(std::make_unique<RawConnection>(kStranger, server->port()));
    }
    // Six are over the cap and closed at once; the four within it stay until they have been idle too long.
    std::vector<bool> closedAtOnce(idle.size(), false);
    const auto start = Clock::now();
    // The loop gives up after 1.5 seconds, well short of the three idle seconds, so that a
    // connection closed for idleness is not counted as one refused by the cap.
    while (std::ranges::count(closedAtOnce, true) < 6 && Clock::now() - start < std::chrono::milliseconds(1500)) {
        for (size_t i = 0; i < idle.size(); ++i) {
            // The `||` keeps a close once seen and skips further waiting on that connection. A
            // pass therefore costs at most a hundredth of a second for each one still open.
            closedAtOnce[i] = closedAtOnce[i] || idle[i]->ReadUntilClosed(0.01);
        }
    }
    // One more pass, at most half a second long, catches a seventh close. Without it the loop
    // above could stop at six and miss that the server had closed too many.
    for (size_t i = 0; i < idle.size(); ++i) {
        closedAtOnce[i] = closedAtOnce[i] || idle[i]->ReadUntilClosed(0.05);
    }
    EXPECT_EQ(std::ranges::count(closedAtOnce, true), 6);
    EXPECT_EQ(SignIn(server->port()), 200);
    // Five seconds is longer than the idle limit of three, so the four connections within the cap
    // must be closed by the end of this wait.
    for (size_t i = 0; i < idle.size(); ++i) {
        EXPECT_TRUE(closedAtOnce[i] || idle[i]->ReadUntilClosed(5)) << "connection " << i << " is still open";
    }
    // Their places are free again.
    EXPECT_EQ(Exchange(kStranger, server->port(), Post("/v1/LoginWithDevice", kLogin)).first, 200);
}

TEST_F(HttpServerTest, BodiesUnderWayShareOneCapAndSmallRequestsStillPass) {
    const auto server = Serve({.http = {.bodyBytesInAll = 1024 * 1024}});
    RawConnection large(kStranger, server->port());
    // One byte of the 800,000 announced is sent. The cap is 1,048,576 bytes, and 800,000 with the
    // 400,002 of the next request passes it, though each would fit alone. Counted by bytes
    // received, both would fit, so the 503 shows that the announced length is what counts.
    ASSERT_TRUE(large.Send("POST /v1/UpdateUserData HTTP/1.1\r\nHost: t\r\nContent-Length: 800000\r\n\r\n{"));
    // The wait also gives the server time to read these headers before the second request arrives.
    // `large` stays open to the end of the test, so its share remains taken during the sign-in
    // too.
    EXPECT_FALSE(large.ReadUntilClosed(0.2));  // its body is awaited
    const auto [status, answer] =
        Exchange(kStranger, server->port(), Post("/v1/UpdateUserData", "{" + std::string(400000, ' ') + "}"));
    EXPECT_EQ(status, 503) << answer.substr(0, 200);
    EXPECT_EQ(SignIn(server->port()), 200);
}

TEST_F(HttpServerTest, RequestsBeyondTheLimitsOrRoutesAreRefusedWithTheirStatus) {
    const auto server = Serve();
    struct Case {
        std::string request;
        int status;
    };
    // Each case has its own connection, so a refusal cannot affect the next. Several requests do
    // not ask for a close, and Exchange gives their status only because the server closes after
    // refusing. The two with an announced body or a malformed length must be refused without
    // waiting for more input.
    for (const Case& test : {
             Case{Post("/v1/LoginWithDevice", kLogin), 200},
             Case{"POST /v1/LoginWithDevice HTTP/1.1\r\nHost: t\r\nContent-Length: 5000000\r\n\r\n{", 413},
             Case{"POST /v1/LoginWithDevice HTTP/1.1\r\nHost: t\r\nX-Big: " + std::string(20000, 'x') + "\r\n\r\n",
                  431},
             Case{"NOT HTTP AT ALL\r\n\r\n", 400},
             Case{"POST /v1/LoginWithDevice HTTP/1.1\r\nHost: t\r\nContent-Length: 1x\r\n\r\n", 400},
             Case{"GET /v1/LoginWithDevice HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n", 404},
             Case{Post("/v1/NoSuchRequest", "{}"), 404},
             Case{Post("/v1/Login-With-Device", kLogin), 404},
             Case{Post("/elsewhere", "{}"), 404},
             Case{"DELETE /whoami HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n", 404},
         }) {
        const auto [status, answer] = Exchange("127.0.0.1", server->port(), test.request);
        EXPECT_EQ(status, test.status) << test.request.substr(0, 60) << "\n" << answer.substr(0, 200);
        // Refusals made before a request reaches any route must be JSON as well, so a client can
        // parse every error in the same way.
        EXPECT_NE(answer.find("application/json"), std::string::npos) << answer.substr(0, 200);
    }
}

TEST_F(HttpServerTest, PagesAnswerGetAndPostWithTheirOwnHeaders) {
    const auto server = Serve();
    const auto [got, page] = Exchange("127.0.0.1", server->port(),
                                      "GET /whoami?token=a%20b HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(got, 200);
    EXPECT_NE(page.find("Cache-Control: no-store"), std::string::npos) << page;
    // The query reaches the page still encoded, as "%20" and not a space. The space at the end
    // stands before the empty body.
    EXPECT_TRUE(page.ends_with("GET 127.0.0.1 token=a%20b ")) << page;
    const auto [posted, form] = Exchange("127.0.0.1", server->port(), Post("/whoami", "password=x"));
    EXPECT_EQ(posted, 200);
    // The two spaces enclose the empty query. The form arrives as the raw body, although Post
    // labels it as JSON.
    EXPECT_TRUE(form.ends_with("POST 127.0.0.1  password=x")) << form;
}

TEST_F(HttpServerTest, AForwardedAddressCountsOnlyFromATrustedProxy) {
    const auto server = Serve({.http = {.trustedProxies = {"127.0.0.1"}}});
    const std::string forwarded = "X-Forwarded-For: 203.0.113.1, 198.51.100.9\r\n";
    const auto [fromProxy, proxied] = Exchange("127.0.0.1", server->port(), Post("/whoami", "", forwarded));
    // From the proxy, the last entry of the list is taken, the one the proxy itself appended.
    // Earlier entries come with the request, so a client can write whatever it likes there.
    EXPECT_TRUE(proxied.ends_with("POST 198.51.100.9  ")) << proxied;
    const auto [fromStranger, claimed] = Exchange(kStranger, server->port(), Post("/whoami", "", forwarded));
    // The same header from a source outside `trustedProxies` is ignored, and the page sees the
    // connection's own address.
    EXPECT_TRUE(claimed.ends_with("POST 127.0.0.2  ")) << claimed;
}

TEST_F(HttpServerTest, APageThatWaitsHoldsNeitherTheReadingThreadNorOtherRequests) {
    HttpServerOptions options{.http = {.host = "127.0.0.1", .ioThreads = 1}, .threads = 2};
    AccountHttpServer server(handler, options);
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    server.AddPage("/slow", [&](const PageRequest&) {
        std::unique_lock lock(mutex);
        // The predicate covers a release that comes before the wait starts, and wakeups without
        // cause. The limit of ten seconds lets the worker go even if the test never releases it,
        // and the body then says "timed out".
        wake.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        return PageReply{.body = released ? "released" : "timed out"};
    });
    server.Start();
    std::pair<int, std::string> slow;
    std::thread waiting([&] {
        slow = Exchange("127.0.0.1", server.port(), "GET /slow HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    });
    // The page cannot return before `released` is set below, short of its ten seconds, while
    // SignIn gives up after about three. An answer of 200 thus did not depend on the page
    // finishing.
    EXPECT_EQ(SignIn(server.port()), 200);
    {
        // The flag is set under the mutex so that the change cannot fall between the page's check
        // of it and its going to sleep, where the notification would be lost.
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
    // `slow` may be read only after this join. The join also comes before the mutex and the flag
    // are destroyed, which happens ahead of the server because they are declared after it.
    waiting.join();
    EXPECT_TRUE(slow.second.ends_with("released")) << slow.second;
}

TEST_F(HttpServerTest, RequestsPastTheWaitingCapAreRefusedAsUnavailable) {
    AccountHttpServer server(handler,
                             {.http = {.host = "127.0.0.1", .ioThreads = 1}, .threads = 1, .waitingRequests = 1});
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::atomic<int> started = 0;
    server.AddPage("/slow", [&](const PageRequest&) {
        ++started;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        return PageReply{.body = "done"};
    });
    server.Start();
    const std::string slow = "GET /slow HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";
    std::pair<int, std::string> running;
    std::thread first([&] { running = Exchange("127.0.0.1", server.port(), slow); });
    // The page must be running before more requests are sent. Otherwise the first one could still
    // hold the single waiting place, and the count of requests below would be off.
    while (started == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The one worker runs the page; the next request for a worker waits for it, and the one after finds no room. (A
    // device's sign-in goes to the store's writer instead, which has a cap of its own.)
    std::vector<std::unique_ptr<RawConnection>> waiting;
    std::string refusal;
    // The first attempt should take the waiting place and get no bytes within 0.3 seconds, which
    // leaves `refusal` empty; the second should be refused. Even five attempts take about 1.5
    // seconds, well within the ten that the page holds its worker.
    for (int attempt = 0; attempt < 5 && refusal.empty(); ++attempt) {
        auto& connection = waiting.emplace_back(std::make_unique<RawConnection>("127.0.0.1", server.port()));
        ASSERT_TRUE(connection->Send(slow));
        connection->ReadUntilClosed(0.3, &refusal);
    }
    EXPECT_TRUE(refusal.starts_with("HTTP/1.1 503")) << refusal;
    EXPECT_GE(waiting.size(), 2u);  // one waited before the refusal
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
    first.join();
    EXPECT_EQ(running.first, 200);
    std::string answered;
    // The request that had to wait was kept and not dropped: once the worker is free it runs the
    // page, which returns at once because `released` stays true.
    waiting.front()->ReadUntilClosed(5, &answered);
    EXPECT_TRUE(answered.starts_with("HTTP/1.1 200")) << answered;
}

TEST_F(HttpServerTest, HttpsServesTheSameRequests) {
    // The random part of the name keeps test runs on one machine from sharing a folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zentrox-tls-" + RandomHex(6));
    std::filesystem::create_directories(folder);
    const std::string certificate = (folder / "certificate.pem").string();
    const std::string key = (folder / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=localhost -keyout " +
        key + " -out " + certificate + " 2>/dev/null";
    // The test needs the openssl command on the machine. Its error output is discarded, so a
    // failure shows here just as a nonzero result, and the test ends before any server is built.
    ASSERT_EQ(std::system(make.c_str()), 0);
    {
        // The inner block ends the server before its certificate folder is removed.
        const auto server = Serve({.http = {.certificateFile = certificate, .keyFile = key}});
        httplib::SSLClient client("127.0.0.1", server->port());
        // The certificate is self-signed, so a client that verified it would refuse the connection
        // before any request was sent.
        client.enable_server_certificate_verification(false);
        client.set_read_timeout(5, 0);
        const httplib::Result answer = client.Post("/v1/LoginWithDevice", kLogin, "application/json");
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200);
        // A plain request to the HTTPS port is no handshake, and is closed.
        RawConnection plain("127.0.0.1", server->port());
        ASSERT_TRUE(plain.Send(Post("/v1/LoginWithDevice", kLogin)));
        EXPECT_TRUE(plain.ReadUntilClosed(5));
    }
    // The key exists and the certificate does not. The constructor itself must throw, so that a
    // server with a missing certificate fails before Start and does not fall back to plain HTTP.
    EXPECT_THROW(
        AccountHttpServer(handler, {.http = {.certificateFile = (folder / "none.pem").string(), .keyFile = key}}),
        std::runtime_error);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zentrox::services
