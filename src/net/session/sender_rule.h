#pragma once

#include <functional>

#include "net/message_reader.h"

namespace zentrox {

/// What a peer makes of a message, given who sent it.
enum class eVerdict {
    Admitted,   ///< handled, and passed on by a host that relays
    Unvouched,  ///< handled, but not passed on: this peer lacks what it would need to judge it
    Refused,
};

/// Says who may send a session message. It reads its own copy of the message and must change nothing.
/// A host that relays judges for its clients, to whom everything seems to come from the host.
using SenderRule = std::function<eVerdict(NetworkMessage message)>;

/// The usual sender rules.
namespace senders {

eVerdict Anyone(NetworkMessage message);
eVerdict Host(NetworkMessage message);

/// Only the peer that the message is about, whose client id is the payload's first byte.
eVerdict Subject(NetworkMessage message);

/// The same for a payload that starts with a 16-bit client id.
eVerdict WideSubject(NetworkMessage message);

eVerdict HostOrSubject(NetworkMessage message);

constexpr eVerdict AdmitIf(bool allowed) { return allowed ? eVerdict::Admitted : eVerdict::Refused; }

}  // namespace senders

}  // namespace zentrox
