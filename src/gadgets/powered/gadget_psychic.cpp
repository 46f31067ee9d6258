/*
 * Runs a beam that lasts as long as the trigger is held, and holds one enemy creature in it.
 * TriggerStayAction() refills a small step counter, which OnStep() counts down while
 * tractorEnable() is true; at 0 the hold, the loop sound and the effect stop. OnTriggerBegin()
 * picks the captive, OnStep() pulls it and spends energy on it, and TractorStop() lets it go.
 * Length and radius are stored in the collider, and SetLength() and SetRadius() keep the visible
 * parts in line with it.
 */
#include "gadgets/powered/gadget_psychic.h"

#include "battle/effects/particle_controller.h"
#include "battle/stage/water.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/effects/particle_emitter.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "gadgets/guns/bullet.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetPsychic);

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kRadiusSpeed = 5;  ///< a second, both ways

}  // namespace

void GadgetPsychic::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_defaultLength", _defaultLength);
    fields.Add("_maxLength", _maxLength);
    fields.Add("_maxRadius", _maxRadius);
    fields.Add("_invokedRadius", _invokedRadius);
    fields.Add("_tornade", _tornade);
    fields.Add("_tornadeEffect", _tornadeEffect);
    fields.Add("_gatherEffect", _gatherEffect);
    fields.Add("_tractorEffect", _tractorEffect);
    fields.Add("_collider", _collider);
    fields.Add("_tornadeRange", _tornadeRange);
    fields.Add("_root", _root);
    fields.Add("_loop", _loop);
    fields.Add("_hit", _hit);
    fields.Add("_scaleSpeed", _scaleSpeed);
    fields.Add("_waterRadius", _waterRadius);
    fields.Add("_consume", _consume);
}

void GadgetPsychic::OnCreate() {
    Gadget::OnCreate();
    _consume.Setup(this);
    if (_loop) {
        _loopAudio.emplace(_loop, this);
        _loopAudio->SetVolume(0);
    }
    if (_hit) {
        _hitAudio.emplace(_hit, this);
    }
    // Starting from the present rotation keeps the root from swinging in from a default one during
    // the first steps.
    _rot = rotation();
    SetLength(_defaultLength);
    SetRadius(1);
}

void GadgetPsychic::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    _voskAi = body ? body->GetComponentInParent<VoskAi>() : nullptr;
}

float GadgetPsychic::length() const { return _collider ? _collider->height() : _defaultLength; }

void GadgetPsychic::SetLength(float length) {
    if (!_collider) {
        return;
    }
    _collider->SetHeight(length);
    // The centre moves with the length so that the near end stays at the gadget and only the far
    // end travels: length 6 puts the centre at z 3.
    _collider->SetCenter({0, 0, length / 2});
    const float r = radius();
    if (_tornade) {
        // The visible funnel is stretched but never squeezed below its modelled length: with a
        // default of 3, length 6 gives a z scale of 2, and length 1 still gives 1.
        _tornade->SetLocalScale({r, r, std::max(1.0f, length / _defaultLength)});
    }
    if (_tornadeRange) {
        _tornadeRange->SetLocalScale({2 * r, 2 * r, length});
    }
}

float GadgetPsychic::radius() const { return _collider ? _collider->radius() : 1; }

void GadgetPsychic::SetRadius(float radius) {
    if (!_collider) {
        return;
    }
    _collider->SetRadius(radius);
    if (_tornade) {
        const Vector3 scale = _tornade->localScale();
        // The z scale belongs to SetLength() and is passed through unchanged.
        _tornade->SetLocalScale({radius, radius, scale.z});
    }
    if (_tornadeRange) {
        _tornadeRange->SetLocalScale({2 * radius, 2 * radius, length()});
    }
}

