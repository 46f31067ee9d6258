/*
 * Carries gadget actions between peers and keeps a gadget's body in step with its owner's. A
 * client that wants a gadget only asks; the host checks the request, equips the gadget and
 * announces it, and RecvEquip repeats the equipping on the receiving side. Each peer works out
 * from the arm's network id whether the gadget is its own. Body updates carry the sender's state,
 * and corrections wait until the local state matches it.
 */
#include "creatures/arms/arm_controller.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_messages.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

int ClientOf(int armNetworkId) { return NetworkManager::NetworkIdToClientAndLocalId(armNetworkId).client; }

}  // namespace

void Gadget::RequestEquip(Ref<ArmController> arms, int right) {
    // A client changes nothing here: the gadget reaches the hand once the host's answer arrives.
    // The host, or an offline game, equips at once.
    if (isOnline() && !isHost()) {
        NetworkAskEquip(arms->networkId(), arms->GetHandNode(right, gadgetCategory()), right);
        return;
    }
    if (const Ref<Transform> hand = arms->Equip(this, right, true); hand && isOnline()) {
        SetLocal(true, true);
        SendEquip(arms->networkId(), hand, right);
    }
}

void Gadget::NetworkAskEquip(int16_t networkId, Ref<Transform> /*hand*/, int right) {
    Log::Info("NetworkAskEquip");
    SendArmAndHand(GadgetMsgIds::EquipAsk, networkId, right, eNetworkChannels::Unreliable);
}

void Gadget::SendEquip(int16_t networkId, Ref<Transform> /*hand*/, int right) {
    Log::Info("SendEquip");
    SendArmAndHand(GadgetMsgIds::MsgEquip, networkId, right, eNetworkChannels::Reliable);
}

// RecvEquip reads these fields in the same order, the int16 id and then the hand's byte, so both
// must change together.
void Gadget::SendArmAndHand(SubId subId, int16_t networkId, int right, eNetworkChannels channel) {
    MessageWriter writer = SendMessageStart(subId);
    writer.WriteInt16(networkId);
    writer.WriteByte(right);
    SendMessageEnd(writer, channel);
}

void Gadget::RecvNetworkAskEquip(NetworkMessage& message) {
    // The first request wins; later ones for a gadget already in a hand are dropped without an
    // answer.
    if (isEquiped()) {
        Log::Info("HandleNetworkAskEquip:AlreadyEquiped");
        return;
    }
    if (!isHost()) {
        return;
    }
    // The id is read through a temporary copy of the reader, so the message itself is still at its
    // start when RecvEquip reads the id again.
    if (ClientOf(MessageReader(message).ReadInt16()) != message.sender()) {
        throw MessageError("a client asked for a gadget on behalf of another's creature");
    }
    RecvEquip(message);
}

void Gadget::RecvEquip(MessageReader& reader) {
    const int16_t armNetworkId = reader.ReadInt16();
    const int right = reader.ReadIndex(ArmController::kArmCount);
    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    const Ref<NetworkPlatformIdentity> creature = session->GetObject(armNetworkId);
    const Ref<ArmController> arms = creature ? creature->GetComponent<ArmController>() : nullptr;
    if (!arms) {
        throw MessageError("no creature has the network id " + std::to_string(armNetworkId));
    }

    // A gadget already held, or an arm that refuses it, ends the call here, so the host announces
    // only what it has really equipped.
    const Ref<Transform> hand = isEquiped() ? nullptr : arms->Equip(this, right, true);
    if (!hand) {
        return;
    }
    // For an arm of client 2, the gadget becomes local on client 2 and remote on the host.
    SetLocal(ClientOf(armNetworkId) == session->clientId(), true);
    if (isHost()) {
        Log::Info("HandleRecvEquip:Send");
        SendEquip(armNetworkId, hand, right);
    }
}

void Gadget::Invoke() {
    constexpr int kPulseSteps = 3;
    // A call while the count is above zero refills it to 3 but sends nothing, so a held trigger
    // does not flood the network. The exchange comes first because SendInvoke writes the new
    // count.
    if (std::exchange(invokeCount, kPulseSteps) == 0) {
        SendInvoke();
    }
}

void Gadget::SendInvoke() {
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgInvoke);
        writer.WriteByte(invokeCount);
        SendMessageEnd(writer, eNetworkChannels::PreferReliable);
    }
}

void Gadget::SendStaminaDamage(float damage) {
    if (isLocal()) {
        StaminaDamage(damage);
        return;
    }
    MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgStminaD);
    writer.WriteFloat(damage);
    SendMessageEnd(writer, eNetworkChannels::Unreliable);
}

void Gadget::SetLocal(bool local, bool modi) {
    if (!local) {
        _syncer.Clear();
    }
    NetworkPlatformBehaviour::SetLocal(local, modi);
}

bool Gadget::needUpdateSerialize() const {
    return state() != eSTATE::Catched && mainRigidbody() && _syncer.IsNeedSerialize(*mainRigidbody());
}

bool Gadget::OnSerialize(MessageWriter& writer) {
    // Needs a main body, which needUpdateSerialize tests for. The state goes first, as
    // OnDeserialize expects.
    writer.WriteEnum(state());
    _syncer.WriteOnSerialize(writer, *mainRigidbody());
    return true;
}

void Gadget::OnDeserialize(MessageReader& reader) {
    const auto received = reader.ReadEnum<eSTATE>();
    _syncer.OnDeserialize(reader);
    _onlineState = received;
    SetEnabled(true);
}

void Gadget::FixedUpdateOnNetwork() {
    // The axes depend on the state, so a body is not pulled about while this peer and the sender
    // disagree on whether the gadget is held, flying or lying.
    if (state() != _onlineState) {
        return;
    }
    GetSyncAxis(_syncer.positionSyncAxis, _syncer.rotationAxis);
    if (!syncEnable || state() == eSTATE::Catched || (isEquiped() && isAttacking())) {
        return;
    }
    if (const Ref<RigidBody> body = isEquiped() ? mainRigidbody() : _purgedRigidBody) {
        _syncer.Sync(*body);
    }
}

void Gadget::GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const {
    switch (state()) {
        case eSTATE::Equiped:
            position = eAxisFlag::XYZ;
            rotation = eAxisFlag::XYZ;
            break;
        case eSTATE::Purged:
            // A thrown gadget gets no position correction and flies by local physics; one merely
            // dropped is corrected on Z and X.
            position = isThrowing() ? eAxisFlag::None : eAxisFlag::ZX;
            rotation = isThrowingAim() ? eAxisFlag::XYZ : eAxisFlag::X | eAxisFlag::Y;
            break;
        case eSTATE::Idle:
        case eSTATE::Catched:
            position = eAxisFlag::ZX | eAxisFlag::WARP | eAxisFlag::Sleep;
            rotation = eAxisFlag::All;
            break;
    }
}

}  // namespace zentrox
