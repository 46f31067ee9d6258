/*
 * Joins the head of a chain to the body or wall it strikes, and keeps that hold alike on the
 * owner's side and on the others. On the local side a contact leads to HookBody or HookWall, which
 * create the joint and send a message; elsewhere the Recv methods rebuild or drop it from those
 * messages. The catch module holds the one current joint for both paths. SetCanHook must arm the
 * hook before contacts count, and OnStep ends a hold that has become untenable.
 */
#include "gadgets/chains/gadget_chain_hook.h"

#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_messages.h"
#include "gadgets/get_rigid_bodies.h"
#include "net/message_reader.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetChainHook);

void GadgetChainHook::ListFields(FieldList& fields) {
    fields.Add("_gadget", _gadget);
    fields.Add("_anchorPos", _anchorPos);
    // The key is written without the underscore that the member has.
    fields.Add("warpToAnchor", _warpToAnchor);
}

void GadgetChainHook::OnStart() {
    _rigidbody = GetComponent<RigidBody>();
    if (!_gadget) {
        return;
    }
    // Only messages from the owner are accepted, as the owner's side alone decides what is caught
    // and let go.
    _gadget->RegisterMessageHandler({this, &GadgetChainHook::RecvHook}, GadgetMsgIds::MSG_HOOK, eSender::Owner);
    _gadget->RegisterMessageHandler({this, &GadgetChainHook::RecvHookGround}, GadgetMsgIds::MSG_HOOK_GROUND,
                                    eSender::Owner);
    _gadget->RegisterMessageHandler({this, &GadgetChainHook::RecvDeleteJoint}, GadgetMsgIds::MSG_DELETE_JOINT,
                                    eSender::Owner);
}

// False without a gadget, which is why code behind this test uses _gadget without checking it
// again.
bool GadgetChainHook::isLocal() const { return _gadget && _gadget->isLocal(); }

Vector3 GadgetChainHook::hookPoint() const {
    const Ref<RigidBody> held = _catchModule.connectedBody();
    return held ? held->transform().PointToWorld(_catchModule.connectedAnchor()) : Vector3{};
}

void GadgetChainHook::SetCanHook(bool canHook) {
    // Disarming also drops the current hold; arming leaves it as it is.
    if (!canHook) {
        JointDestroy();
    }
    _canhook = canHook;
}