bool GadgetPsychic::TriggerStayAction() {
    constexpr int kRunSteps = 2;
    // A running beam is only kept alive, whatever its energy; a fresh start needs energy() of at
    // least 1. So a beam that ran dry cannot flicker back on with the first bit of charge.
    if (tractorEnable()) {
        _triggerCount = kRunSteps;
    } else if (energy() >= 1) {
        _triggerCount = kRunSteps;
        if (_loopAudio) {
            // OnCreate() left the loop at volume 0, so it would play unheard without this.
            _loopAudio->SetVolume(1);
            _loopAudio->Play();
        }
        if (_tornadeEffect) {
            _tornadeEffect->Play();
        }
    }
    return false;
}

void GadgetPsychic::OnTriggerBegin(Collider& other) {
    // A loose wand has neither a side nor a computer's target to send an orb back at.
    if (const Ref<BulletFloater> orb = other.GetComponentInParent<BulletFloater>()) {
        const eTEAM_ID team = teamId();
        const Ref<CreatureBody> target = _voskAi ? _voskAi->targetBody() : nullptr;
        if (isEquiped() && target && (team == eTEAM_ID::P0 || team == eTEAM_ID::P1)) {
            orb->Attack(orb->transform().position() - _voskAi->targetCenterPosition(), team);
        }
        // An orb ends here whether or not it was sent back, so it reaches neither the trap nor the
        // base class.
        return;
    }
    if (!isEquiped() || _trapedTarget || !tractorEnable()) {
        Gadget::OnTriggerBegin(other);
        return;
    }
    const Ref<CreatureBody> creature = other.GetComponentInParent<CreatureBody>();
    if (!creature || creature->teamId() == teamId()) {
        return;
    }
    if (_tractorEffect) {
        if (const Ref<DamageFX> marks = creature->GetComponentInChildren<DamageFX>(); marks && marks->renderer()) {
            _tractorEffect->SetMeshShapeOrSkin(marks->renderer());
        }
        _tractorEffect->Play();
    }
    if (_gatherEffect) {
        _gatherEffect->Play();
    }
    // A creature can have several colliders, so the one that sprang the trap is remembered; only
    // its exit frees the captive in OnTriggerEnd().
    _trapCollider = &other;
    _trapedTarget = creature;
    if (_hitAudio) {
        _hitAudio->SetVolume(1);
        _hitAudio->Play();
    }
}

void GadgetPsychic::OnTriggerEnd(Collider& other) {
    if (isEquiped() && _trapedTarget) {
        if (_trapCollider.get() == &other) {
            TractorStop();
        }
        return;
    }
    Gadget::OnTriggerEnd(other);
}

void GadgetPsychic::TractorStop() {
    // This test must precede the clearing below. It also lets the method be called with no
    // captive, as OnStep() does at the end of a beam that caught nothing.
    if (_trapedTarget && _hitAudio) {
        _hitAudio->Fadeout(kFadeSeconds);
    }
    _trapedTarget = nullptr;
    _trapCollider = nullptr;
    if (_tractorEffect) {
        _tractorEffect->Stop();
    }
    if (_gatherEffect) {
        _gatherEffect->Stop();
    }
}

void GadgetPsychic::TurnRoot() {
    constexpr float kLag = 0.5f;
    // The root trails the gadget by closing a small share of the remaining angle each step: with
    // steps of 0.02 s that is 1 percent, or about 40 percent of a turn after one second.
    _rot = Slerp(_rot, rotation(), kLag * Time::kStepSeconds);
    if (_root) {
        _root->SetRotation(_rot);
    }
}

