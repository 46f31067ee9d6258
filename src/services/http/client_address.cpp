#include "services/http/client_address.h"

#include <algorithm>
#include <stdexcept>

#include <boost/asio/ip/address.hpp>

namespace zentrox::services {

std::optional<std::string> CanonicalAddress(std::string_view text) {
    // Trimmed of the spaces that a list of addresses carries after its commas.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(text), error);
    if (error) {
        return std::nullopt;
    }
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

std::string ClientNetwork(std::string_view address) {
    boost::system::error_code error;
    const auto parsed = boost::asio::ip::make_address(std::string(address), error);
    if (error || !parsed.is_v6()) {
        return std::string(address);
    }
    auto bytes = parsed.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
    for (const std::string& text : addresses) {
        const auto address = CanonicalAddress(text);
        if (!address) {
            throw std::invalid_argument("A trusted proxy must be an IP address, not \"" + text.substr(0, 64) + "\"");
        }
        _addresses.push_back(*address);
    }
}

bool TrustedProxies::Contains(std::string_view address) const {
    return std::ranges::find(_addresses, address) != _addresses.end();
}

std::string TrustedProxies::ClientOf(std::string_view connection, std::string_view forwardedFor) const {
    std::string client(connection);
    if (!Contains(connection)) {
        return client;
    }
    // From the right: each entry was added by the proxy that the previous one reached, and the first that is not one
    // of ours is the client as far as anyone trusted saw it. A broken entry ends the walk, as nothing before it can
    // be believed.
    while (!forwardedFor.empty()) {
        const size_t comma = forwardedFor.rfind(',');
        const std::string_view entry = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        const auto address = CanonicalAddress(entry);
        if (!address) {
            break;
        }
        client = *address;
        if (!Contains(client)) {
            break;
        }
    }
    return client;
}

}  // namespace zentrox::services
