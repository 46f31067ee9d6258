#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

Ref<NetworkPlatformIdentity> FindNetworkObject(int networkId) {
    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    return session ? session->GetObject(networkId) : nullptr;
}

}  // namespace

void AttackSensorScissor::TryParry(Ref<Gadget> gadget, const RayHit& hit, CreatureBody& holder) {
    const bool isClawFree = !isCatchingGadgets() && !_myBody->armController()->GetGadget(_right);
    if (overPickup() || !gadget->canParry() || !isClawFree || !parryGadgets.insert(gadget).second) {
        return;
    }
    if (isOnlineAndClient()) {
        return;
    }
    if (isOnline()) {
        // The gadget's owner decides, and answers through its replica of this claw.
        Log::Info("SendParry:{0}", gadget->name());
        SendGadgetPoint(MSG_PARRY, *gadget, hit.point);
    } else if (gadget->Parry()) {
        holder.armController()->PurgeByCatch(gadget, hit.point);
        ParryCatch(gadget, hit.point);
    }
    EffectsManager::CommonEffect(CommonEffets::Parry, hit.point, hit.normal, teamId());
}

void AttackSensorScissor::ParryCatch(Ref<Gadget> gadget, Vector3 point, Ref<PhysicsRotationSyncerArm> holder) {
    // A gadget that refused to leave its holder has no body of its own to pin.
    const Ref<RigidBody> loose = gadget->purgedRigidBody();
    if (!loose) {
        return;
    }
    const Ref<Joint> joint = _myArm->mainRigidbody()->object().AddComponent<FixedJoint>();
    joint->Edit().autoConnectedAnchor = false;
    joint->Edit().anchor = _gadPoint->localPosition();
    joint->Edit().connectedAnchor = loose->SimulatedPointToLocal(point);
    joint->SetConnectedBody(loose);
    // The point struck may lie a little off the jaws, or have moved on since the cast found it: the jaws take hold
    // where the gadget is, and draw that point in.
    AnchorGlide glide;
    glide.Begin(*joint, true, joint->settings().connectedAnchor);
    // The joint holds the gadget to the claw, as a held one is held to its arm, and so it passes through the arm in
    // the same way: the jaws, still closing as the point is drawn in, would strike the blade and wrench the hold open.
    std::vector<Ref<Collider>> colliders = loose->GetComponentsInChildren<Collider>();
    _myArm->IgnoreColliders(colliders);
    if (holder) {
        holder->IgnoreColliders(colliders);
    }

    gadget->SetState(Gadget::eSTATE::Catched);
    catchGadget.push_back({gadget, joint, glide, std::move(colliders), holder});
    EffectsManager::CommonEffect(CommonEffets::ArmDown, gadget->transform().position(), gadget->transform().forward(),
                                 eTEAM_ID::P0);
}

void AttackSensorScissor::UpdateCatchedGadgets() {
    if (isLocal() && !attacking()) {
        if (ReleaseCatchGadgets() && isOnline()) {
            Log::Info("SendCatchGadgetsRelese");
            MessageWriter writer = SendMessageStart(MSG_CATCH_GADETS_RELEASE);
            SendMessageEnd(writer, eNetworkChannels::Reliable);
        }
        parryGadgets.clear();
    }
    std::erase_if(catchGadget, [this](const PinnedGadget& pinned) {
        const bool isLost = !pinned.gadget || !pinned.gadget->purgedRigidBody();
        if (isLost) {
            LetGo(pinned);
        }
        return isLost;
    });
    for (PinnedGadget& pinned : catchGadget) {
        pinned.glide.Step();
    }
}

bool AttackSensorScissor::ReleaseCatchGadgets() {
    const std::vector<PinnedGadget> released = std::exchange(catchGadget, {});
    for (const PinnedGadget& pinned : released) {
        const Ref<Gadget>& gadget = pinned.gadget;
        if (gadget && gadget->isActiveAndEnabled()) {
            if (gadget->state() == Gadget::eSTATE::Catched) {
                gadget->SetState(Gadget::eSTATE::Purged);
            }
            gadget->ReservePickup(this);
        }
        LetGo(pinned);
    }
    DestroyCatchJoint();
    return !released.empty();
}

void AttackSensorScissor::LetGo(const PinnedGadget& pinned) {
    // At once, as the claw's hold on a body goes: the claw lets go as a step begins, and a joint left to the end of
    // the frame would hold the gadget through that step, wrenched after a claw that is already open.
    DestroyNow(pinned.joint);
    if (_myArm) {
        _myArm->IgnoreColliders(pinned.colliders, false);
    }
    if (pinned.holder && (!pinned.gadget || pinned.gadget->parentArm() != pinned.holder)) {
        pinned.holder->IgnoreColliders(pinned.colliders, false);
    }
}

void AttackSensorScissor::SendGadgetPoint(uint8_t subId, const Gadget& gadget, Vector3 point) {
    MessageWriter writer = SendMessageStart(subId);
    writer.WriteInt16(gadget.networkId());
    writer.WriteVector3(gadget.transform().PointToLocal(point));
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void AttackSensorScissor::RecvParry(MessageReader& reader) {
    const int networkId = reader.ReadInt16();
    const Vector3 localPoint = reader.ReadBoundedVector3();
    Log::Info("RecvParry:{0}", networkId);
    const Ref<NetworkPlatformIdentity> target = FindNetworkObject(networkId);
    if (!target) {
        return;
    }
    const Vector3 point = target->transform().PointToWorld(localPoint);
    EffectsManager::CommonEffect(CommonEffets::Parry, point, Vector3::up, teamId());

    const Ref<Gadget> gadget = target->GetComponent<Gadget>();
    if (gadget && gadget->isLocal() && gadget->armController() && gadget->Parry()) {
        // This side shows the rival's claw some way off the point that its owner struck, by the network's delay, and
        // the pin draws that point in from the jaws of the claw that held the gadget: it passes through them.
        const Ref<PhysicsRotationSyncerArm> holder = gadget->parentArm();
        gadget->armController()->PurgeByCatch(gadget, point);
        Log::Info("SendParryRes:{0}", networkId);
        SendGadgetPoint(MSG_PARRYRES, *gadget, point);
        ParryCatch(gadget, point, holder);
    }
}

void AttackSensorScissor::RecvParryRes(MessageReader& reader) {
    const int networkId = reader.ReadInt16();
    const Vector3 localPoint = reader.ReadBoundedVector3();
    const Ref<NetworkPlatformIdentity> target = FindNetworkObject(networkId);
    if (!target) {
        Log::Warning("RecvParryRes Failed:{0}", networkId);
        return;
    }
    Log::Info("RecvParryRes:{0}", target->name());

    // Only a gadget's owner may give it up, and does so once.
    const Ref<Gadget> gadget = target->GetComponent<Gadget>();
    if (gadget && !gadget->isLocal() && std::ranges::count(catchGadget, gadget, &PinnedGadget::gadget) == 0) {
        ParryCatch(gadget, target->transform().PointToWorld(localPoint));
    }
}

void AttackSensorScissor::RecvCatchGadgetsRelease(MessageReader& /*reader*/) {
    Log::Info("RecvCatchGadgetsRelese");
    ReleaseCatchGadgets();
}

}  // namespace zentrox
