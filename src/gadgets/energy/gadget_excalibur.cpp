/*
 * Charges a sword in hyper mode, fires a beam from it on a punch and burns what the beam meets.
 * OnStep moves a state from Normal to Charged to Emission and back, with _chargingRatio as the
 * charge on the way up and the beam's remaining life on the way down. SetState changes the state
 * on the local copy alone; the subscriber OnExcaliburState then switches effects and sends the
 * state on. Colours come from the holder's MaterialReplacer through a single subscription, which
 * has to be dropped when the holder changes or the sword is destroyed.
 */
#include "gadgets/energy/gadget_excalibur.h"

#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/tag_util.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/gadget_messages.h"
#include "input/input_base.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetExcalibur);

void GadgetExcalibur::TeamColor::ListFields(FieldList& fields) {
    fields.Add("_bladeMaterial", _bladeMaterial);
    fields.Add("_tubeMaterial", _tubeMaterial);
    fields.Add("_particleMaterial", _particleMaterial);
    fields.Add("_gatherMaterial", _gatherMaterial);
    fields.Add("_chargeColor", _chargeColor);
    fields.Add("_lightColor", _lightColor);
}

// Apart from the light's colour, a part changes when the sword has it and this entry supplies a
// material for it, so a partly filled entry leaves the other parts as they were.
void GadgetExcalibur::TeamColor::Apply(GadgetExcalibur& sword) const {
    if (sword._light) {
        sword._light->SetColor(_lightColor);
    }
    if (sword._lineSeg && _tubeMaterial) {
        if (const Ref<LineRenderer> line = sword._lineSeg->GetComponent<LineRenderer>()) {
            line->SetSharedMaterial(_tubeMaterial);
        }
    }
    // The first controller in the list takes the team's material; any further ones keep their own.
    // The same goes for _gather below.
    if (!sword._particles.empty() && _particleMaterial) {
        sword._particles.front()->SetMaterial(_particleMaterial);
    }
    if (sword._bladeRenderer && _bladeMaterial) {
        // The clone gives this blade a material of its own, so later changes to it don't show on
        // other users of the asset.
        sword._bladeRenderer->SetSharedMaterial(_bladeMaterial->Clone());
    }
    if (!sword._gather.empty() && _gatherMaterial) {
        sword._gather.front()->SetMaterial(_gatherMaterial);
    }
}

void GadgetExcalibur::ListFields(FieldList& fields) {
    GadgetTwohandShuriken::ListFields(fields);
    fields.Add("_light", _light);
    fields.Add("_lineSeg", _lineSeg);
    fields.Add("_bladeRenderer", _bladeRenderer);
    fields.Add("_teamColors", _teamColors);
    fields.Add("_particles", _particles);
    fields.Add("_emissionObjects", _emissionObjects);
    fields.Add("_gather", _gather);
    fields.Add("_hitAccel", _hitAccel);
    fields.Add("_hitRadius", _hitRadius);
    fields.Add("_range", _range);
    fields.Add("_damage", _damage);
    fields.Add("_energy", _energy);
    fields.Add("_beamEffect", _beamEffect);
}

void GadgetExcalibur::OnCreate() {
    GadgetTwohandShuriken::OnCreate();
    _audio = GetComponentInChildren<AudioSource>(true);
    if (_audio) {
        _audio->SetMinDistance(EffectsManager::defaultMinDistance);
        // The minimum distance is replaced, but the blend is scaled, so the source's own setting
        // still counts.
        _audio->SetSpatialBlend(_audio->spatialBlend() * EffectsManager::defaultSpatialBlend);
    }
    _state.changed().Subscribe(this, &GadgetExcalibur::OnExcaliburState);
    RegisterMessageHandler(&GadgetExcalibur::RecvState, GadgetMsgIds::MsgExState, eSender::Owner);
}

void GadgetExcalibur::OnDestroy() {
    GadgetTwohandShuriken::OnDestroy();
    ForgetColors();
}

