#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zentrox {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// A text in a message is shorter than this many bytes.
inline constexpr std::size_t kMaxStringLength = 32768;

/// Bytes from a peer or a file do not make sense.
class MessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class eNetworkChannels {
    Reliable,
    Unreliable,
    PreferReliable,  ///< left to the transport, which may send it unreliably
    Count,
};

/// A number on the wire that every system names with an enumeration or constants of its own.
template <class Number>
struct WireId {
    template <class Name>
        requires std::is_enum_v<Name> || std::is_integral_v<Name>
    constexpr WireId(Name name) : value(static_cast<Number>(name)) {}  // NOLINT(google-explicit-constructor)

    Number value;
};

/// Selects the session's handler of a frame.
using MessageId = WireId<std::int16_t>;

/// Selects a networked behaviour's handler of a behaviour message.
using SubId = WireId<std::uint8_t>;

/// Who may send a behaviour message.
enum class eSender {
    Owner,   ///< the peer that simulates the object; its own copy ignores the message
    Host,    ///< only the host
    Anyone,  ///< any player, also through a replica
};

}  // namespace zentrox
