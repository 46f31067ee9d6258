/*
 * Turns a turret and its barrel towards a target, and lets one on a tank fire by itself until it
 * is knocked loose. UpdateTurret() picks the source of the two angles: received messages on other
 * copies, the holder's computer, or the nearest creature in tank mode. SetTurretRot() then puts
 * them on the transforms. The owner's angles leave through OnSerialize() and arrive through
 * OnDeserialize(), which keeps the last two for blending. The tank kind depends on _tankJoint: a
 * frame without it ends tank mode, and Break() removes it. Both _turret and _gun must be set
 * before OnStart().
 */
#include "gadgets/guns/gadget_turret.h"

#include "battle/battle_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/core/math/random.h"
#include "engine/physics/joint.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/battle_gadget_manager.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTurret);
REGISTER_COMPONENT(GadgetTurretTank);

void GadgetTurret::TransfromCache::ListFields(FieldList& fields) {
    fields.Add("_position", _position);
    fields.Add("_rotation", _rotation);
}

void GadgetTurret::ListFields(FieldList& fields) {
    GadgetGun::ListFields(fields);
    fields.Add("_shield", _shield);
    fields.Add("_shieldPositions", _shieldPositions);
    fields.Add("_hitGoround", _hitGoround);
    fields.Add("_turretDirection", _turretDirection);
    fields.Add("_gunDirection", _gunDirection);
    fields.Add("_turret", _turret);
    fields.Add("_gun", _gun);
    fields.Add("isTankMode", _isTankMode);
    fields.Add("_turretAnglesXDelta", _turretAnglesXDelta);
    fields.Add("_turretAnglesZDelta", _turretAnglesZDelta);
}

void GadgetTurret::OnGetParent(Ref<RigidBody> body) {
    _ai = body ? body->GetComponentInParent<VoskAi>() : nullptr;
    GadgetGun::OnGetParent(body);
}

void GadgetTurret::OnStart() {
    GadgetGun::OnStart();
    // The angles at rest supply the axes that aiming leaves alone: x and y for the turret, y and z
    // for the barrel.
    _defautTurretAngles = NormalizedAngles(_turret->localEulerAngles());
    _defautGunAngles = NormalizedAngles(_gun->localEulerAngles());
}

void GadgetTurret::SetRight(int right, bool reverse) {
    // Compared before the base call, which may change Right(). The hand is also the index of the
    // plate's pose, so it must be 0 or 1; at() throws on any other.
    const bool changed = right != Right();
    GadgetGun::SetRight(right, reverse);
    if (changed && _shield) {
        const TransfromCache& pose = _shieldPositions.at(right);
        _shield->SetLocalPose(pose._position, Quaternion::Euler(pose._rotation));
    }
}

void GadgetTurret::UpdateTurret() {
    if (!isLocal() || !BattleManager::isExists()) {
        if (_turretRecved.isReady()) {
            const float ratio = _turretRecved.CalcRatio();
            const int older = _turretRecved.older();
            const int newer = _turretRecved.newer();
            // A ratio above 1 runs on past the newer angle: from 10 to 14, a ratio of 1.5 gives
            // 16.
            _turretAnglesZ = LerpUnclamped(_turretAnglesZRecved[older], _turretAnglesZRecved[newer], ratio);
            _turretAnglesX = LerpUnclamped(_turretAnglesXRecved[older], _turretAnglesXRecved[newer], ratio);
        }
    } else if (_ai) {
        AimTurret(_ai->targetCenterPosition());
    } else if (_isTankMode) {
        if (const Ref<CreatureBody> nearest = BattleManager::Instance()->GetNearestEnemy(transform(), eTEAM_ID::NUM)) {
            AimTurret(nearest->centerPos());
        }
    }
    SetTurretRot();
}

void GadgetTurret::AimTurret(Vector3 target) {
    const Vector3 offset = target - _turret->position();
    const Ref<Transform> turretParent = _turret->parent();
    const Ref<Transform> gunParent = _gun->parent();
    const Vector3 inTurretSpace = turretParent ? turretParent->DirectionToLocal(offset) : offset;
    const Vector3 inGunSpace = gunParent ? gunParent->DirectionToLocal(offset) : offset;
    // With the rest direction at (0, -1, 0), a target along the parent's +x gives a turn of 90
    // degrees. Normalizing keeps the angles signed, which the tilt limits need: -10 read as 350
    // would be held at 5.
    const float turn = Math::NormalizeAngle(Quaternion::FromTo(_turretDirection, inTurretSpace).eulerAngles().z);
    const float tilt = Math::NormalizeAngle(Quaternion::FromTo(_gunDirection, inGunSpace).eulerAngles().x);
    _turretAnglesZ = Math::Smooth(_turretAnglesZ, turn, Time::delta() * _turretAnglesZDelta);
    _turretAnglesX = Math::Smooth(_turretAnglesX, tilt, Time::delta() * _turretAnglesXDelta);
    SetTurretRot();
}

