/*
 * Judges messages by their sender's id, in some rules against the client id that opens the
 * payload.
 */
#include "net/session/sender_rule.h"

#include "net/network_ids.h"

namespace zentrox::senders {

eVerdict Anyone(NetworkMessage /*message*/) { return eVerdict::Admitted; }

eVerdict Host(NetworkMessage message) { return AdmitIf(message.sender() == kHostClientId); }

eVerdict Subject(NetworkMessage message) {
    // The range is tested first, so a sender beyond it is refused without the payload being read.
    return AdmitIf(message.sender() < MAX_CLIENT && message.ReadByte() == message.sender());
}

eVerdict WideSubject(NetworkMessage message) {
    return AdmitIf(message.sender() < MAX_CLIENT && message.ReadInt16() == message.sender());
}

eVerdict HostOrSubject(NetworkMessage message) {
    return message.sender() == kHostClientId ? eVerdict::Admitted : Subject(message);
}

}  // namespace zentrox::senders
