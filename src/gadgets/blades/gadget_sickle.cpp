#include "gadgets/blades/gadget_sickle.h"

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/collision_action.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "framework/physics/layer_util.h"
#include "gadgets/chains/spline_chain.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"
#include "net/message_reader.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

constexpr int kHoldSteps = 3;           ///< after the last press or held step of the trigger
constexpr float kMostStretch = 1.3f;    ///< of the chain's length, beyond which it lets go
constexpr float kSpinAccel = 100;       ///< of the weight, as a punch whirls a hooked rival round
constexpr float kMostAnchorReach = 10;  ///< from the origin of either body, for a hook that a peer reports
constexpr int kChainJointIterations = 10;
/// Units by which a reported hook may set its link onto the caught point, as little as its chain lets go of at once.
constexpr float kMostHookShift = 0.05f;

}  // namespace

REGISTER_COMPONENT(GadgetSickle);

void GadgetSickle::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_chainEnd", _chainEnd);
    fields.Add("_chain", _chain);
    fields.Add("_accel", _accel);
    fields.Add("_collisionActions", _collisionActions);
    fields.Add("_chainSound", _chainSound);
    fields.Add("_chainRootJoint", _chainRootJoint);
    fields.Add("_myStaDRatio", _myStaDRatio);
}

void GadgetSickle::OnCreate() {
    Gadget::OnCreate();
    const int links = linkCount();
    _joints.assign(links, CatchModule{true});
    _syncerArms.assign(links, {});
    _jointColliders.assign(links, nullptr);
    _rigidBodies.assign(links, nullptr);
    for (int link = 0; link < links; ++link) {
        const Ref<CollisionAction>& relay = _collisionActions[link];
        _jointColliders[link] = relay->GetComponent<Collider>();
        _rigidBodies[link] = _jointColliders[link] ? _jointColliders[link]->body() : nullptr;
        relay->onCollisionEnter.Subscribe(this, [this, link](const Collision& collision) {
            if (link >= kFirstHookingLink && isEquiped() && _releasing > 0 && isLocal()) {
                OnHitJoint(link, collision);
            }
        });
    }
    for (const Ref<Collider>& one : _jointColliders) {
        for (const Ref<Collider>& other : _jointColliders) {
            if (one && other) {
                one->Ignore(*other);
            }
        }
    }

    _endDcollider = _chainEnd ? _chainEnd->GetComponent<Collider>() : nullptr;
    RegisterMessageHandler(&GadgetSickle::RecvJoint, GadgetMsgIds::MSG_HOOK, eSender::Owner);
    RegisterMessageHandler(&GadgetSickle::RecvReleseJoint, GadgetMsgIds::MSG_DELETE_JOINT, eSender::Owner);
    _chain->SetJointIteration(kChainJointIterations);
}

/// The weight starts resting on the ground, not wherever the chain was built to reach. Its origin is where the chain
/// holds it, above its ball.
void GadgetSickle::OnStart() {
    constexpr float kProbeHeight = 20;   ///< units
    constexpr float kProbeLength = 100;  ///< units
    Gadget::OnStart();
    const Vector3 above = _chainEnd->worldCenterOfMass() + Vector3::up * kProbeHeight;
    if (const RayHit ground = Physics::Raycast(above, Vector3::down, kProbeLength, Layer::MaskOf(Layer::kStage))) {
        const float below = _endDcollider ? _chainEnd->position().y - _endDcollider->bounds().min.y : 0;
        _chainEnd->transform().SetPosition(ground.point + Vector3::up * below);
    }
}

void GadgetSickle::SetRight(int right, bool reverse) {
    Gadget::SetRight(right, reverse);
    if (_chainRootJoint) {
        JointSettings& settings = _chainRootJoint->Edit();
        settings.autoConnectedAnchor = false;
        settings.connectedAnchor.x = transform().child(0).localPosition().x;
    }
}

void GadgetSickle::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    if (parentArm()) {
        _voskAi = parentArm()->GetComponentInParent<VoskAi>();
    }
}

void GadgetSickle::TriggerAction() {
    Gadget::TriggerAction();
    _releasing = kHoldSteps;
}

bool GadgetSickle::TriggerStayAction() {
    _releasing = kHoldSteps;
    return false;
}

eGadgetTriggerType GadgetSickle::GetTriggerType(int right) const {
    return right == Right() ? eGadgetTriggerType::Stay : eGadgetTriggerType::None;
}

bool GadgetSickle::OnPurge(bool throwing) {
    const bool purged = Gadget::OnPurge(throwing);
    if (purged) {
        ReleseJoints();
    }
    return purged;
}

CommonEffets GadgetSickle::GetAttackEffect(bool stay, Ref<Collider> collider) const {
    return collider && collider == _endDcollider ? CommonEffets::Impact : Gadget::GetAttackEffect(stay, collider);
}

/// Only the blade and the handle count as the claw; the chain swings free of it.
bool GadgetSickle::HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget) {
    if (stay || !collision.ownCollider || collision.ownCollider->body() != mainRigidbody()) {
        return false;
    }
    return parentArm() && parentArm()->OnCollision(collision, false, gadget);
}

