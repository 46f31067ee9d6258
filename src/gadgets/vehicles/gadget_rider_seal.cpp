/*
 * Runs a seal as a mount with reins. OnStart records the resting pose of the reins and the centre
 * of mass, and later methods work from these records, so it must come before they move anything.
 * In each step Controll rights the seal or lets an overreaching arm tip it, while OnStep passes
 * the rider's input on to _seal as gradually changing speeds. OnLateFrame then hangs the reins
 * between seal and claw. The coat follows the rider's colour through a subscription that OnDestroy
 * ends.
 */
#include "gadgets/vehicles/gadget_rider_seal.h"

#include "battle/battle_manager.h"
#include "creatures/animals/earless_seal_character.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/renderer.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kReinBow = 0.7f;     ///< of the way from the claw to the seal, where taut reins pass
constexpr float kReinSettle = 0.1f;  ///< of the way back to rest that a loose grip goes in a frame
constexpr float kOverreach = 0.5f;   ///< of the arm's squared overreach, from which it tips the seal

}  // namespace

REGISTER_COMPONENT(GadgetRiderSeal);

void GadgetRiderSeal::ListFields(FieldList& fields) {
    GadgetRider::ListFields(fields);
    fields.Add("_colors", _colors);
    fields.Add("_renderes", _renderes);
    fields.Add("_reinHandlePos", _reinHandlePos);
    fields.Add("_reinParentPos", _reinParentPos);
    fields.Add("_reinRootPos", _reinRootPos);
    fields.Add("_reinLine", _reinLine);
    fields.Add("_cry", _cry);
    fields.Add("_audioSource", _audioSource);
    fields.Add("_tiredLength", _tiredLength);
    fields.Add("_seal", _seal);
}

void GadgetRiderSeal::OnStart() {
    GadgetRider::OnStart();
    if (_reinHandlePos) {
        _reinRot = _reinHandlePos->localRotation();
        _reinPos = _reinHandlePos->localPosition();
    }
    if (_reinParentPos) {
        _reinParentPosDefault = _reinParentPos->localPosition();
    }
    if (_reinHandlePos && _reinRootPos) {
        // The floor keeps UpdateReins, which divides by this length, from dividing by 0 when both
        // ends lie on one spot.
        _reinLength = std::max(0.01f, (_reinHandlePos->position() - _reinRootPos->position()).magnitude());
    }
    if (const Ref<RigidBody> body = mainRigidbody()) {
        _defaultCenterOfMass = body->centerOfMass();
    }
    if (_rigeBody && !BattleManager::isExists()) {
        if (const Ref<Collider> collider = _rigeBody->GetComponent<Collider>()) {
            Destroy(collider);
        }
    }
}

void GadgetRiderSeal::OnDestroy() {
    GadgetRider::OnDestroy();
    ForgetRiderColour();
}

// Lets go of the rider's colour event. Equip calls it before subscribing again, so the seal
// listens to one rider at most, and OnDestroy calls it so that the event does not reach a seal
// that is gone.
void GadgetRiderSeal::ForgetRiderColour() {
    if (_parentReplacer) {
        _parentReplacer->onChangeColor.Unsubscribe(this, &GadgetRiderSeal::ColorChange);
    }
    _parentReplacer = nullptr;
}

void GadgetRiderSeal::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    // A seal that is handed over at the start takes its rider's colour; one picked up off the ground keeps its own.
    if (!lerp && _colors.size() > 1 && parent) {
        ForgetRiderColour();
        _parentReplacer = parent->GetComponentInParent<MaterialReplacer>();
        if (_parentReplacer) {
            _parentReplacer->onChangeColor.Subscribe(this, &GadgetRiderSeal::ColorChange);
            ColorChange(_parentReplacer->color());
        }
    }
    GadgetRider::Equip(parent, team, lerp, handType);
}

