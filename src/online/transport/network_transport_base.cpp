/*
 * Turns room filters into text and back, and hands a transport's events to whichever session
 * callbacks are set; an event without a callback is dropped.
 */
#include "online/transport/network_transport_base.h"

#include <algorithm>
#include <charconv>

namespace zentrox {

namespace {

std::string PairText(int key, int value) { return std::to_string(key) + ':' + std::to_string(value) + ','; }

// Refuses empty text, trailing characters such as "12x", and numbers too large for an int.
std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

void AddPair(std::string_view piece, RoomFilter& filter) {
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos) {
        return;
    }

    const std::optional<int> key = ParseWholeInt(piece.substr(0, colon));
    const std::optional<int> value = ParseWholeInt(piece.substr(colon + 1));
    // The first value of a key wins, whether it came from the text or was in the filter before.
    if (key && value && std::ranges::count(filter, *key, &RoomFilter::value_type::first) == 0) {
        filter.emplace_back(*key, *value);
    }
}

}  // namespace

std::string NetworkTransportBase::DicToFilterString(const RoomFilter& filter) {
    std::string text;
    for (const auto& [key, value] : filter) {
        text += PairText(key, value);
    }
    // StringToDic skips this end mark because it holds no colon.
    return text + '@';
}

void NetworkTransportBase::StringToDic(std::string_view text, RoomFilter& filter) {
    for (std::size_t start = 0; start < text.size();) {
        // Without a further comma, find gives npos and min cuts it to the text's end, so a last
        // piece lacking its comma still counts.
        const std::size_t end = std::min(text.find(',', start), text.size());
        AddPair(text.substr(start, end - start), filter);
        start = end + 1;
    }
}

std::string NetworkTransportBase::DicToSearchString(const std::optional<RoomFilter>& filter) {
    std::string text;
    for (const auto& [key, value] : filter.value_or(RoomFilter{})) {
        // Stops rather than skips, so order matters: {0: 1, 2: 0, 3: 4} gives "0:1," and loses key
        // 3.
        if (value == 0) {
            break;
        }
        text += PairText(key, value);
    }
    return text;
}

void NetworkTransportBase::RaiseReceived(int sender, ByteView block) {
    if (_callbacks.receivedCallback) {
        _callbacks.receivedCallback(sender, block);
    }
}

void NetworkTransportBase::RaiseAccept(int index) {
    if (_callbacks.acceptCallback) {
        _callbacks.acceptCallback(index);
    }
}

// LossyTransport overrides this to discard blocks queued for the peer before the session hears of
// the loss.
void NetworkTransportBase::RaiseDisconnect(int index, eDisconnectReason reason) {
    if (_callbacks.disconnectCallback) {
        _callbacks.disconnectCallback(index, reason);
    }
}

}  // namespace zentrox
