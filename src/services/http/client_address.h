#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrox::services {

/// The proxies whose forwarding header is believed, as addresses.
class TrustedProxies {
public:
    /// Throws `std::invalid_argument` naming an entry that is not an IPv4 or IPv6 address.
    explicit TrustedProxies(const std::vector<std::string>& addresses);

    bool Contains(std::string_view address) const;
    bool empty() const { return _addresses.empty(); }

    /// The client's address: the connection's own, unless that is a trusted proxy and `forwardedFor` (the
    /// "X-Forwarded-For" header, or empty) names one. Then it is the last address of the header that is no trusted
    /// proxy, since each proxy appends the address it was reached from and only the trusted ones can be believed.
    std::string ClientOf(std::string_view connection, std::string_view forwardedFor) const;

private:
    std::vector<std::string> _addresses;  ///< in the canonical form that the connection's address comes in
};

/// An address in canonical form ("::ffff:1.2.3.4" as "1.2.3.4"), or nothing when the text is no address.
std::optional<std::string> CanonicalAddress(std::string_view text);

/// What a client's limits count by, of its address in canonical form: an IPv4 address whole, an IPv6 address by its
/// first 64 bits ("2001:db8:1:2::/64"), which one subscriber is given whole and may draw any number of addresses from.
/// Anything else is its own text.
std::string ClientNetwork(std::string_view address);

}  // namespace zentrox::services