void GadgetSickle::ModifyAiTorqueRatio(Vector3& torque) {
    if (_voskAi && (_voskAi->IsPunching(0) || _voskAi->IsPunching(1))) {
        torque.y = Sign(torque.y);
    }
}

Vector3 GadgetSickle::viewerPosition() const {
    return _collisionActions.empty() ? Gadget::viewerPosition() : _collisionActions.front()->transform().position();
}

bool GadgetSickle::hasJoint() const {
    return std::ranges::any_of(_joints, [](const CatchModule& joint) { return joint.isCatching(); });
}

// Hooking.

void GadgetSickle::OnHitJoint(int link, const Collision& collision) {
    const Ref<RigidBody> touched = collision.otherBody;
    if (!touched || _joints[link].isCatching()) {
        return;
    }
    const eTEAM_ID team = LayerUtil::GetTeam(touched->object().layer());
    if (team == eTEAM_ID::UNDEF || team == teamId()) {
        return;
    }
    const Ref<IGetRigidBodies> owner = touched->GetComponentInParent<IGetRigidBodies>();
    const int index = owner ? owner->GetRigidbodyIndex(touched) : -1;
    if (index < 0) {
        return;
    }
    const Ref<RigidBody> body = owner->GetRigidbody(index);
    if (!body) {
        const Ref<Component> component = owner.As<Component>();
        Log::Error("{0}:{1} is null", component ? component->name() : "", index);
        return;
    }
    if (CreateHook(link, collision.firstContact().point, body) && isOnline()) {
        SendJoint(owner->networkId(), index, link);
    }
}

bool GadgetSickle::CreateHook(int link, Vector3 point, Ref<RigidBody> body) {
    const Transform& own = _rigidBodies[link]->transform();
    return CreateHook(link, own.PointToLocal(point), body->transform().PointToLocal(point), body);
}

bool GadgetSickle::CreateHook(int link, Vector3 anchor, Vector3 connectedAnchor, Ref<RigidBody> body) {
    if (_joints[link].isCatching() || !_rigidBodies[link]) {
        return false;
    }
    _joints[link].CreateJoint(body, _rigidBodies[link], anchor, connectedAnchor, false);
    _syncerArms[link].Check(body);
    _rigidBodies[link]->object().SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0Gadget : Layer::kP1Gadget);
    PlayChainSound();
    return true;
}

void GadgetSickle::DestroyJoint(int link) {
    if (_joints[link].DestroyCatchJoint()) {
        _rigidBodies[link]->object().SetLayer(GetLayer(teamId()));
    }
    _syncerArms[link].Clear();
}

void GadgetSickle::ReleseJoints() {
    for (int link = 0; link < linkCount(); ++link) {
        DestroyJoint(link);
    }
    // Said again in every step that holds nothing: the word may be lost, and a copy that missed it would keep its
    // chain fastened to the rival.
    if (isOnline() && isLocal()) {
        SendReleseJoint();
    }
}

bool GadgetSickle::ShouldDrop(int link) const {
    const CatchModule& joint = _joints[link];
    if (joint.isTorn()) {
        return true;
    }
    if (!joint.isCatching()) {
        return false;
    }
    const Ref<RigidBody> held = joint.connectedBody();
    return !held || !held->object().activeInHierarchy() ||
           LayerUtil::GetTeam(held->object().layer()) == eTEAM_ID::UNDEF || _syncerArms[link].enemyIsInSkill();
}

void GadgetSickle::JointsCheck() {
    for (int link = 0; link < linkCount(); ++link) {
        if (ShouldDrop(link)) {
            DestroyJoint(link);
        }
    }
}

void GadgetSickle::OnLateFrame() {
    JointsCheck();
    for (CatchModule& joint : _joints) {
        joint.LateStep();
    }
}

// Each step.

void GadgetSickle::OnStep() {
    Gadget::OnStep();
    JointsCheck();
    for (CatchModule& joint : _joints) {
        joint.DrawStep();
    }
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm(); arm && isEquiped()) {
        ThrowOrSpin(*arm);
    }

    if (_releasing > 0 && ShouldLetGoInAir()) {
        _releasing = 0;
    } else if (_releasing > 0) {
        --_releasing;
        if (isLocal() && hasJoint() && _chain->realLength() > kMostStretch * _chain->defaultLength()) {
            ReleseJoints();
        }
        StaminaDam();
        return;
    }
    if (isLocal()) {
        ReleseJoints();
    }
    StaminaDam();
}

/// A punch with nothing hooked throws the weight at the rival's feet; with something hooked, it whirls the catch round
/// the way that the holder turns.
void GadgetSickle::ThrowOrSpin(const PhysicsRotationSyncerArm& arm) {
    if (arm.PunchingAttack && !hasJoint()) {
        PlayChainSound();
        if (_voskAi) {
            const Vector3 toTarget = (_voskAi->targetGroundPosition() - _chainEnd->worldCenterOfMass()).normalized();
            _chainEnd->AddForce(toTarget * _accel, Push::Acceleration);
        }
        return;
    }
    const Ref<CreatureBody> holder = arm.crearureBody();
    if (!arm.isPunching() || !holder) {
        return;
    }
    const Vector3 toNearest = (GetNearestJoint()->worldCenterOfMass() - position()).normalized();
    const float quarterTurn = holder->mainRigidbody()->angularVelocity().y > 0 ? 90 : -90;
    const Vector3 across = Quaternion::AngleAxis(quarterTurn, holder->legController()->groundNormal()) * toNearest;
    _chainEnd->AddForce(across * kSpinAccel, Push::Acceleration);
}