void GadgetExcalibur::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    // A lerped equip, or a sword with fewer than two team colours, keeps its present look. Being
    // equipped again under the same replacer is skipped too, which prevents a second subscription.
    if (!lerp && _teamColors.size() >= 2 && parent) {
        if (const Ref<MaterialReplacer> replacer = parent->GetComponentInParent<MaterialReplacer>();
            replacer && replacer != _parentReplacer) {
            ForgetColors();
            _parentReplacer = replacer;
            replacer->onChangeColor.Subscribe(this, &GadgetExcalibur::ColorChange);
            // The subscription tells of later changes, so the present colour has to be applied by
            // hand.
            ColorChange(replacer->color());
        }
    }
    GadgetTwohandShuriken::Equip(parent, team, lerp, handType);
}

// Clearing the reference makes a repeated call do nothing, so the paths that let go of a holder
// can each call it without checking.
void GadgetExcalibur::ForgetColors() {
    if (_parentReplacer) {
        _parentReplacer->onChangeColor.Unsubscribe(this, &GadgetExcalibur::ColorChange);
        _parentReplacer = nullptr;
    }
}

void GadgetExcalibur::ColorChange(int color) {
    if (_teamColors.empty()) {
        return;
    }
    // A negative colour counts as 0 and a high one wraps round: with 3 entries, -1 gives 0 and 4
    // gives 1. The index is kept because OnStep reads the charge colour from it.
    _colorIndex = static_cast<int>(static_cast<size_t>(std::max(0, color)) % _teamColors.size());
    _teamColors[_colorIndex].Apply(*this);
}

void GadgetExcalibur::OnGetParent(Ref<RigidBody> body) {
    GadgetTwohandShuriken::OnGetParent(body);
    if (body) {
        _hyperMode = body->GetComponentInParent<HyperMode>();
    } else {
        ForgetColors();
    }
}

bool GadgetExcalibur::OnPurge(bool throwing) {
    // A refused purge leaves the sword in the hand, so its link to the holder's hyper mode must
    // stay.
    if (!GadgetTwohandShuriken::OnPurge(throwing)) {
        return false;
    }
    _hyperMode = nullptr;
    return true;
}

bool GadgetExcalibur::isHyperMode() const { return _hyperMode && _hyperMode->isHyperMode(); }

void GadgetExcalibur::ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const {
    constexpr float kBeamPullBack = 2;
    GadgetTwohandShuriken::ModifyLookPosition(position, additiveZ, mine);
    if (ExcaliburState() == eState::Emission) {
        additiveZ -= kBeamPullBack;
    }
}

eGadgetTriggerType GadgetExcalibur::GetTriggerType(int right) const {
    // Charging builds up over many steps, so in hyper mode the sword's own hand gets a trigger
    // that is held. The other hand keeps the base type.
    return right == Right() && isHyperMode() ? eGadgetTriggerType::Stay : GadgetTwohandShuriken::GetTriggerType(right);
}

void GadgetExcalibur::SetState(eState state) {
    // On a copy that is not local this does nothing, which lets OnStep run the same transitions
    // everywhere while one side decides.
    if (isLocal()) {
        _state.Set(state);
    }
}

