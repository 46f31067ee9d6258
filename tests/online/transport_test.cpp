#include <numeric>
#include <set>

#include "online/socket/network_transport_socket.h"
#include "online/transport/lossy_link.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

TEST(RoomFilterText, GoesToTextAndBackSkippingWhatIsNoPair) {
    using Base = NetworkTransportBase;
    EXPECT_EQ(Base::DicToFilterString({{2, 0}, {0, 1}}), "2:0,0:1,@");
    EXPECT_EQ(Base::DicToSearchString(RoomFilter{{0, 1}, {1, 0}, {2, 2}}), "0:1,");
    EXPECT_EQ(Base::DicToSearchString(std::nullopt), "");

    RoomFilter filter;
    Base::StringToDic("5,1:x,4:4,1:2:3,0:-1,4:9,7:99999999999,@", filter);
    EXPECT_EQ(filter, (RoomFilter{{4, 4}, {0, -1}}));
}

/// Posts the numbers 0 to 199, one a frame, and returns them as they arrive.
std::vector<int> SendNumbers(eNetworkChannels channel) {
    LossyLink link({.delay = 0.15f, .loss = 0.2f});
    for (std::uint8_t number = 0; number < 200; ++number) {
        link.Post({.bytes = {number}, .channel = channel}, number * Time::kFrameSeconds);
    }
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
    EXPECT_EQ(SendNumbers(eNetworkChannels::Reliable), all);

    const std::vector<int> arrived = SendNumbers(eNetworkChannels::Unreliable);
    const std::set<int> distinct(arrived.begin(), arrived.end());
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
    NetworkTransportSocket rival(host.portNum(), NetworkTransportSocket::kLoopback);
    rival.StartHost("", result, "", true);
    EXPECT_FALSE(rival.isHost());

    host.Dispose();
    rival.StartClient(0, result);
    EXPECT_FALSE(rival.isConnected());
    EXPECT_THAT(results, ElementsAre(true, false, false));
}

}  // namespace
}  // namespace zentrox
