/*
 * Lets a gadget be held at one of several grips, picked by the hand's position or named by a
 * message. CalcEquipPos settles the grip and its pose, and CreateJoint builds the joint from that
 * pose, so it has to come later. Over the network SendGrip adds the grip's index to the usual
 * data, and RecvEquip hands it to CalcEquipPos through nextEquipPos, so that copies with slightly
 * different positions still choose the same grip. When multiHandleEnabled() is false, these
 * overrides fall back on Gadget.
 */
#include "gadgets/powered/gadget_multi_handle.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/joint.h"
#include "framework/physics/physics_util.h"
#include "gadgets/gadget_messages.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetMultiHandle);

void GadgetMultiHandle::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_localHandles", _localHandles);
    fields.Add("_localHandlesRight", _localHandlesRight);
}

Vector3 GadgetMultiHandle::GetHandleLocalPos(int index) const {
    const LocalTransformCache& grip = _localHandles.at(index);
    // A pose says where the gadget sits relative to the hand; this inverts it to find the hand's
    // place in the gadget's space. With no rotation, a localPos of (0, 0, 1) gives (0, 0, -1).
    return grip.localRot.inverse() * -grip.localPos;
}

// Returns -1 when there are no grips. Of two equally near grips the lower index wins, and squared
// distances are enough to compare.
int GadgetMultiHandle::CalcHandIndex(const Transform& hand) const {
    const Vector3 local = transform().PointToLocal(hand.position());
    int nearest = -1;
    float nearestSq = kInfinity;
    for (int index = 0; index < handleCount(); ++index) {
        const float distanceSq = (GetHandleLocalPos(index) - local).sqrMagnitude();
        if (distanceSq < nearestSq) {
            nearest = index;
            nearestSq = distanceSq;
        }
    }
    return nearest;
}

Vector3 GadgetMultiHandle::GetHudPosition(int right) const {
    const Ref<ArmController> arms = armController();
    const Ref<Transform> hand = arms ? arms->GetHandNode(right, gadgetCategory()) : nullptr;
    if (!multiHandleEnabled() || !hand) {
        return Gadget::GetHudPosition(right);
    }
    return transform().PointToWorld(GetHandleLocalPos(CalcHandIndex(*hand)));
}

void GadgetMultiHandle::CalcEquipPos(Ref<Transform> parent, eHandType handType) {
    if (!multiHandleEnabled() || !parent) {
        Gadget::CalcEquipPos(parent, handType);
        return;
    }
    // A grip named by RecvEquip goes before the nearest one. It is cleared right after use, or the
    // next equip would take it again.
    const int grip = nextEquipPos >= 0 ? nextEquipPos : CalcHandIndex(*parent);
    nextEquipPos = -1;
    _handleIndex = grip;
    // Right-hand poses are optional, grip by grip. With three grips and one right pose, grips 1
    // and 2 use the common pose in either hand.
    const bool hasRight = isRight() && grip < static_cast<int>(_localHandlesRight.size());
    const LocalTransformCache& pose = hasRight ? _localHandlesRight[grip] : _localHandles[grip];
    _equipLocalPos = pose.localPos;
    _equipLocalRot = pose.localRot;
}

/// Pivots on the claw rather than on the gadget's origin.
void GadgetMultiHandle::CreateJoint() {
    constexpr int kLeastIterations = 5;
    if (!multiHandleEnabled()) {
        Gadget::CreateJoint();
        return;
    }
    const Ref<Transform> parent = transform().parent();
    const Ref<RigidBody> hand = parent ? parent->GetComponentInParent<RigidBody>() : nullptr;
    const Ref<Joint> joint = CreateJointBase();
    if (!hand) {
        return;
    }
    JointSettings& settings = joint->Edit();
    // Turned off so that the connected anchor set on the next line is the one that counts.
    settings.autoConnectedAnchor = false;
    settings.connectedAnchor = hand->transform().PointToLocal(parent->position());
    // The same inversion as in GetHandleLocalPos, but from the pose in use, which may be a
    // right-hand one. Both anchors thus mark the claw's position, each in its own body's space.
    settings.anchor = _equipLocalRot.inverse() * -_equipLocalPos;
    SafeSetConnectedBody(*joint, *hand);

    const Ref<RigidBody> own = equipRigidbody();
    // The gadget's body gets no fewer iterations than the hand that it hangs on. A hand at 6 with
    // a parameter of 4 gives 6; 2 and 3 give the floor of 5.
    const int iterations = std::max({hand->solverIterations(), gadgetParam().solverIteration, kLeastIterations});
    const int velocityIterations =
        std::max({hand->solverVelocityIterations(), gadgetParam().solverIteration, kLeastIterations});
    own->SetSolverIterations(iterations);
    own->SetSolverVelocityIterations(velocityIterations);
}