void GadgetPsychic::OnStep() {
    constexpr float kPull = 20;
    const float step = Time::kStepSeconds;
    const bool pulling = isEquiped() && _trapedTarget && !_consume.isEnergyEmpty() && tractorEnable();
    if (pulling) {
        const float range = _voskAi ? _voskAi->fightingRange() : 0;
        const Ref<RigidBody> body = _trapedTarget->mainRigidbody();
        if (body) {
            // The captive is drawn to a point half the fighting range ahead, 5 units for a range
            // of 10. Without a computer the range is 0 and the goal is the gadget itself.
            const Vector3 goal = position() + transform().forward() * (range / 2);
            // The pull grows with the distance, 3 units off giving an acceleration of 60, and
            // being an acceleration it does not depend on the captive's mass.
            body->AddForce((goal - body->worldCenterOfMass()) * kPull, Push::Acceleration);
        }
        SetRadius(std::min(_maxRadius, radius() + kRadiusSpeed * step));
        _consume.Consume(1);
        if (_consume.isEnergyEmpty()) {
            // Leaves a single count, which the decrement further down uses up in this same step,
            // so the beam shuts off as soon as the energy is gone.
            _triggerCount = 1;
        }
    } else {
        const float least = tractorEnable() ? _invokedRadius : 1;
        // The radius shrinks gradually but rises to the floor at once: with radius 1 and
        // _invokedRadius 2, the first step of a beam sets 2.
        SetRadius(std::max(least, radius() - kRadiusSpeed * step));
    }

    _consume.Step();

    if (!tractorEnable()) {
        TurnRoot();
        SetLength(Clamp(length() - _scaleSpeed * step, 1.0f, _maxLength));
    } else {
        if (const Ref<WaterInputDrawer> water = WaterInputDrawer::InstanceIfExist()) {
            water->putPoint(transform().position(), 1, _waterRadius);
        }
        // Each held call sets the counter to 2, so one step without a call leaves 1 and the beam
        // survives; a second one brings 0 and ends it.
        --_triggerCount;
        SetLength(Clamp(length() + _scaleSpeed * step, 1.0f, _maxLength));
        TurnRoot();
        if (_triggerCount == 0) {
            TractorStop();
            if (_loopAudio) {
                _loopAudio->Fadeout(kFadeSeconds);
            }
            if (_tornadeEffect) {
                _tornadeEffect->Stop();
            }
        }
    }

    Gadget::OnStep();
}

void GadgetPsychic::OnLateFrame() {
    if (isEquiped() && _trapedTarget && _hitAudio) {
        _hitAudio->SetPosition(_trapedTarget->centerPos());
    }
}

bool GadgetPsychic::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    constexpr float kLeastStamina = 0.2f;
    constexpr float kSight = 50;
    const Ref<PhysicsRotationSyncerArm> arm = parentArm();
    if (!arm || arm->stamina() <= kLeastStamina) {
        return false;
    }
    // A captive counts as seen without a ray, so the computer keeps holding the trigger even when
    // the creature is off the line of aim.
    bool seen = static_cast<bool>(_trapedTarget);
    if (!seen) {
        const RayHit hit =
            Physics::Raycast(position(), transform().forward(), kSight, LayerGameUtil::GetAttackLayerMask(teamId()));
        seen = hit.collider && LayerUtil::IsBody(hit.collider->object().layer());
    }
    if (seen) {
        trigger = true;
    }
    return seen;
}

bool GadgetPsychic::ModifyAiArmVelocity(Vector3& input, int /*right*/, Vector3 /*currentPositionRatio*/,
                                        eARMSTATE /*armState*/) {
    // The arm is kept still during a hold, because the pull's goal moves with the gadget.
    if (_trapedTarget) {
        input = Vector3::zero;
        return true;
    }
    if (!_voskAi) {
        return true;
    }
    const Quaternion look = Quaternion::Look(transform().forward(), _voskAi->transform().up());
    Vector3 toward = look.inverse() * (_voskAi->targetGroundPosition() - position());
    // Only the sideways offset steers, while z is a constant push forward: an offset of (3, 4, 10)
    // in this frame becomes the input (0.6, 0.8, 1).
    toward.z = 0;
    toward = toward.normalized();
    input = {toward.x, toward.y, 1};
    return true;
}

}  // namespace zentrox
