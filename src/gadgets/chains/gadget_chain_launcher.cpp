/*
 * Runs a chain weapon on one number, _chainRatio, the share of the chain that is out, from 0 to 1.
 * The trigger methods choose the mode on the owning copy, and OnStep then moves the ratio through
 * PayOut or ReelIn, which hand it to the spline. Each mode change is sent together with the ratio,
 * so the other copies run the same steps and take over the owner's value at every change. The hook
 * keeps hold of what the head has caught; this class grants or withdraws its permission, asks what
 * it holds and tells it to let go. Firing has to wait for the first Dock, which sets _firstReload.
 */
#include "gadgets/chains/gadget_chain_launcher.h"

#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/physics_util.h"
#include "gadgets/chains/gadget_chain_hook.h"
#include "gadgets/chains/spline_chain_long.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "net/message_reader.h"

namespace zentrox {
namespace {

constexpr uint8_t kReelingByte = 255;  ///< how -1 travels
constexpr float kWallLinkWeight = 50;  ///< times a link's mass, while the head hangs on a wall

}  // namespace

REGISTER_COMPONENT(GadgetChainLauncher);

void GadgetChainLauncher::ListFields(FieldList& fields) {
    GadgetSwingImpact::ListFields(fields);
    fields.Add("_chainHook", _chainHook);
    fields.Add("_warpToAnchor", _warpToAnchor);
    fields.Add("_rootRigid", _rootRigid);
    fields.Add("_endRigid", _endRigid);
    fields.Add("_spline", _spline);
    fields.Add("_chainSpeed", _chainSpeed);
    fields.Add("_chainSpeedBack", _chainSpeedBack);
    fields.Add("_endDefaultPosition", _endDefaultPosition);
    fields.Add("_accel", _accel);
    fields.Add("_chaincolliders", _chaincolliders);
    fields.Add("_homePosition", _homePosition);
    fields.Add("_lockRotation", _lockRotation);
    fields.Add("_setBodyLayer", _setBodyLayer);
    fields.Add("_launchSound", _launchSound);
    fields.Add("_audioSource", _audioSource);
    fields.Add("_swingAccel", _swingAccel);
}

void GadgetChainLauncher::OnCreate() {
    GadgetSwingImpact::OnCreate();
    RegisterMessageHandler(&GadgetChainLauncher::RecvMode, GadgetMsgIds::MsgExState, eSender::Owner);
    if (_audioSource) {
        _audioSource->SetMinDistance(EffectsManager::defaultMinDistance);
    }
    if (_chainHook) {
        _chainHook->SetWarpToAnchor(_warpToAnchor);
        _chainHook->SetGadget(this);
    }
}

void GadgetChainLauncher::OnStart() {
    GadgetSwingImpact::OnStart();
    // Off while the chain is drawn in from its built layout; the first Dock, reached through
    // SetLengthRatio(0) below, turns them on again.
    for (const Ref<Collider>& collider : _chaincolliders) {
        collider->SetEnabled(false);
    }
    _spline->SetJointIteration(ChainIterateBack);
    // Fetched before SetLengthRatio(0), because Dock leaves the head where it is while _endJoint
    // is null.
    _endJoint = _endRigid->GetComponent<Joint>();
    SetLengthRatio(0);
    _spline->SetHomePosition(*_homePosition);
    _mode = 0;
    // Called directly, since SetMode(0) does nothing when the mode is 0 already and the gravity
    // and iteration settings would not be applied.
    OnModeChanged();
}

// The exchange stores the new mode and yields the old one, so a repeated request neither sends a
// message nor clears _skipped. On the other copies the condition ends at isLocal() and _mode keeps
// what RecvMode gave it.
void GadgetChainLauncher::SetMode(int mode) {
    if (isLocal() && std::exchange(_mode, mode) != mode) {
        OnModeChanged();
    }
}

void GadgetChainLauncher::OnModeChanged() {
    _skipped = 0;
    // RecvMode ends up here too; the isLocal() test keeps a receiving copy from sending the
    // message back.
    if (isOnline() && isLocal()) {
        Log::Info("SendMode:{0}:{1:F2}", _mode, _chainRatio);
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteByte(_mode < 0 ? kReelingByte : static_cast<uint8_t>(_mode));
        writer.WriteFloat(_chainRatio);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    const bool firing = _mode == 1;
    // Only paying out runs with 5 iterations and a weightless head, so that gravity does not bend
    // the flight that PayOut drives forward. Resting and reeling both go back to 15 and let the
    // head hang.
    _spline->SetJointIteration(firing ? ChainIterateForward : ChainIterateBack);
    if (firing) {
        _endRigid->transform().SetLocalRotation(Quaternion::identity);
    }
    _endRigid->SetUseGravity(!firing);
}

void GadgetChainLauncher::RecvMode(MessageReader& reader) {
    const int mode = reader.ReadByte();
    // Read in the order OnModeChanged writes: byte, then ratio. The clamp keeps the ratio in the
    // range that the comparisons with exactly 0 and 1 rely on.
    const float ratio = Clamp01(reader.ReadBoundedFloat());
    // An unknown byte drops the whole message before any state has changed.
    if (mode != 0 && mode != 1 && mode != kReelingByte) {
        return;
    }
    Log::Info("RecvMode:{0}:{1:F2}", mode, ratio);
    // Assigned directly, as SetMode refuses on a copy that does not own the gadget.
    _mode = mode == kReelingByte ? -1 : mode;
    OnModeChanged();
    // A shot arrives as mode 1 with ratio 0, so this call docks the head. Dock's SetMode(0) is
    // refused here, the mode stays 1, and PayOut starts from the docked pose at the next step.
    SetLengthRatio(ratio);
}

void GadgetChainLauncher::SetLengthRatio(float ratio) {
    _chainRatio = ratio;
    _spline->SetLength(ratio, *_rootRigid, *_homePosition);
    // The exact comparison works because ReelIn clamps: a step from 0.004 down by 0.01 gives 0,
    // not -0.006.
    if (ratio == 0) {
        Dock();
    }
}

/// The head settles back on the muzzle. The first time, which is at start, also wakes the chain's colliders.
void GadgetChainLauncher::Dock() {
    SetMode(0);
    if (IsNonZero(_endDefaultPosition) && _endJoint) {
        const Ref<RigidBody> body = _endJoint->connectedBody();
        // The joint is detached while the head is moved, so that it does not pull against the
        // jump, and the connected anchor is then worked out for the new pose.
        _endJoint->SetConnectedBody(nullptr);
        _endRigid->transform().SetLocalPosition(_endDefaultPosition);
        _endRigid->transform().SetLocalRotation(Quaternion::identity);
        if (_lockRotation) {
            // PayOut sets this free again on the first step of the next shot.
            _endJoint->Edit().SetAngularMotion(AxisMotion::Limited);
        }
        _endJoint->SetConnectedBody(body);
        RecalcConnectedAnchor(*_endJoint);
    }
    if (!std::exchange(_firstReload, true)) {
        for (const Ref<Collider>& collider : _chaincolliders) {
            collider->SetEnabled(true);
        }
    }
}

void GadgetChainLauncher::JointDestroy() {
    if (_chainHook) {
        _chainHook->JointDestroy();
    }
}

// A chain 8 long that is half out adds 4 to the base's reach.
float GadgetChainLauncher::Range() const { return GadgetSwingImpact::Range() + _spline->chainLength() * _chainRatio; }

// The inverse of GetRigidbody: 0 is the main body and 1 the head. A null body gives -1 even if the
// main body is null as well.
int GadgetChainLauncher::GetRigidbodyIndex(Ref<RigidBody> body) const {
    if (body && body == mainRigidbody()) {
        return 0;
    }
    return body && body == _endRigid ? 1 : -1;
}

Ref<RigidBody> GadgetChainLauncher::GetRigidbody(int index) const {
    switch (index) {
        case 0:
            return mainRigidbody();
        case 1:
            return _endRigid;
        default:
            return nullptr;
    }
}

void GadgetChainLauncher::SetRight(int right, bool reverse) {
    GadgetSwingImpact::SetRight(right, reverse);
    // The reverse flag swaps the sides: right 1 gives 1, but right 1 with reverse gives 0, and
    // right 0 with reverse gives 1.
    _spline->SetRight(right != static_cast<int>(reverse) ? 1 : 0);
}

void GadgetChainLauncher::OnTeamChange(eTEAM_ID team) {
    GadgetSwingImpact::OnTeamChange(team);
    if (_chainHook) {
        _chainHook->SetTeam(team);
    }
}

void GadgetChainLauncher::CreateJoint() {
    GadgetSwingImpact::CreateJoint();
    if (_setBodyLayer) {
        _endRigid->object().SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0Center : Layer::kP1Center);
    }
    // Set after the base call, so that the head stays the attacking body whatever the base has
    // chosen.
    _attackRigidBody = _endRigid;
}

void GadgetChainLauncher::SetMassRatio(float ratio) {
    constexpr float kLinkShare = 0.5f;
    if (ratio != _prevMassRatio) {
        // Kept without the wall weight, so that OnStep can switch between the two. With a real
        // mass of 10 and a ratio of 1, the head gets 10 and the chain 5, or 250 while the head
        // hangs on a wall.
        _chainMassChace = realMass() * ratio * kLinkShare;
        _spline->SetChainMass(_heavyMode ? _chainMassChace * kWallLinkWeight : _chainMassChace);
        _endRigid->SetMass(realMass() * ratio);
    }
    GadgetSwingImpact::SetMassRatio(ratio);
}

void GadgetChainLauncher::RelayedCollisionEnter(const Collision& collision) {
    // While the hook holds something, the head rests against it, and that contact is not passed on
    // as a blow. OnContactStay keeps the same rule.
    if (!_chainHook || !_chainHook->isHooked()) {
        GadgetSwingImpact::RelayedCollisionEnter(collision);
    }
}

void GadgetChainLauncher::OnContactStay(const Collision& collision) {
    if (!_chainHook || !_chainHook->isHooked()) {
        HandleCollision(collision, true);
    }
}

bool GadgetChainLauncher::OnPurge(bool throwing) {
    if (_chainHook) {
        // Withdrawn before the base takes the gadget off, so whatever is held is let go first.
        // OnStep grants it again only while the gadget is equipped.
        _chainHook->SetCanHook(false);
    }
    GadgetSwingImpact::OnPurge(throwing);
    return true;
}

Ref<SceneObject> GadgetChainLauncher::CollisionContactCluster(Ref<SceneObject> /*part*/) const { return &object(); }

void GadgetChainLauncher::OnGetParent(Ref<RigidBody> body) {
    GadgetSwingImpact::OnGetParent(body);
    _voskAi = parentArm() ? parentArm()->GetComponentInParent<VoskAi>() : nullptr;
}

eGadgetTriggerType GadgetChainLauncher::GetTriggerType(int right) const {
    return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
}

void GadgetChainLauncher::TriggerAction() {
    tapModule.TriggerAction();
    // Fully out, the press itself starts the reeling; a docked head is fired by the release
    // instead.
    if (_firstReload && _chainRatio == 1) {
        SetMode(-1);
    }
}

bool GadgetChainLauncher::TriggerStayAction() {
    // OnStep takes one off at its end, so one call covers two steps: the first runs with 2, the
    // second with 1. A single step without a call therefore does not interrupt reeling.
    _stay = 2;
    if (_chainRatio == 1) {
        SetMode(-1);
    }
    return false;
}

void GadgetChainLauncher::TriggerReleaseAction() {
    // The tap module is asked first, so it hears of every release, even when the chain is not
    // docked and nothing can be fired.
    if (tapModule.TriggerReleaseAction() && _firstReload && _chainRatio == 0 && isLocal()) {
        SetMode(1);
        if (_audioSource && _launchSound) {
            _audioSource->PlayOneShot(_launchSound);
        }
    }
}

void GadgetChainLauncher::OnStep() {
    GadgetSwingImpact::OnStep();
    if (isEquiped()) {
        // A head that is nearly home may not hook. As withdrawing the permission also lets go, a
        // rival being reeled in is released once no more than two joints remain.
        const bool canHook =
            _chainRatio > 0 && _firstReload && (_mode != -1 || _spline->activeJointCountReloading() > 2);
        if (_chainHook) {
            _chainHook->SetCanHook(canHook);
        }
        const bool hangsOnWall = _chainHook && _chainHook->hookOnGround();
        // No swing while the head is being shot, nor while the chain is reeled in towards a wall,
        // where the push would work against the pull.
        if (const Ref<PhysicsRotationSyncerArm> arm = parentArm();
            arm && arm->isPunching() && _mode != 1 && !(_mode == -1 && hangsOnWall)) {
            Swing(*arm);
        }
        // A chain stretched far past its length has been caught on something; it lets go before it tears.
        const bool hooked = _chainHook && _chainHook->isHooked();
        // With a length of 4 and a default length of 10, the hook lets go beyond 9.
        if (isLocal() && hooked && _spline->realLength() > _spline->length() + _spline->defaultLength() / 2) {
            JointDestroy();
        }
    }

    // Letting go of the trigger halts the reeling but leaves the mode at -1, so the chain hangs at
    // its present length until the next hold. With one active joint or none left, it comes home
    // without the trigger.
    if (_mode == 1) {
        PayOut();
    } else if (_mode == -1 && (_stay > 0 || _spline->activeJointCount() <= 1)) {
        ReelIn();
    }
    _stay = std::max(0, _stay - 1);

    const bool onWall = _chainHook && _chainHook->hookOnGround();
    // The mass is set only when the wall state changes. Until SetMassRatio has stored a mass,
    // _heavyMode is left alone too, so the change is still picked up later.
    if (_chainMassChace > 0 && onWall != _heavyMode) {
        _heavyMode = onWall;
        _spline->SetChainMass(_chainMassChace * (onWall ? kWallLinkWeight : 1));
    }
}

/// The head follows the arm's swing across the chain, or whirls round a creature that twists.
void GadgetChainLauncher::Swing(const PhysicsRotationSyncerArm& arm) {
    constexpr float kTaut = 0.9f;
    const bool hooked = _chainHook && _chainHook->isHooked();
    const Vector3 target = hooked ? _chainHook->hookPoint() : _endRigid->worldCenterOfMass();
    Vector3 direction = (target - _rootRigid->position()).normalized();
    if (_input && _input->armRotY() > 0) {
        // A slack chain is first pushed straight outward until it is taut. Then the push turns a
        // quarter about the ground normal, to the side the holder is spinning towards.
        if (_spline->straitRatio() > kTaut && arm.crearureBody()) {
            const CreatureBody& holder = *arm.crearureBody();
            const float quarterTurn = holder.mainRigidbody()->angularVelocity().y > 0 ? 90 : -90;
            direction = Quaternion::AngleAxis(quarterTurn, holder.legController()->groundNormal()) * direction;
        }
    } else {
        // The two cross products leave the part of the arm's velocity that is square to the chain.
        // With the chain along (0, 0, 1) and a velocity of (3, 0, 4), the push goes along (1, 0,
        // 0).
        const Vector3 across = -Cross(arm.lastBody()->velocity(), direction).normalized();
        direction = Cross(across, direction).normalized();
    }
    _endRigid->AddForce(direction * _swingAccel, Push::Acceleration);
}

void GadgetChainLauncher::PayOut() {
    constexpr float kCarriedUntil = 0.5f;  ///< of the length: a punch throws the head on until then
    constexpr float kArmCarry = 10;
    if (!_firstReload) {
        return;
    }
    // True only on the first step of a shot; it undoes the limit that Dock put on the joint.
    if (_chainRatio == 0 && _endJoint) {
        _endJoint->Edit().autoConnectedAnchor = false;
        if (_lockRotation) {
            _endJoint->Edit().SetAngularMotion(AxisMotion::Free);
        }
    }
    // At the default speed of 0.5 the chain is out after two seconds. The clamp ends on exactly 1,
    // which the trigger methods compare with.
    _chainRatio = Clamp01(_chainRatio + _chainSpeed * Time::kStepSeconds);
    _spline->SetLength(_chainRatio, *_rootRigid, *_homePosition);
    if (_chainRatio == 1) {
        // Refused on the other copies, which come back to this branch each step until the owner's
        // message sets the mode.
        SetMode(0);
        _spline->LockRotate(false);
        return;
    }
    _spline->LockRotate(true);
    _endRigid->AddForce(transform().forward() * _accel, Push::Acceleration);
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm();
        arm && arm->isPunching() && _chainRatio < kCarriedUntil) {
        _endRigid->AddForce(arm->lastBody()->velocity() * kArmCarry, Push::Acceleration);
    }
}