void GadgetMultiHandle::NetworkAskEquip(int16_t networkId, Ref<Transform> hand, int right) {
    if (!multiHandleEnabled() || !hand) {
        Gadget::NetworkAskEquip(networkId, hand, right);
        return;
    }
    Log::Info("NetworkAskEquip");
    // A lost request changes no copy's state, so it may go unreliably. The equip message in
    // SendEquip does change it and goes reliably.
    SendGrip(GadgetMsgIds::EquipAsk, networkId, *hand, right, eNetworkChannels::Unreliable);
}

void GadgetMultiHandle::SendEquip(int16_t networkId, Ref<Transform> hand, int right) {
    if (!multiHandleEnabled() || !hand) {
        Gadget::SendEquip(networkId, hand, right);
        return;
    }
    Log::Info("SendEquip");
    SendGrip(GadgetMsgIds::MsgEquip, networkId, *hand, right, eNetworkChannels::Reliable);
}

void GadgetMultiHandle::SendGrip(SubId subId, int16_t networkId, const Transform& hand, int right,
                                 eNetworkChannels channel) {
    MessageWriter writer = SendMessageStart(subId);
    writer.WriteInt16(networkId);
    writer.WriteByte(right);
    // Once held, the stored grip is sent, as the nearest one may have changed while the gadget
    // moved in the hand. The order of the fields must match RecvEquip.
    writer.WriteByte(isEquiped() && _handleIndex >= 0 ? _handleIndex : CalcHandIndex(hand));
    SendMessageEnd(writer, channel);
}

/// The same as a plain gadget's, with the grip after the side. A grip that the gadget does not have is refused.
void GadgetMultiHandle::RecvEquip(MessageReader& reader) {
    if (!multiHandleEnabled()) {
        Gadget::RecvEquip(reader);
        return;
    }
    const int16_t armNetworkId = reader.ReadInt16();
    const int right = reader.ReadIndex(ArmController::kArmCount);
    // The limit is the size of _localHandles, which keeps the lookup in CalcEquipPos within range.
    const int grip = reader.ReadIndex(_localHandles.size());
    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    const Ref<NetworkPlatformIdentity> creature = session->GetObject(armNetworkId);
    const Ref<ArmController> arms = creature ? creature->GetComponent<ArmController>() : nullptr;
    if (!arms) {
        throw MessageError("no creature has the network id " + std::to_string(armNetworkId));
    }
    // A repeated message, or one that comes too late, leaves the present holder alone.
    if (isEquiped()) {
        return;
    }
    nextEquipPos = grip;
    const Ref<Transform> hand = arms->Equip(this, right, true);
    // Cleared here too, in case Equip gave up before CalcEquipPos used the grip.
    nextEquipPos = -1;
    if (!hand) {
        return;
    }
    // The copy becomes local where the client part of the arm's network id is this session's own.
    SetLocal(NetworkManager::NetworkIdToClientAndLocalId(armNetworkId).client == session->clientId(), true);
    // The host passes the equip on only after it has worked here, so a refused one goes no
    // further.
    if (isHost()) {
        Log::Info("HandleRecvEquip:Send");
        SendEquip(armNetworkId, hand, right);
    }
}

}  // namespace zentrox
