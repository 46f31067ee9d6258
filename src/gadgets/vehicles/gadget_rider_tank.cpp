/*
 * Runs a tank in two phases, parted by the one-way flag `_broken`. While the turret's joint
 * stands, OnStep bypasses the base class's step: the owning copy crawls and steers home, and both
 * owner and remote copies level themselves and cap their speed. A punch, an equip or a missing
 * joint leads to BreakReal, which frees the turret; from then on OnStep hands over to GadgetRider.
 * The owner announces a punched break by message, and the other copies follow it or notice the
 * missing joint themselves.
 */
#include "gadgets/vehicles/gadget_rider_tank.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/stage/center_of_stage.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "gadgets/gadget_messages.h"
#include "gadgets/guns/gadget_turret.h"

namespace zentrox {
namespace {

constexpr float kSelfDrive = 0.3f;   ///< of its drive, that it crawls at by itself
constexpr float kLevelling = 0.1f;   ///< of the levelling error, a step
constexpr float kHoming = 0.01f;     ///< of the heading error, a step
constexpr float kTurretToss = 5;     ///< speed at which a knocked-off turret jumps up
constexpr float kRumbleSeconds = 3;  ///< of battle before the engine is heard
constexpr int kEngineSteps = 2;      ///< that the engine runs on after a drive
constexpr float kDashForce = 1.5f;

}  // namespace

REGISTER_COMPONENT(GadgetRiderTank);

void GadgetRiderTank::ListFields(FieldList& fields) {
    GadgetRider::ListFields(fields);
    fields.Add("_swimRadius", _swimRadius);
    fields.Add("_turretJoint", _turretJoint);
    fields.Add("_brokeEffect", _brokeEffect);
    fields.Add("_brokeSound", _brokeSound);
    fields.Add("_trackRenderers", _trackRenderers);
    fields.Add("_runAudio", _runAudio);
    fields.Add("maxSpeed", maxSpeed);
    fields.Add("_coliBody", _coliBody);
    fields.Add("_coliTurret", _coliTurret);
}

void GadgetRiderTank::OnStart() {
    GadgetRider::OnStart();
    if (_turretJoint) {
        _connectedBody = _turretJoint->connectedBody();
        _turret = _connectedBody ? _connectedBody->GetComponent<GadgetTurret>() : nullptr;
        if (_turret) {
            _turret->SetTankMode(true);
        }
    }
    if (!_trackRenderers.empty() && _trackRenderers.front()) {
        // One clone is shared by the tracks, so a single offset set in OnFrame scrolls them
        // together without moving the texture of whatever else uses the original material.
        _trackMaterial = _trackRenderers.front()->sharedMaterial()->Clone();
        for (const Ref<Renderer>& track : _trackRenderers) {
            if (track) {
                track->SetSharedMaterial(_trackMaterial);
            }
        }
    }
    RegisterMessageHandler(&GadgetRiderTank::RecvBreak, GadgetMsgIds::MSG_BREAK, eSender::Owner);
}

bool GadgetRiderTank::CanEquip(Ref<AttackSensorScissor> claw) const {
    return !_turretJoint && GadgetRider::CanEquip(claw);
}

// A tank that is handed to a creature at the start of a round comes without its turret.
void GadgetRiderTank::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    // Comes before the base class takes hold, so the vehicle is already broken once it is
    // equipped. On a later equip `_broken` is set and this does nothing.
    BreakReal();
    GadgetRider::Equip(parent, team, lerp, handType);
}

void GadgetRiderTank::GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const {
    if (_broken) {
        GadgetRider::GetSyncAxis(position, rotation);
        return;
    }
    // Height and tilt are left out in this phase. OnStep runs Controll on owner and remote copies
    // alike, so each copy levels itself.
    position = eAxisFlag::ZX;
    rotation = eAxisFlag::Y;
}

void GadgetRiderTank::FixedUpdateOnPurged() {
    if (isThrowing()) {
        GadgetRider::FixedUpdateOnPurged();
    } else {
        SetState(eSTATE::Idle);
    }
}

Ref<CreatureBody> GadgetRiderTank::HandleContactBegin(const Collision& collision) {
    // Only the owner judges the blow, and only an arm in the middle of a punch counts. A resting
    // arm or an object without a team goes straight on to the base class.
    if (isLocal() && !_broken && collision.otherObject &&
        LayerUtil::GetTeam(collision.otherObject->layer()) != eTEAM_ID::UNDEF) {
        if (const Ref<PhysicsRotationSyncerArm> arm =
                collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
            arm && arm->PunchingAttack) {
            Break();
        }
    }
    return GadgetRider::HandleContactBegin(collision);
}

void GadgetRiderTank::Break() {
    if (!isLocal() || _broken) {
        return;
    }
    // Remote copies take this message in RecvBreak, which calls BreakReal directly and so sends
    // nothing further.
    if (isOnline()) {
        Log::Info("SendBreak:{0}", name());
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MSG_BREAK);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    BreakReal();
}

void GadgetRiderTank::RecvBreak(MessageReader& /*reader*/) {
    Log::Info("RecvBreak:{0}", name());
    BreakReal();
}

