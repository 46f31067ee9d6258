/*
 * Ties the record player to its network identity. The local side writes its record when asked to
 * serialize, and sends its flags in a message of their own when they change. The receiving side
 * stores those flags and hands the records to the base class.
 */
#include "net/records/network_record_player.h"

#include "net/network_manager.h"
#include "net/network_platform_identity.h"

namespace zentrox {

REGISTER_COMPONENT(NetworkRecordPlayer);

void NetworkRecordPlayer::OnIdentityReady(Ref<NetworkPlatformIdentity> identity) {
    _identity = identity;
    identity->RegisterBehaviorMessageHandler(*this, {this, &NetworkRecordPlayer::RecvFlag});

    // A creature never changes hands, and its id tells whose it is.
    identity->SetOwnerClient(NetworkManager::NetworkIdToClientAndLocalId(identity->networkId()).client);
}

// With `modi` set and an identity known, the identity alone is told and `_isLocal` stays as it is.
void NetworkRecordPlayer::SetLocal(bool local, bool modi) {
    if (modi && _identity) {
        _identity->SetLocal(local);
    } else {
        _isLocal = local;
    }
}

// False until OnIdentityReady has run, so nothing is sent before then.
bool NetworkRecordPlayer::isIdentityLocal() const { return _identity && _identity->isLocal(); }

bool NetworkRecordPlayer::OnSerialize(MessageWriter& writer) {
    if (!isIdentityLocal()) {
        return false;
    }
    Serialize(writer);
    return true;
}

std::optional<eSender> NetworkRecordPlayer::SendersOf(SubId subId) const {
    return subId.value == msgFlag ? std::optional(eSender::Owner) : std::nullopt;
}

void NetworkRecordPlayer::OnStep() {
    if (isIdentityLocal()) {
        SendFlag();
    }
    RecordPlayer::OnStep();
}

// The exchange stores the new flags and yields the old, so holding a claw closed sends one
// message, not one per step.
void NetworkRecordPlayer::SendFlag() {
    const ActionFlags flags = calcFlag();
    if (std::exchange(_flag, flags) == flags) {
        return;
    }

    MessageWriter writer = _identity->SendBehaviorMessageStart(*this);
    writer.WriteByte(msgFlag);
    writer.WriteUInt32(static_cast<std::uint32_t>(flags));
    _identity->SendBehaviorMessageEnd(writer, eNetworkChannels::PreferReliable);
}

void NetworkRecordPlayer::RecvFlag(MessageReader& reader) {
    if (reader.ReadByte() == msgFlag) {
        _flag = static_cast<ActionFlags>(reader.ReadUInt32());
    }
}

}  // namespace zentrox