void GadgetTurret::SetTurretRot() {
    _turret->SetLocalRotation(Quaternion::Euler(_defautTurretAngles.x, _defautTurretAngles.y, _turretAnglesZ));
    // The limit is applied here and not to _turretAnglesX, so tiltAngle() and the value sent can
    // lie outside the range.
    _gun->SetLocalRotation(
        Quaternion::Euler(Clamp(_turretAnglesX, kLowestTilt, kHighestTilt), _defautGunAngles.y, _defautGunAngles.z));
}

void GadgetTurret::HitGround(Vector3 point, Vector3 normal) {
    if (!_hitGoround) {
        GadgetGun::HitGround(point, normal);
        return;
    }
    if (const Ref<SceneObject> dust =
            PoolManager::PopInstance(_hitGoround, point, Quaternion::FromTo(Vector3::up, normal))) {
        dust->SetLayer(LayerUtil::GetExplLayer(teamId()));
    }
}

bool GadgetTurret::OnSerialize(MessageWriter& writer) {
    // OnDeserialize() reads in this same order, turn, tilt, then the base's data; change both
    // together.
    writer.WriteFloat(_turretAnglesZ);
    writer.WriteFloat(_turretAnglesX);
    return GadgetGun::OnSerialize(writer);
}

void GadgetTurret::OnDeserialize(MessageReader& reader) {
    const float turn = reader.ReadFloat();
    const float tilt = reader.ReadFloat();
    // The time is recorded first, so that newer() names the slot of this message for both angles.
    _turretRecved.RecordTime(BattleManager::RealTime());
    _turretAnglesZRecved[_turretRecved.newer()] = Math::NormalizeAngle(turn);
    _turretAnglesXRecved[_turretRecved.newer()] = Clamp(tilt, kLowestTilt, kHighestTilt);
    GadgetGun::OnDeserialize(reader);
}

void GadgetTurret::FixedUpdateOnNetwork() {
    if (!_isTankMode) {
        GadgetGun::FixedUpdateOnNetwork();
    }
}

void GadgetTurretTank::ListFields(FieldList& fields) {
    GadgetTurret::ListFields(fields);
    fields.Add("_tankJoint", _tankJoint);
}

void GadgetTurretTank::OnStart() {
    GadgetTurret::OnStart();
    DrawInterval();
}

void GadgetTurretTank::DrawInterval() {
    constexpr float kLeastSeconds = 5;
    // From 5 to 10 seconds: a draw of 0.5 gives 7.5.
    _tankModeInterVal = kLeastSeconds + kLeastSeconds * Random().Value();
}

void GadgetTurretTank::OnFrame() {
    if (!_tankJoint) {
        SetTankMode(false);
    } else if (isTankMode() && isLocal() && BattleManager::isExists()) {
        const float now = BattleManager::Instance()->battleTime();
        if (now > nextShotTime()) {
            DrawInterval();
            _tankModePrevShoot = now;
            PlayFireEffect();
            // Fires along the barrel as the last frame left it, since UpdateTurret() comes after,
            // and does not pass through TriggerGun().
            Shoot(muzzlePos()->forward());
        }
    }
    UpdateTurret();
    GadgetTurret::OnFrame();
}

Ref<CreatureBody> GadgetTurretTank::HandleContactBegin(const Collision& collision) {
    // The owner alone decides, and a turret already loose skips the test. Break() comes before the
    // base's handling, which thus meets a turret that is free of its tank.
    if (isLocal() && isOnTank() && collision.otherObject) {
        if (const Ref<PhysicsRotationSyncerArm> arm =
                collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
            arm && arm->PunchingAttack) {
            Break();
        }
    }
    return GadgetTurret::HandleContactBegin(collision);
}

void GadgetTurretTank::Break() {
    if (_tankJoint) {
        // At once, as the hull lets go of it: a turret taken straight into a claw would be held to its tank through
        // the rest of the frame, wherever the claw is.
        DestroyNow(_tankJoint);
        _tankJoint = nullptr;
        SetTankMode(false);
    }
    if (const Ref<BattleGadgetManager> registry = BattleGadgetManager::Instance()) {
        registry->ResisterStage(this);
    }
}

void GadgetTurretTank::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    // A turret claimed while still on its tank is released first, with tank mode off before the
    // claw takes it.
    Break();
    GadgetTurret::Equip(parent, team, lerp, handType);
}

}  // namespace zentrox