void GadgetExcalibur::SendState() {
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteEnum(ExcaliburState());
        // The state is sent once for each change and not repeated, so a lost message would leave
        // other players' copies in the wrong state.
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void GadgetExcalibur::OnExcaliburState(eState state) {
    Log::Info("ExcaliburState:{0}", state);
    for (const Ref<ParticleController>& gather : _gather) {
        if (state == eState::Charged) {
            gather->object().SetActive(true);
            gather->Play();
        } else {
            gather->Stop();
        }
    }
    if (state == eState::Emission) {
        constexpr float kLeast = 0.1f;
        constexpr float kGaugeToCharge = 15 / 3.33f;
        const float hyper = _hyperMode ? _hyperMode->hyperRatio() : 0;
        // Sets how long the beam will last. At a hyper ratio of 0.1, a hyper mode already consumed
        // gives 0.2, and a fresh one gives 0.1 * 4.5 + 0.1, about 0.55. A sword flagged CantPickup
        // gets a full 1, unless its holder's hyper mode is consumed, since that is tested first.
        if (_hyperMode && _hyperMode->consumed()) {
            _chargingRatio = Clamp01(hyper + kLeast);
        } else if (HasFlag(eGadgetFlags::CantPickup)) {
            _chargingRatio = 1;
        } else {
            _chargingRatio = std::min(1.0f, hyper * kGaugeToCharge + kLeast);
        }
        if (_hyperMode) {
            // Has to follow the choice above, or the first beam would already be given the
            // smaller, consumed share.
            _hyperMode->SetConsumed(true);
        }
        for (const Ref<ParticleController>& particles : _particles) {
            particles->object().SetActive(true);
        }
        for (const Ref<SceneObject>& shown : _emissionObjects) {
            shown->SetActive(true);
        }
        for (const Ref<ParticleController>& particles : _particles) {
            particles->Play();
        }
        // A fade left over from the last beam would go on lowering the volume that is set to 1
        // here.
        _fadeOut.Stop();
        if (_audio) {
            _audio->SetVolume(1);
            _audio->Play();
        }
        if (_beamEffect) {
            _beamEffect->Play();
        }
        if (isLocal()) {
            Invoke();
        }
        SendState();
        return;
    }
    // Normal and Charged both come here, so this also runs when no beam was out. The sound is left
    // playing, because OnStep fades it after a local beam.
    if (_beamEffect) {
        _beamEffect->Stop();
    }
    for (const Ref<ParticleController>& particles : _particles) {
        particles->Stop();
    }
    for (const Ref<SceneObject>& shown : _emissionObjects) {
        shown->SetActive(false);
    }
    SendState();
}

bool GadgetExcalibur::isCharging() const {
    if (!_input || !isEquiped() || !isHyperMode()) {
        return false;
    }
    const Ref<CreatureBody> holder = parentArm() ? parentArm()->crearureBody() : nullptr;
    // A holder with the HAMEHA skill who gives a side input is asking for another move with the
    // same triggers, so the sword does not charge.
    const bool asksForTheWave =
        _input->sideKamehame() != 0 && holder && ::zentrox::HasFlag(holder->skillFlags(), eSkillFlags::HAMEHA);
    // Both shoulder triggers are needed, except with the touch stick active, when the one on the
    // sword's side is enough. Right() is 0 or 1, so 1 - Right() is the other hand.
    return _input->IsShoulderTrigger(Right()) &&
           (UITouchToStick::isActive() || _input->IsShoulderTrigger(1 - Right())) && !asksForTheWave;
}

bool GadgetExcalibur::isEitherArmPunching() const {
    const Ref<ArmController> arms = armController();
    // An arm without physics is passed over, and with no arm controller the loop never starts and
    // the answer is false.
    for (int index = 0; arms && index < ArmController::kArmCount; ++index) {
        if (const Ref<PhysicsRotationSyncerArm> arm = arms->GetArmPhysics(index); arm && arm->isPunching()) {
            return true;
        }
    }
    return false;
}

void GadgetExcalibur::OnStep() {
    constexpr float kChargePerSec = 0.33f;
    constexpr float kLossPerSec = 1;
    constexpr float kDrainPerSec = 0.3f;
    GadgetTwohandShuriken::OnStep();
    const float step = Time::kStepSeconds;

    // During Emission the ratio measures the beam's life and drains in its own case below.
    // Otherwise holding fills it from 0 to 1 in about 3 seconds, and letting go empties it in 1.
    if (ExcaliburState() != eState::Emission) {
        _chargingRatio = Clamp01(_chargingRatio + (isCharging() ? kChargePerSec : -kLossPerSec) * step);
    }
    switch (ExcaliburState()) {
        case eState::Charged:
            // The ratio may fall below 1 here without losing the charge. After the triggers are
            // let go, the holder has about a second to punch before it reaches 0.
            if (isHyperMode() && isEitherArmPunching()) {
                SetState(eState::Emission);
            } else if (!isHyperMode() || _chargingRatio <= 0) {
                SetState(eState::Normal);
            }
            break;
        case eState::Emission:
            // A full ratio lasts about 3.3 seconds at 0.3 a second, and one of 0.2 about 0.7.
            _chargingRatio = Clamp01(_chargingRatio - kDrainPerSec * step);
            if (_chargingRatio <= 0 && isLocal()) {
                SetState(eState::Normal);
                // The running routine is the guard against two fades lowering the same volume.
                if (_audio && !_fadeOut) {
                    _fadeOut = StartRoutine(FadeOut());
                }
            }
            BeamHit();
            break;
        case eState::Normal:
            if (_chargingRatio >= 1) {
                SetState(eState::Charged);
            } else if (_chargingRatio > 0 && !_teamColors.empty()) {
                SetFlash(1, _teamColors[_colorIndex]._chargeColor.Evaluate(_chargingRatio));
            } else {
                SetFlash(0, Color::white);
            }
            break;
    }
}

// Takes half a second, at 2 units of volume a second. The source is checked again each frame, so
// the routine ends by itself if the source goes away meanwhile.
Routine GadgetExcalibur::FadeOut() {
    float volume = 1;
    while (_audio) {
        if (volume <= 0) {
            _audio->Stop();
            co_return;
        }
        volume = Clamp01(volume - 2 * Time::delta());
        _audio->SetVolume(volume);
        co_await NextFrame{};
    }
}

/// Pushes and burns what lies along the blade, up to a guarding arm.
void GadgetExcalibur::BeamHit() {
    constexpr float kBlockedSeconds = 0.1f;
    if (!_range) {
        return;
    }
    const Vector3 from = transform().position();
    const Vector3 along = _range->position() - from;
    const float length = along.magnitude();
    // A range point lying on the sword itself gives no direction, and the division below would
    // fail.
    if (length <= 0) {
        return;
    }
    const Vector3 direction = along / length;
    const std::vector<RayHit> hits =
        Physics::SphereCastAll(from, _hitRadius, direction, length, LayerGameUtil::GetAttackLayerMask(teamId()));
    // The hits are taken in the order the cast returns them, and a guarding arm ends the loop, so
    // those listed after it are neither pushed nor burned.
    for (const RayHit& hit : hits) {
        const Ref<DamageFX> marks = hit.collider ? hit.collider->GetComponentInParent<DamageFX>() : nullptr;
        // Something without a rigid body can't be pushed or guard, so it gets burn marks at most.
        if (!hit.body) {
            if (marks && marks->enabled()) {
                marks->DealDamage(hit.collider, nullptr, hit.point, 10, 1, 1, 1, 0);
            }
            continue;
        }
        const Ref<CreatureBody> creature = hit.body->GetComponentInParent<CreatureBody>();
        // Strength divides the push: 4 takes a quarter of _hitAccel. The floor of 1 keeps a weak
        // creature from being thrown harder than a loose object, and avoids a division by zero.
        const float strength = creature && creature->paramH() ? std::max(1.0f, creature->paramH()->strength()) : 1.0f;
        // Comes before the guard test, so a guarding arm is pushed back even though it stops the
        // damage.
        hit.body->AddForce(direction * _hitAccel / strength, Push::Acceleration);

        const Ref<PhysicsRotationSyncerArm> arm = TagUtil::IsHardBody(*hit.collider)
                                                      ? hit.collider->GetComponentInParent<PhysicsRotationSyncerArm>()
                                                      : nullptr;
        if (arm && arm->isGuarding()) {
            // The beam hits on every step, so the blocked effect is held to about one each 0.1
            // seconds. The return below does not depend on it: the guard holds between effects as
            // well.
            if (Time::now() > ineffectiveTime + kBlockedSeconds) {
                ineffectiveTime = Time::now();
                EffectsManager::CommonEffect(CommonEffets::InEffective, hit.point, hit.normal, teamId());
            }
            return;
        }
        if (creature) {
            // _damage is a rate per second. With a step of 0.02 seconds, 50 would take 1 for this
            // hit.
            creature->AddDamage(_damage * Time::kStepSeconds, true, transform(), nullptr, 1);
            if (marks && marks->enabled()) {
                marks->DealDamage(hit.collider, hit.body, hit.point, 1, 1, 1, 1, 0);
            }
        }
    }
}

/// In hyper mode, charges whenever both arms have the stamina for it.
bool GadgetExcalibur::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    if (!isHyperMode()) {
        return false;
    }
    const Ref<ArmController> arms = armController();
    // Both arms must have physics and more stamina than the threshold. When one falls short the
    // trigger is set to false and the call still returns true, so the computer lets go; outside
    // hyper mode the trigger is left untouched.
    trigger = arms && arms->GetArmPhysics(0) && arms->GetArmPhysics(1) && arms->GetArmStamina(0) > triggerThresould &&
              arms->GetArmStamina(1) > triggerThresould;
    return true;
}

}  // namespace zentrox