void GadgetChainHook::JointDestroy() {
    // When there was no joint to destroy, the method ends here, so repeated calls send no further
    // messages.
    if (!isLocal() || !_catchModule.DestroyCatchJoint()) {
        return;
    }
    _enemyArm.Clear();
    if (_gadget->isOnline()) {
        MessageWriter writer = _gadget->SendMessageStart(GadgetMsgIds::MSG_DELETE_JOINT);
        _gadget->SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

bool GadgetChainHook::ShouldLetGo() const {
    // Half a unit off its point, a hold on a body has slipped: the point was pushed where the head cannot follow, as
    // into the floor, and the joint would stand open until the end.
    constexpr float kMostSlip = 0.5f;
    // Asked before isCatching, so a torn joint is cleaned up whatever that call returns.
    if (_catchModule.isTorn()) {
        return true;
    }
    if (!_catchModule.isCatching()) {
        return false;
    }
    // A slip of 0.6 ends a hold on a body and one of 0.4 does not. Wall holds are exempt.
    if (!hookOnGround() && _catchModule.slip() > kMostSlip) {
        return true;
    }
    const Ref<RigidBody> held = _catchModule.connectedBody();
    const Ref<CreatureBody> creature = _catchModule.connectedCreature;
    // A hold also ends when its body is gone or inactive, or when the creature it belongs to has
    // died.
    return !held || !held->object().activeInHierarchy() || (creature && creature->isDead());
}

void GadgetChainHook::OnStep() {
    // Letting go comes before the arm's step, so an arm that was just cleared is not stepped with
    // the old hold.
    if (isLocal() && ShouldLetGo()) {
        JointDestroy();
    }
    _enemyArm.Step();
}

void GadgetChainHook::OnLateFrame() { _catchModule.LateStep(); }

void GadgetChainHook::OnContactBegin(const Collision& collision) {
    // One hold at a time: contacts made while something is caught are ignored.
    if (!isLocal() || !_canhook || _catchModule.isCatching() || !_rigidbody) {
        return;
    }
    // A collider without a rigid body is treated as a possible wall.
    if (collision.otherBody) {
        HookBody(collision);
    } else {
        HookWall(collision);
    }
}

void GadgetChainHook::HookBody(const Collision& collision) {
    const Ref<RigidBody> target = collision.otherBody;
    if (LayerUtil::GetTeam(target->object().layer()) == _teamId) {
        return;
    }
    const Ref<IGetRigidBodies> owner = target->GetComponentInParent<IGetRigidBodies>();
    // The owner must list the body, since a negative index means that it does not know it.
    if (!owner || owner->GetRigidbodyIndex(target) < 0) {
        return;
    }
    _hookPosition = collision.firstContact().point;
    if (!_catchModule.CreateJoint(target, owner, _rigidbody, _hookPosition, true)) {
        return;
    }
    _enemyArm.Check(target);
    const Ref<Component> component = owner.As<Component>();
    // Kept so that ShouldLetGo can notice the creature's death; it stays null for an owner without
    // a creature body.
    _catchModule.connectedCreature = component ? component->GetComponent<CreatureBody>() : nullptr;

    if (_gadget->isOnline()) {
        MessageWriter writer = _gadget->SendMessageStart(GadgetMsgIds::MSG_HOOK);
        // If the catch cannot be written, nothing is sent, but the local hold stands.
        if (_catchModule.WriteCatch(writer, owner)) {
            _gadget->SendMessageEnd(writer, eNetworkChannels::Reliable);
        }
    }
}

void GadgetChainHook::HookWall(const Collision& collision) {
    const SceneObject& wall = collision.otherCollider->object();
    // Both the tag and the stage layer are required, so other scenery does not catch the hook.
    if (!wall.HasTag("WalkableWall") || wall.layer() != Layer::kStage) {
        return;
    }
    _hookPosition = collision.firstContact().point;
    if (CreateGroundHook(_hookPosition) && _gadget->isOnline()) {
        MessageWriter writer = _gadget->SendMessageStart(GadgetMsgIds::MSG_HOOK_GROUND);
        writer.WriteVector3(_hookPosition);
        _gadget->SendMessageEnd(writer, eNetworkChannels::Unreliable);
    }
}

/// The wall is stood in for by a heavy body that hangs still in the air.
bool GadgetChainHook::CreateGroundHook(Vector3 point) {
    constexpr float kDummyMass = 1000;
    constexpr float kDummyDrag = 1000;
    // The dummy is made on first use and then moved from wall to wall.
    if (!_groundDummy) {
        _groundDummy = SceneObject::Create("groundDummy")->AddComponent<RigidBody>();
        _groundDummy->SetMass(kDummyMass);
        _groundDummy->SetUseGravity(false);
        _groundDummy->SetDrag(kDummyDrag);
        _groundDummy->SetKinematic(true);
    }
    // Already hanging on a wall: false tells HookWall to send nothing.
    if (hookOnGround()) {
        return false;
    }
    // A hold on a body is dropped before the dummy takes its place.
    _catchModule.DestroyCatchJoint();
    _groundDummy->transform().SetPosition(point);
    _catchModule.CreateJoint(_groundDummy, _rigidbody, _anchorPos ? _anchorPos->localPosition() : Vector3{}, Vector3{},
                             false);
    _catchModule.HoldFast();
    // Otherwise a creature from an earlier catch could still end this hold by dying.
    _catchModule.connectedCreature = nullptr;
    return true;
}

void GadgetChainHook::RecvHook(MessageReader& reader) {
    if (!_rigidbody) {
        return;
    }
    if (_catchModule.ReadCatch(reader, _rigidbody, _warpToAnchor)) {
        _enemyArm.Check(_catchModule.connectedBody());
    }
}

void GadgetChainHook::RecvHookGround(MessageReader& reader) {
    // The point is read even when there is no body to hook, so the message is consumed either way.
    const Vector3 point = reader.ReadBoundedVector3();
    if (_rigidbody) {
        CreateGroundHook(point);
    }
}

void GadgetChainHook::RecvDeleteJoint(MessageReader& /*reader*/) {
    // JointDestroy would refuse on a side that is not local, so the joint is destroyed directly
    // and no message goes back.
    if (_catchModule.DestroyCatchJoint()) {
        _enemyArm.Clear();
    }
}

}  // namespace zentrox
