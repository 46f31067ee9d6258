/*
 * Checks the transport above the sockets: the text form of room filters, the simulated bad
 * connection, and a socket host under load. LossyLink is driven by times passed in, so its tests
 * need no waiting. The host tests use real loopback sockets, whose threads collect input while the
 * test sleeps; callbacks are expected only during host.Update(). The number of updates a report
 * takes therefore shows whether one peer holds up another.
 */
#include <map>
#include <numeric>
#include <ranges>
#include <set>

#include "online/socket/network_transport_socket.h"
#include "online/socket/socket_client.h"
#include "online/transport/lossy_link.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(RoomFilterText, GoesToTextAndBackSkippingWhatIsNoPair) {
    using Base = NetworkTransportBase;
    EXPECT_EQ(Base::DicToFilterString({{2, 0}, {0, 1}}), "2:0,0:1,@");
    EXPECT_EQ(Base::DicToSearchString(RoomFilter{{0, 1}, {1, 0}, {2, 2}}), "0:1,");
    EXPECT_EQ(Base::DicToSearchString(std::nullopt), "");

    RoomFilter filter;
    // Only "4:4" and "0:-1" survive. "5" has no value, "1:x" no number, "1:2:3" one part too many,
    // and 99999999999 does not fit in 32 bits. "4:9" repeats a key, and the first value stays.
    Base::StringToDic("5,1:x,4:4,1:2:3,0:-1,4:9,7:99999999999,@", filter);
    EXPECT_EQ(filter, (RoomFilter{{4, 4}, {0, -1}}));
}

/// Posts the numbers 0 to 199, one a frame, and returns them as they arrive.
std::vector<int> SendNumbers(eNetworkChannels channel) {
    LossyLink link({.delay = 0.15f, .loss = 0.2f});
    for (std::uint8_t number = 0; number < 200; ++number) {
        link.Post({.bytes = {number}, .channel = channel}, number * Time::kFrameSeconds);
    }
    // The first block is posted at time 0 with a delay of 0.15 s, so just before that nothing may
    // have arrived on either channel.
    EXPECT_THAT(link.TakeArrived(0.149f), testing::IsEmpty());

    std::vector<int> numbers;
    for (const LossyLink::Block& block : link.TakeArrived(10)) {
        numbers.push_back(block.bytes[0]);
    }
    return numbers;
}

TEST(LossyLink, OnlyDelaysReliableBlocksButDropsRepeatsAndReordersTheOthers) {
    std::vector<int> all(200);
    std::iota(all.begin(), all.end(), 0);
    // Comparing whole lists rules out losses, repeats and changes of order at once.
    EXPECT_EQ(SendNumbers(eNetworkChannels::Reliable), all);

    const std::vector<int> arrived = SendNumbers(eNetworkChannels::Unreliable);
    const std::set<int> distinct(arrived.begin(), arrived.end());
    // Of 200 blocks a loss of 0.2 leaves about 160. The spread is the root of 200 * 0.2 * 0.8,
    // about 5.7, so the 15 allowed is more than two and a half times that. Counting distinct
    // numbers keeps repeats from hiding losses.
    EXPECT_NEAR(static_cast<int>(distinct.size()), 160, 15);
    EXPECT_GT(arrived.size(), distinct.size());
    EXPECT_FALSE(std::ranges::is_sorted(arrived));
}

using SocketTransport = EngineTest;

TEST_F(SocketTransport, ReportsFailureWhenThePortIsTakenOrNobodyListens) {
    std::vector<bool> results;
    const BehaviorAction<bool> result([&](bool success) { results.push_back(success); },
                                      SceneObject::Create("Lobby")->transform());

    NetworkTransportSocket host(0, NetworkTransportSocket::kLoopback);
    host.StartHost("", result, "", true);
    // Asks for the port the host really got, which is taken while the host listens.
    NetworkTransportSocket rival(host.portNum(), NetworkTransportSocket::kLoopback);
    rival.StartHost("", result, "", true);
    EXPECT_FALSE(rival.isHost());

    // Frees the port, so that the rival's attempt as a client meets nobody listening. The three
    // results are checked without an update in between, so each has to be reported before its call
    // returns.
    host.Dispose();
    rival.StartClient(0, result);
    EXPECT_FALSE(rival.isConnected());
    EXPECT_THAT(results, ElementsAre(true, false, false));
}

/// A socket host whose session the test plays. It reports what each update hands on, as text.
class SocketHost : public EngineTest {
protected:
    using Socket = NetworkTransportSocket;