Ref<RigidBody> GadgetSickle::GetNearestJoint() const {
    for (int link = 0; link < linkCount(); ++link) {
        if (_joints[link].isCatching()) {
            return _rigidBodies[link];
        }
    }
    return _chainEnd;
}

/// Off the ground the holder has nothing to pull against, and a boosted dash would drag the catch along too hard.
bool GadgetSickle::ShouldLetGoInAir() const {
    const Ref<PhysicsRotationSyncerArm> arm = parentArm();
    const Ref<CreatureBody> holder = arm ? arm->crearureBody() : nullptr;
    if (!holder || holder->isOnGround()) {
        return false;
    }
    const Ref<LegController> legs = holder->legController();
    return !legs || !legs->isDash() || legs->boostDash();
}

/// The first hooked link whose enemy arm is still worn out costs the holder a share of its own recovery.
void GadgetSickle::StaminaDam() {
    const Ref<PhysicsRotationSyncerArm> arm = parentArm();
    if (!arm) {
        return;
    }
    for (EnemyArm& enemy : _syncerArms) {
        if (enemy.Step()) {
            arm->HalfRecovFrame();
            // A heavy gadget can leave the arm nothing to regain, and the holder then pays nothing.
            const float cost = std::max(0.0f, arm->staminaRecovValue()) * _myStaDRatio;
            arm->StaminaDamage(cost, {.nonzero = true, .ignoreMul = true});
            return;
        }
    }
}

void GadgetSickle::PlayChainSound() const {
    if (_chainSound && !_chainSound->isPlaying()) {
        _chainSound->Play();
    }
}

// The network.

void GadgetSickle::SendJoint(int16_t networkId, int bodyIndex, int link) {
    Log::Info("SendJoint:{0},{1},{2}", networkId, bodyIndex, link);
    MessageWriter writer = SendMessageStart(GadgetMsgIds::MSG_HOOK);
    writer.WriteInt16(networkId);
    writer.WriteByte(static_cast<uint8_t>(bodyIndex));
    writer.WriteByte(static_cast<uint8_t>(link));
    writer.WriteVector3(_joints[link].anchor());
    writer.WriteVector3(_joints[link].connectedAnchor());
    SendMessageEnd(writer, eNetworkChannels::Unreliable);
}

void GadgetSickle::RecvJoint(MessageReader& reader) {
    const int networkId = reader.ReadInt16();
    const int bodyIndex = reader.ReadByte();
    const int link = reader.ReadIndex(_joints.size());
    const Vector3 anchor = reader.ReadBoundedVector3();
    const Vector3 connectedAnchor = reader.ReadBoundedVector3();
    Log::Info("RecvJoint:{0},{1},{2}", networkId, bodyIndex, link);
    if (link < kFirstHookingLink || anchor.magnitude() > kMostAnchorReach ||
        connectedAnchor.magnitude() > kMostAnchorReach) {
        return;
    }

    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    const Ref<NetworkPlatformIdentity> owner = session ? session->GetObject(networkId) : nullptr;
    const Ref<IGetRigidBodies> bodies = owner ? owner->GetComponent<IGetRigidBodies>() : nullptr;
    const Ref<RigidBody> body = bodies ? bodies->GetRigidbody(bodyIndex) : nullptr;
    if (!body || !_rigidBodies[link] || _joints[link].isCatching()) {
        return;
    }
    // This copy shows the chain some way from where its owner had it, by the network's delay. A link set far onto the
    // caught point would be pulled back by its chain at once, the chain standing open by the move: the hook then takes
    // hold of the body where the link lies, and draws the caught point in to the link.
    const Vector3 held = _rigidBodies[link]->SimulatedPoint(anchor);
    if (Distance(held, body->SimulatedPoint(connectedAnchor)) > kMostHookShift) {
        if (CreateHook(link, anchor, connectedAnchor, body)) {
            _joints[link].DrawIn(connectedAnchor);
        }
        return;
    }
    Transform& own = _rigidBodies[link]->transform();
    own.SetPosition(body->transform().PointToWorld(connectedAnchor) - own.VectorToWorld(anchor));
    CreateHook(link, anchor, connectedAnchor, body);
}

void GadgetSickle::SendReleseJoint() {
    MessageWriter writer = SendMessageStart(GadgetMsgIds::MSG_DELETE_JOINT);
    SendMessageEnd(writer, eNetworkChannels::PreferReliable);
}

void GadgetSickle::RecvReleseJoint(MessageReader& /*reader*/) { ReleseJoints(); }

}  // namespace zentrox
