/*
 * Runs the socket layer over real loopback connections and checks what its callbacks report.
 * Socket threads push short texts such as "1 came" or "1:hello" into a Reports queue, and the
 * test's thread takes them out one at a time, so a test reads as the exact order of events. The
 * fixture holds a listening server, and each Guest is a client with a queue of its own. A report
 * left unread is met by the next Next(), so a test must take all it causes, or rely on the surplus
 * to fail a later check. BlockAssembler is tested without sockets, on a stream cut at chosen
 * places.
 */
#include <chrono>
#include <condition_variable>
#include <deque>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "online/socket/socket_server.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using Block = std::vector<std::uint8_t>;

constexpr const char* kLoopback = "127.0.0.1";

Block ToBlock(std::string_view text) { return {text.begin(), text.end()}; }

std::string ToText(std::span<const std::uint8_t> block) { return {block.begin(), block.end()}; }

/// What the socket threads report, for the test's thread to wait for.
class Reports {
public:
    void Add(std::string report) {
        const std::scoped_lock lock(_mutex);
        _reports.push_back(std::move(report));
        _added.notify_all();
    }

    std::string Next() {
        std::unique_lock lock(_mutex);
        // The predicate is checked before waiting, so a report added earlier is returned at once
        // and no wake-up is lost. After 20 seconds without one the caller gets "nothing", which
        // fails its comparison instead of hanging the run.
        if (!_added.wait_for(lock, 20s, [this] { return !_reports.empty(); })) {
            return "nothing";
        }
        std::string report = std::move(_reports.front());
        _reports.pop_front();
        return report;
    }

private:
    std::mutex _mutex;
    std::condition_variable _added;
    std::deque<std::string> _reports;
};

// The callbacks are set before Connect, since reports can come as soon as the connection stands.
// They hold this, so a Guest must stay at its address; Join therefore hands it out behind a
// pointer.
struct Guest {
    explicit Guest(int port) {
        client.ReceivedData = [this](auto block) { heard.Add(ToText(block)); };
        client.Disconnected = [this] { heard.Add("closed"); };
        client.Connect(kLoopback, port);
    }

    // Declared before the client so that it is destroyed after it: the client's callbacks write
    // here.
    Reports heard;
    SocketClient client;
};

class Sockets : public testing::Test {
protected:
    Sockets() {
        server.AcceptedClient = [this](int index, const auto&) { heard.Add(Format("{0} came", index)); };
        server.ReceivedData = [this](int index, auto block) { heard.Add(Format("{0}:{1}", index, ToText(block))); };
        server.DisconnectedClient = [this](int index) { heard.Add(Format("{0} left", index)); };
        // Port 0 lets the system pick a free port, which port() then reads back, so test runs side
        // by side do not collide.
        server.Listen(kLoopback, 0);
    }

    int port() const { return server.LocalEndPoint().port; }

    // Returns only once the server has reported the newcomer. Guests joined one after another thus
    // get predictable indices, and the "came" report is already used up.
    std::unique_ptr<Guest> Join(int expectedIndex) {
        auto guest = std::make_unique<Guest>(port());
        EXPECT_EQ(heard.Next(), Format("{0} came", expectedIndex));
        return guest;
    }

    Reports heard;
    SocketServer server;
};

// A single byte, an empty block, a short one, and one of 300 bytes, whose length does not fit in
// one byte.
const std::vector<std::string> kTexts{"x", "", "three", std::string(300, 'z')};

Block FramedTexts() {
    Block stream;
    for (const std::string& text : kTexts) {
        std::ranges::copy(FrameBlock(ToBlock(text)), std::back_inserter(stream));
    }
    return stream;
}