    // The callbacks append to a plain vector without a lock, which holds as long as they run
    // inside host.Update() on the test's thread. They are set before StartHost so that no event
    // can precede them.
    SocketHost() {
        TransportCallbacks& reports = host.callbacks();
        reports.acceptCallback = [this](int index) { heard.push_back(Format("{0} came", index)); };
        reports.receivedCallback = [this](int index, ByteView block) {
            heard.push_back(Format("{0}:{1}", index, std::string(block.begin(), block.end())));
        };
        reports.disconnectCallback = [this](int index, eDisconnectReason) {
            heard.push_back(Format("{0} left", index));
        };
        host.StartHost("", {}, "", true);
    }

    int port() const { return host.portNum(); }

    // Returns the reports of this update alone; those of the one before are dropped.
    std::vector<std::string> Update() {
        heard.clear();
        host.Update();
        return heard;
    }

    /// Updates until one reports this, and returns how many it took; 0 when none did, after many.
    int UpdatesUntil(const std::string& report) {
        // Tries for about five seconds. Other reports heard on the way are discarded, so a test
        // cannot wait for them afterwards. A result of 1 means that the report came with the very
        // first update.
        for (int update = 1; update <= 1000; ++update) {
            if (std::ranges::count(Update(), report) > 0) {
                return update;
            }
            std::this_thread::sleep_for(5ms);
        }
        return 0;
    }

    bool UpdateUntil(const std::string& report) { return UpdatesUntil(report) > 0; }

    Socket host{0, Socket::kLoopback};
    std::vector<std::string> heard;
};

TEST_F(SocketHost, AFlooderIsCutOffOnceAndHoldsUpNobodyElse) {
    SocketClient player;
    player.Connect(Socket::kLoopback, port());
    ASSERT_TRUE(UpdateUntil("1 came"));
    TcpSocket flooder;
    flooder.Connect(Socket::kLoopback, port());
    ASSERT_TRUE(UpdateUntil("2 came"));

    // Twice as many empty blocks as may wait, while the host is busy with something else.
    const Bytes lengths(2 * Socket::kMostQueuedBytes / Socket::kBlockOverhead * 4, 0);
    ASSERT_TRUE(flooder.SendAll(lengths));
    const std::string hello = "hello";
    player.Send(Bytes(hello.begin(), hello.end()));
    // No update runs meanwhile, so the flood and the greeting sent after it both pile up in the
    // host.
    std::this_thread::sleep_for(500ms);

    // The greeting must come with the first update, although the flood was sent before it.
    EXPECT_EQ(UpdatesUntil("1:hello"), 1);
    ASSERT_TRUE(UpdateUntil("2 left"));
    // One log line, however many blocks came in beyond the limit.
    EXPECT_EQ(CountLogged("Cut off client 2"), 1);

    // The session hears the rest of the flood a share at a time.
    flooder.Shutdown();
    TcpSocket late;
    late.Connect(Socket::kLoopback, port());
    ASSERT_TRUE(UpdateUntil("2 came"));
    // Here the count is in bytes, four to a block, so this makes a quarter of the blocks that may
    // wait and the peer is not cut off. One update still hands on only its share, kBytesPerUpdate
    // / kBlockOverhead blocks, each reported as "2:".
    ASSERT_TRUE(late.SendAll(Bytes(Socket::kMostQueuedBytes / Socket::kBlockOverhead, 0)));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(std::ranges::count(Update(), "2:"), Socket::kBytesPerUpdate / Socket::kBlockOverhead);
}

TEST_F(SocketHost, StrangersComingAndGoingHoldUpNoSeatedPeer) {
    SocketClient player;
    player.Connect(Socket::kLoopback, port());
    ASSERT_TRUE(UpdateUntil("1 came"));

    constexpr int kVisits = 200;
    for (int visit = 0; visit < kVisits; ++visit) {
        // Goes out of scope at the end of each turn, so every stranger leaves right after
        // connecting.
        TcpSocket stranger;
        stranger.Connect(Socket::kLoopback, port());
    }
    const std::string hello = "hello";
    player.Send(Bytes(hello.begin(), hello.end()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(UpdatesUntil("1:hello"), 1);

    // Whoever the session heard of, it also hears leave, an update before the next at that index comes.
    std::map<int, bool> present{{1, true}};
    for (int update = 0; update < kVisits * 2; ++update, std::this_thread::sleep_for(5ms)) {
        for (const std::string& report : Update()) {
            const int index = std::stoi(report);
            if (report.ends_with("came")) {
                // exchange stores the new state and returns the old one, so a "came" for a present
                // index fails, as does a "left" for an absent one.
                ASSERT_FALSE(std::exchange(present[index], true)) << report;
            } else if (report.ends_with("left")) {
                ASSERT_TRUE(std::exchange(present[index], false)) << report;
            }
        }
    }
    // After all the visits only the player may remain; a stranger whose departure went unreported
    // would raise the count.
    EXPECT_EQ(std::ranges::count(present | std::views::values, true), 1);
}

}  // namespace
}  // namespace zentrox