void GadgetRiderSeal::ColorChange(int colorIndex) {
    if (_colors.empty()) {
        return;
    }
    const int count = static_cast<int>(_colors.size());
    // Wraps an index of either sign into the list: with 4 colours, 5 gives 1, and -1 gives (-1 +
    // 4) % 4 = 3.
    const AssetRef<Material>& coat = _colors[((colorIndex % count) + count) % count];
    for (const Ref<Renderer>& renderer : _renderes) {
        if (renderer) {
            renderer->SetSharedMaterial(coat);
        }
    }
}

bool GadgetRiderSeal::SetAttackTrail(bool active, int index) {
    const bool hasTrails = GadgetRider::SetAttackTrail(active, index);
    // The start of an attack trail doubles as the cue for the seal's own attack.
    if (active && _seal) {
        _seal->Attack();
    }
    return hasTrails;
}

void GadgetRiderSeal::StaminaDamage(float damage) {
    // Written this way round, the test turns away NaN as well as zero and negative damage.
    if (!(damage > 0)) {
        return;
    }
    if (_cry && _audioSource) {
        _audioSource->PlayOneShot(_cry);
    }
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm()) {
        arm->StaminaDamage(arm->isGuarding() ? damage / 2 : damage,
                           {.ignoreendurence = true, .fromOther = true, .ignoreMul = true});
    }
}

// Weighs the enemy's mass against the seal's own: an enemy four times as heavy costs twice as
// much, one of equal mass the plain amount. An own mass of 0 or less returns 0 and so avoids the
// division.
float GadgetRiderSeal::CalcSwordStaminaDamage(const Gadget& enemy) const {
    const float own = attackMass();
    return own > 0 ? BattleParam::SwordStaminaDamage * std::sqrt(std::max(0.0f, enemy.attackMass()) / own) : 0;
}

bool GadgetRiderSeal::ModifyAiForceRatio(Vector3& force) {
    force.z = 1;
    return true;
}

void GadgetRiderSeal::OnStep() {
    GadgetRider::OnStep();
    if (!isEquiped() || !_parent || !_mainRigidBody || !_seal || !_input) {
        return;
    }
    const float step = Time::delta();
    const float forward = _input->forceRatio().z;
    const float turn = _input->torqueRatio().y;
    // The speed moves by at most 1 a second, so a full push from rest takes a second to build up.
    // An input that is not finite is skipped, and the last speed stays.
    if (std::isfinite(forward)) {
        _seal->forwardSpeed = MoveTowards(_seal->forwardSpeed, forward, step);
    }
    if (std::isfinite(turn)) {
        _seal->turnSpeed = MoveTowards(_seal->turnSpeed, turn, step);
    }
}