TEST(BlockAssembler, BlocksArriveWholeWhereverTheStreamIsCutTwice) {
    const Block stream = FramedTexts();
    const std::span bytes(stream);

    // Tries each pair of cuts, including those inside a length and those that leave a piece empty,
    // as when first equals second. With four-byte lengths the stream has 4 * 4 + 306 = 322 bytes,
    // which makes 323 * 324 / 2 = 52326 pairs.
    for (std::size_t first = 0; first <= bytes.size(); ++first) {
        for (std::size_t second = first; second <= bytes.size(); ++second) {
            BlockAssembler assembler;
            std::vector<std::string> texts;
            for (const auto piece : {bytes.first(first), bytes.subspan(first, second - first), bytes.subspan(second)}) {
                // The limit of 300 is exactly the longest text's length, so a block at the limit
                // has to pass.
                ASSERT_TRUE(assembler.Append(piece, 300, [&](auto block) { texts.push_back(ToText(block)); }));
            }
            ASSERT_EQ(texts, kTexts) << "cut at " << first << " and " << second;
        }
    }
}

TEST(Connecting, GivesUpWithinSecondsOnAHostThatNeverAnswers) {
    // A listener that takes nobody else once one connection waits to be accepted.
    TcpSocket listener;
    listener.Listen(kLoopback, 0, 0);
    const int port = listener.localEndPoint().port;
    TcpSocket waiting;
    // Takes the one waiting place. The listener never accepts it, so the client below finds no
    // room and gets no answer.
    waiting.Connect(kLoopback, port);

    SocketClient client;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { client.Connect(kLoopback, port); },
                ThrowsMessage<SocketError>(testing::HasSubstr("no answer within")));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(Sockets, BlocksArriveWholeWhenSentByteByByte) {
    TcpSocket raw;
    raw.Connect(kLoopback, port());
    ASSERT_EQ(heard.Next(), "1 came");

    for (const std::uint8_t& byte : FramedTexts()) {
        ASSERT_TRUE(raw.SendAll({&byte, 1}));
        // The pause makes it likely that the server reads the bytes in many small pieces; sent in
        // one go they could arrive together.
        std::this_thread::sleep_for(100us);
    }
    for (const std::string& text : kTexts) {
        EXPECT_EQ(heard.Next(), "1:" + text);
    }
}

TEST_F(Sockets, TheLongestBlockPassesAndAPeerThatAnnouncesMoreIsCutOff) {
    const std::string longest(kMaxBlockLength, 'a');
    const auto guest = Join(1);
    guest->client.Send(ToBlock(longest));
    // Compared inside EXPECT_TRUE, so a failure does not print the whole block as EXPECT_EQ would.
    EXPECT_TRUE(heard.Next() == "1:" + longest);
    // One byte too many is refused on the sender's side. The next report being "2 came" shows that
    // the server got nothing from it and kept client 1.
    EXPECT_THROW(guest->client.Send(ToBlock(longest + 'a')), SocketError);

    TcpSocket raw;
    raw.Connect(kLoopback, port());
    // Four bytes that only announce a length, with no content after them. The server has to cut
    // the peer off on the announcement, not wait for the block.
    ASSERT_TRUE(raw.SendAll(Block{1, 0, 1, 0}));
    EXPECT_EQ(heard.Next(), "2 came");
    EXPECT_EQ(heard.Next(), "2 left");
}

TEST_F(Sockets, ClientsKeepTheirIndicesAndANewcomerTakesTheFreeOne) {
    const auto first = Join(1);
    const auto second = Join(2);
    const auto third = Join(3);

    server.CloseClient(1);
    // Closing an index that is already closed must report nothing; a second "1 left" would turn up
    // where "3:hello" is expected.
    server.CloseClient(1);
    EXPECT_EQ(heard.Next(), "1 left");
    EXPECT_EQ(first->heard.Next(), "closed");

    third->client.Send(ToBlock("hello"));
    EXPECT_EQ(heard.Next(), "3:hello");
    server.SendToClient(2, ToBlock("for you"));
    // Index 0 addresses all clients, as real indices start at 1. The third guest hears only this
    // block, so the one for index 2 did not reach it.
    server.SendToClient(0, ToBlock("for all"));
    EXPECT_EQ(second->heard.Next(), "for you");
    EXPECT_EQ(second->heard.Next(), "for all");
    EXPECT_EQ(third->heard.Next(), "for all");

    // The newcomer gets the freed 1, not 4, although 2 and 3 are still taken.
    Join(1);
}