void GadgetChainLauncher::ReelIn() {
    constexpr float kSlack = 0.3f;
    constexpr int kMostSkipped = 30;
    // Played anew whenever the source falls silent, which makes the sound last as long as the
    // reeling.
    if (_audioSource && _launchSound && !_audioSource->isPlaying()) {
        _audioSource->PlayOneShot(_launchSound);
    }
    // A chain stretched this far is blocked: the ratio stays put, and the 31st such step in a row
    // lets go. The slack of 0.3 is below the half that OnStep allows, so reeling pauses before the
    // hook is forced off.
    if (_endRigid && _spline->realLength() >= _spline->length() + kSlack * _spline->defaultLength()) {
        _spline->SetLength(_chainRatio, *_rootRigid, *_homePosition);
        if (++_skipped > kMostSkipped) {
            JointDestroy();
            _skipped = 0;
        }
        return;
    }
    _skipped = 0;
    // Goes through SetLengthRatio, unlike PayOut, because reaching 0 has to dock the head and end
    // the mode.
    SetLengthRatio(Clamp01(_chainRatio - _chainSpeedBack * Time::kStepSeconds));
}

/// The computer fires at a rival between half and the whole chain's length away, and reels in whatever it has hooked
/// or whatever comes too close.
bool GadgetChainLauncher::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    // Returning true means that trigger has been decided here; on false it is left untouched.
    if (!ai->HasStateFlag(AI_STATE_FLAGS::FIRST_GROUND)) {
        trigger = false;
        return true;
    }
    if (_chainHook && _chainHook->isHooked()) {
        trigger = true;
        return true;
    }
    const Ref<CreatureBody> target = ai->currentTarget().targetBody;
    if (!target) {
        if (_mode == -1) {
            trigger = true;
        }
        return _mode == -1;
    }
    const Vector3 offset = target->mainRigidbody()->position() - _rootRigid->position();
    // Level distance to the rival's edge rather than its centre. With a chain of 10, a rival 8
    // away with a radius of 1 counts as 7, which lies between 5 and 10 and draws a shot.
    const float m = Vector3{offset.x, 0, offset.z}.magnitude() - target->bodyRadius();
    const float full = _spline->chainLength();
    if (_mode == 0 && _chainRatio == 0 && full / 2 < m && m < full) {
        trigger = _tapAi.GetAiTrigger(_chainHook || !ai->IsEnemyInAttackRange(Right()));
        return true;
    }
    if (_mode == 0 && _chainRatio == 1 && m < full / 2) {
        trigger = true;
        return true;
    }
    if (_mode == -1) {
        // Holds on while the rival is too close or beyond the chain still out; in between it
        // releases, and the chain stays out to be swung.
        trigger = m < full / 2 || m > _spline->length();
        return true;
    }
    return false;
}

bool GadgetChainLauncher::OnSerialize(MessageWriter& writer) {
    // Written ahead of the base's data; OnDeserialize has to read in the same order.
    writer.WriteVector3(_endRigid->worldCenterOfMass());
    return GadgetSwingImpact::OnSerialize(writer);
}

void GadgetChainLauncher::OnDeserialize(MessageReader& reader) {
    const Vector3 head = reader.ReadBoundedVector3();
    GadgetSwingImpact::OnDeserialize(reader);
    _ballSyncer.RecordPosition({.position = head});
}

void GadgetChainLauncher::FixedUpdateOnNetwork() {
    constexpr float kLeastSyncedRatio = 0.1f;
    // A head this close to home is left to the chain rather than drawn to the recorded position.
    if (_chainRatio > kLeastSyncedRatio) {
        _ballSyncer.Sync(*_endRigid);
    }
    GadgetSwingImpact::FixedUpdateOnNetwork();
}

}  // namespace zentrox