void GadgetRiderSeal::Controll() {
    if (!_attackRigidBody) {
        _attackRigidBody = GetComponent<RigidBody>();
    }
    const Ref<RigidBody> body = mainRigidbody();
    if (!body || body->isKinematic()) {
        return;
    }
    const Ref<BodyController> posture = _parent ? _parent->bodyController() : nullptr;
    if (posture && !posture->canWalkOnGround()) {
        posture->UpdateBodyStamina(true);
    }
    const Vector3 angles = LevellingAngles(transform().up());

    // Pushed past its reach, the holding arm tips the seal over, as long as riding does not tire it.
    Vector3 torque;
    float overreach = 0;
    const Ref<ArmController> arms = _parent ? _parent->armController() : nullptr;
    if (arms && isEquiped()) {
        const Vector3 cutout = arms->armSettings(std::clamp(Right(), 0, 1)).cutoutRatio;
        const float ox = std::isfinite(cutout.x) ? cutout.x : 0;
        const float oy = std::isfinite(cutout.y) ? cutout.y : 0;
        if ((ox != 0 || oy != 0) && vartStaminaDamage < BattleParam::staminaRecoverPerSec * Time::delta()) {
            // The threshold is on the square, so tipping starts at a ratio of about 0.71. With the
            // default _armControlTorque, 0.8 gives 0.64 * 50 = 32 about z, while 0.6 gives none,
            // though its overreach still cuts the righting below to 40 percent.
            if (ox * ox > kOverreach) {
                torque.z -= ox * ox * Sign(ox) * _armControlTorque.z;
            }
            if (oy * oy > kOverreach) {
                torque.x -= oy * oy * Sign(oy) * _armControlTorque.x;
            }
            overreach = std::sqrt(ox * ox + oy * oy);
        }
    }

    // Without a rider the gain is 1, so a seal left alone rights itself at full strength. Taking
    // off the angular velocity damps the swing, and the y part is left out, as this only keeps the
    // seal upright.
    const float gain = posture ? Clamp01(1 - posture->controlTorqueDamageRatio()) : 1;
    if (gain > 0) {
        const Vector3 error = body->rotation().inverse() * ((angles - body->angularVelocity()) * gain * 0.5f);
        torque.x += (1 - overreach) * error.x * _controlTorque.x;
        torque.z += (1 - overreach) * error.z * _controlTorque.z;
    }
    if (torque != Vector3::zero && IsFinite(torque)) {
        body->AddLocalTorque(torque, Push::Acceleration);
    }

    // Past the most tired, the seal grows no more top-heavy, as its rider's own weight shifts no further.
    const float tired = posture ? std::min(posture->tiredRatio(), BodyControllerJob::kMostTired) : 0;
    // Built from the recorded centre each time, so the shift does not add up, and without a rider
    // the centre returns to where it was.
    const Vector3 center = _defaultCenterOfMass + Vector3{0, tired * _tiredLength, 0};
    if (body->centerOfMass() != center) {
        body->SetCenterOfMass(center);
    }
}

void GadgetRiderSeal::OnLateFrame() {
    GadgetRider::OnLateFrame();
    UpdateReins();
}

void GadgetRiderSeal::UpdateReins() {
    if (!_reinHandlePos || !_reinParentPos || !_reinRootPos) {
        return;
    }
    if (_armParent) {
        // Starts from the resting rotation in each frame, so that the turn toward the claw below
        // does not build up twist over time.
        _reinHandlePos->SetLocalRotation(_reinRot);
        _reinHandlePos->SetPosition(_armParent->position());
        const Vector3 grip = _reinHandlePos->position();
        const Vector3 anchor = _reinRootPos->position();
        const Vector3 along = grip - _reinParentPos->position();
        if (along.sqrMagnitude() > 0) {
            _reinHandlePos->SetRotation(Quaternion::FromTo(_reinHandlePos->up(), along) * _reinHandlePos->rotation());
        }
        const float stretch = (grip - anchor).magnitude();
        if (stretch <= _reinLength) {
            _reinParentPos->SetLocalPosition(_reinParentPosDefault);
        } else {
            const Ref<Transform> middleParent = _reinParentPos->parent();
            const Vector3 rest =
                middleParent ? middleParent->PointToWorld(_reinParentPosDefault) : _reinParentPosDefault;
            // The reins hang slack up to their recorded length and are then drawn in: with length
            // 1, a stretch of 1.5 gives 0.5, which puts the middle halfway between its rest and a
            // point 70 percent of the way from claw to seal. From twice the length on, it stays at
            // that point.
            const float taut = Clamp01((stretch - _reinLength) / _reinLength);
            _reinParentPos->SetPosition(Lerp(rest, Lerp(grip, anchor, kReinBow), taut));
        }
    } else {
        // Goes a tenth of what is left in each frame, so after ten frames about 35 percent of the
        // way remains.
        _reinHandlePos->SetLocalPosition(Lerp(_reinHandlePos->localPosition(), _reinPos, kReinSettle));
        _reinHandlePos->SetLocalRotation(Slerp(_reinHandlePos->localRotation(), _reinRot, kReinSettle));
    }
    if (_reinLine) {
        _reinLine->SetWorldSpace(true);
        _reinLine->points() = {_reinRootPos->position(), _reinParentPos->position(), _reinHandlePos->position()};
    }
}

}  // namespace zentrox
