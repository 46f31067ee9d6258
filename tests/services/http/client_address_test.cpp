// Whose address a request carries: a forwarding header counts only when a trusted proxy sent it, and only as far back
// as the proxies are trusted.

#include "services/http/client_address.h"

#include <gtest/gtest.h>

namespace zentrox::services {
namespace {

TEST(ClientAddressTest, OnlyTrustedProxiesNameTheClient) {
    const TrustedProxies proxies({"10.0.0.5", "::1", "::ffff:10.0.0.6"});
    struct Case {
        std::string connection;
        std::string forwardedFor;
        std::string client;
    };
    for (const Case& test : {
             Case{"192.0.2.1", "", "192.0.2.1"},
             Case{"192.0.2.1", "198.51.100.9", "192.0.2.1"},  // not a proxy of ours: its header is a claim
             Case{"10.0.0.5", "", "10.0.0.5"},
             Case{"10.0.0.5", "198.51.100.9", "198.51.100.9"},
             Case{"10.0.0.5", "203.0.113.1, 198.51.100.9", "198.51.100.9"},  // the client may prepend anything
             Case{"10.0.0.5", "203.0.113.1, 198.51.100.9, 10.0.0.6", "198.51.100.9"},
             Case{"10.0.0.5", "::ffff:198.51.100.9", "198.51.100.9"},
             Case{"::1", "2001:db8::1", "2001:db8::1"},
             Case{"10.0.0.5", "10.0.0.6, ::1", "10.0.0.6"},  // proxies all the way: the furthest one
             Case{"10.0.0.5", "198.51.100.9, not-an-address", "10.0.0.5"},
             Case{"10.0.0.5", "198.51.100.9,,", "10.0.0.5"},
         }) {
        EXPECT_EQ(proxies.ClientOf(test.connection, test.forwardedFor), test.client)
            << test.connection << " forwarding \"" << test.forwardedFor << "\"";
    }
    EXPECT_THROW(TrustedProxies({"proxy.example"}), std::invalid_argument);
    EXPECT_EQ(TrustedProxies({}).ClientOf("10.0.0.5", "198.51.100.9"), "10.0.0.5");
}

TEST(ClientAddressTest, AnIpv6ClientCountsByItsNetworkAndAnIpv4ClientByItsAddress) {
    for (const auto& [address, network] : std::initializer_list<std::pair<std::string, std::string>>{
             {"192.0.2.1", "192.0.2.1"},
             {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
             {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
             {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
             {"::1", "::/64"},
             {"not-an-address", "not-an-address"},
         }) {
        EXPECT_EQ(ClientNetwork(address), network) << address;
    }
}

}  // namespace
}  // namespace zentrox::services