TEST_F(Sockets, AFullServerTurnsNewcomersAwayAndAStoppedOneClosesTheRest) {
    server.SetMaxClients(1);
    const auto seated = Join(1);
    // Built directly, not through Join, because the server reports no "came" for a client it turns
    // away. The next server report is therefore "1 left".
    Guest latecomer(port());
    EXPECT_EQ(latecomer.heard.Next(), "closed");

    server.StopListen();
    EXPECT_EQ(heard.Next(), "1 left");
    EXPECT_EQ(seated->heard.Next(), "closed");
    EXPECT_FALSE(server.isConnected());
}

TEST_F(Sockets, MisuseIsRefused) {
    const auto guest = Join(1);
    const auto refusedWith = [](const char* text) { return ThrowsMessage<SocketError>(StrEq(text)); };

    EXPECT_THAT([&] { guest->client.Connect(kLoopback, port()); }, refusedWith("すでに接続されています。"));
    // Connect has already started receiving, so a call by hand is the second one.
    EXPECT_THAT([&] { guest->client.StartReceive(); }, refusedWith("StartReceiveがすでに呼び出されています。"));
    EXPECT_THAT([&] { server.Listen(kLoopback, 0); }, refusedWith("すでにListen中です。"));

    // Close and Dispose are final: after them neither object can connect or listen again.
    guest->client.Close();
    server.Dispose();
    EXPECT_THAT([&] { guest->client.Connect(kLoopback, port()); }, refusedWith("閉じています。"));
    EXPECT_THAT([&] { server.Listen(kLoopback, 0); }, refusedWith("破棄されています。"));
}

TEST_F(Sockets, EveryIndexComesAndGoesInOrderWhileBothSidesCloseAtOnce) {
    constexpr int kThreadCount = 3;
    constexpr int kVisitsPerThread = 25;
    std::atomic<int> visits = 0;
    {
        std::vector<std::jthread> crowd;
        while (crowd.size() < kThreadCount) {
            crowd.emplace_back([&] {
                for (int visit = 0; visit < kVisitsPerThread; ++visit, ++visits) {
                    // A whole visit in one statement: the temporary Guest connects, sends and is
                    // destroyed at once, while the loop below may be closing the same client from
                    // the server's side.
                    Guest(port()).client.Send(ToBlock("bye"));
                }
            });
        }
        for (int turn = 0; visits < kThreadCount * kVisitsPerThread; ++turn) {
            server.SendToAllClients(ToBlock("news"));
            // Runs through the indices 1, 2, 3, 1 and so on, whether or not a client sits there at
            // the moment.
            server.CloseClient(1 + turn % kThreadCount);
            std::this_thread::yield();
        }
    }
    // The crowd's threads have been joined at the end of the scope above. The marker "end" is
    // added after Dispose, so a report that came later still would lie behind it unread.
    server.Dispose();
    heard.Add("end");

    std::set<int> present;
    for (std::string report = heard.Next(); report != "end"; report = heard.Next()) {
        // stoi stops at the first character that is no digit, so "2 left" and "2:bye" both give 2.
        const int index = std::stoi(report);
        if (report.ends_with("came")) {
            // A failed insert means that an index was given out again before its former holder was
            // reported gone. In the same way a block or a departure must belong to an index that
            // is present.
            ASSERT_TRUE(present.insert(index).second) << report;
        } else if (report.ends_with("left")) {
            ASSERT_EQ(present.erase(index), 1U) << report;
        } else {
            ASSERT_TRUE(present.contains(index)) << report;
        }
    }
    EXPECT_THAT(present, ElementsAre());
}

}  // namespace
}  // namespace zentrox