void GadgetRiderTank::BreakReal() {
    if (_broken) {
        return;
    }
    // Set before the rest, so that a later call returns at once. A remote copy that has already
    // broken itself can then receive the message without tossing the turret or playing the effects
    // twice.
    _broken = true;
    // The joint goes before the toss, so that the push lifts the turret alone and does not tug at
    // the hull.
    DestroyNow(_turretJoint);
    _turretJoint = nullptr;
    if (_connectedBody) {
        _connectedBody->AddForce(transform().up() * kTurretToss, Push::VelocityChange);
        // Hull and turret are two loose bodies now, so contact between them is switched back on.
        if (_coliBody && _coliTurret) {
            _coliBody->Ignore(*_coliTurret, false);
        }
    }
    if (_turret) {
        _turret->SetTankMode(false);
    }
    if (_brokeEffect) {
        _brokeEffect->Play();
    }
    if (_brokeSound) {
        EffectsManager::SoundEffect(_brokeSound, position());
    }
}

void GadgetRiderTank::OnStep() {
    // Both the joint and the turret's body must be there. A tank set up without a joint therefore
    // breaks on its first step.
    if (_turretJoint && _connectedBody) {
        _connectedBody->SetKinematic(false);
    } else if (!_broken) {
        // Its turret is gone, by whatever means.
        if (isLocal()) {
            Break();
        } else {
            BreakReal();
        }
    }
    const Ref<RigidBody> body = mainRigidbody();
    if (body) {
        body->SetKinematic(false);
    }
    if (_runAudio && BattleManager::isExists() && BattleManager::Instance()->battleTime() > kRumbleSeconds) {
        // A drive sets `_engine` to 2. The next two checks here find 2 and 1 and keep the sound
        // on; the third finds 0 and silences a broken tank, unless a new drive has set the count
        // again. With its turret the tank is heard regardless of the count.
        _runAudio->SetEnabled(!_broken || _engine > 0);
    }
    if (_engine > 0) {
        --_engine;
    }
    if (_broken) {
        GadgetRider::OnStep();
        return;
    }
    if (!body) {
        return;
    }
    if (isLocal()) {
        // The count drops by one with each push, so the crawl dies out unless something renews
        // `_stayCount`.
        if (_stayCount > 0) {
            body->AddLocalForce(_accelForce * kSelfDrive * vertialRatio(), Push::Acceleration);
            --_stayCount;
        }
        Controll();
        SteerHome(*body);
    } else {
        FixedUpdateOnNetwork();
        Controll();
    }
    const Vector3 velocity = body->velocity();
    const Vector3 flat{velocity.x, 0, velocity.z};
    // Only the level part of the velocity is capped, so falling is not slowed. At 30 along x with
    // a limit of 25, `limited` is 25 and the change applied is -5, which lands exactly on the
    // limit in one step.
    if (flat.magnitude() > maxSpeed) {
        const Vector3 limited = flat.normalized() * maxSpeed;
        body->AddForce(Vector3{limited.x - flat.x, 0, limited.z - flat.z}, Push::VelocityChange);
    }
}

void GadgetRiderTank::SteerHome(RigidBody& body) {
    if (!CenterOfStage::isExists()) {
        return;
    }
    Vector3 home = CenterOfStage::Instance()->centerOfStage() - position();
    home.y = 0;
    if (home.magnitude() <= _swimRadius) {
        return;
    }
    const Vector3 error = NormalizedAngles(Quaternion::FromTo(transform().forward(), home).eulerAngles());
    // The spin that the body already has is taken off the heading error, which damps the turn as
    // it builds up.
    const Vector3 torque = (error - body.angularVelocity()) * _controlTorque.y * kHoming;
    // A torque that is not finite would spoil the body's motion for good, so such a step is
    // skipped.
    if (IsFinite(torque)) {
        body.AddTorque(torque, Push::Acceleration);
    }
}

void GadgetRiderTank::Controll() {
    if (!_attackRigidBody) {
        _attackRigidBody = GetComponent<RigidBody>();
    }
    const Ref<RigidBody> body = mainRigidbody();
    if (_broken || !body || body->isKinematic()) {
        return;
    }
    const Vector3 angles = LevellingAngles(transform().up());
    // AddLocalTorque works in the body's own axes, so the error is turned into them first. The y
    // part is then left at zero, which keeps levelling from disturbing the heading that SteerHome
    // sets.
    const Vector3 error = body->rotation().inverse() * ((angles - body->angularVelocity()) * kLevelling);
    const Vector3 torque{error.x * _controlTorque.x, 0, error.z * _controlTorque.z};
    if (IsFinite(torque)) {
        body->AddLocalTorque(torque, Push::Acceleration);
    }
}

float GadgetRiderTank::AddForce(float vertical) {
    const Vector3 desired = desiredLocalDirection();
    if (desired == Vector3::zero || !isOnGround()) {
        return 0;
    }
    _engine = kEngineSteps;
    // Only the sign of z picks the way, and its size does not matter here: z of -0.2 gives the
    // same full reverse as -1. A purely sideways stick has z of 0 and drives forward.
    const Vector3 way = desired.z < 0 ? Vector3::back : Vector3::forward;
    Vector3 force = transform().DirectionToWorld(Scale(way, _accelForce));
    if (isRiderDashing()) {
        force *= kDashForce;
    }
    _mainRigidBody->AddForce(force * vertical, Push::Acceleration);
    return 0;  // the engine, not the arm, pays for the drive
}

void GadgetRiderTank::OnFrame() {
    GadgetRider::OnFrame();
    // With the turret on, the tracks scroll even when the tank stands still. After the break they
    // scroll only while it is ridden.
    if ((_broken && !isEquiped()) || !_trackMaterial) {
        return;
    }
    _ofset += Time::delta();
    _trackMaterial->SetTextureOffset({_ofset, 0});
}

}  // namespace zentrox
