/*
 * Runs a drill that spins in the hand, flies when thrown and comes back, as a small state machine.
 * GadgetHoming holds the shared state, plays its emitters and sends the owner's changes to peers;
 * GadgetDril decides the changes. In the hand, OnStep can charge None into Hyper; OnPurge turns a
 * throw into Boost or HyperBoost, and StepLoose then steers the flight through Return back to
 * None. Most changes of state are made by the local copy alone, while forces and steering run on
 * each copy that has the loose body.
 */
#include "gadgets/guns/gadget_homing.h"

#include "battle/effects/effects_manager.h"
#include "creatures/appearance/mesh_effects.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/effects/particle_emitter.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetHoming);
REGISTER_COMPONENT(GadgetDril);

using eHomingState = GadgetHoming::eHomingState;

void GadgetHoming::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_effects", _effects);
}

void GadgetHoming::OnCreate() {
    Gadget::OnCreate();
    RegisterMessageHandler(&GadgetHoming::RecvState, GadgetMsgIds::MsgExState, eSender::Owner);
    _homingState.Subscribe(this, &GadgetHoming::OnChangeHomingState);
}

void GadgetHoming::OnChangeHomingState(eHomingState state) {
    const bool flies = state == eHomingState::Boost || state == eHomingState::HyperBoost;
    for (const Ref<ParticleEmitter>& effect : _effects) {
        if (effect) {
            flies ? effect->Play() : effect->Stop();
        }
    }
    // Only the local copy sends, so a peer that applies a received state does not echo it.
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteByte(static_cast<uint8_t>(state));
        SendMessageEnd(writer, eNetworkChannels::PreferReliable);
    }
}

void GadgetHoming::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    Gadget::Equip(parent, team, lerp, handType);
    // Being picked up ends any flight, whatever state the gadget was in.
    SetHomingState(eHomingState::None);
}

void GadgetDril::ListFields(FieldList& fields) {
    GadgetHoming::ListFields(fields);
    fields.Add("_animator", _animator);
    fields.Add("_boostAnim", _boostAnim);
    fields.Add("_audios", _audios);
    fields.Add("audioSource", audioSource);
    fields.Add("_boostForce", _boostForce);
    fields.Add("_hyperEffect", _hyperEffect);
    fields.Add("_hyperEffects", _hyperEffects);
    fields.Add("_hyperInvokeSound", _hyperInvokeSound);
    fields.Add("_returnForce", _returnForce);
    fields.Add("_throwMinDistance", _throwMinDistance);
    fields.Add("_returnDistance", _returnDistance);
    fields.Add("throwModule", throwModule);
    fields.Add("_thrust", _thrust);
    fields.Add("_consume", _consume);
}

void GadgetDril::OnCreate() {
    GadgetHoming::OnCreate();
    _thrust.Setup(this);
    _consume.Setup(this);
    throwModule.Setup(this);
    _drilActive.changed().Subscribe(this, [this](bool active) {
        // A sound that is already running is left alone, so quick releases and presses do not
        // restart it.
        if (active && audioSource && !_audios.isPlaying()) {
            _audios.Play(audioSource);
        }
        if (isOnlineAndLocal()) {
            MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState2);
            writer.WriteByte(active ? 1 : 0);
            SendMessageEnd(writer, eNetworkChannels::Reliable);
        }
    });
    RegisterMessageHandler(&GadgetDril::RecvActive, GadgetMsgIds::MsgExState2, eSender::Owner);
}

void GadgetDril::OnGetParent(Ref<RigidBody> body) {
    GadgetHoming::OnGetParent(body);
    // A null body leaves `_hyperMode` as it was. OnPurge clears it itself, once it has finished
    // with it.
    if (body) {
        const Ref<CreatureBody> holder = body->GetComponentInParent<CreatureBody>();
        _hyperMode = holder ? holder->GetComponent<HyperMode>() : nullptr;
    }
}

bool GadgetDril::isHyperMode() const { return _hyperMode && _hyperMode->isHyperMode(); }

bool GadgetDril::isArmStretching() const { return _input && parentArm() && _input->ArmStreaching(Right()); }

float GadgetDril::staminaWastePerSec() const { return isHyperMode() ? 0 : _consume.staminaWastePerSec(); }

float GadgetDril::Range() const {
    float range = GadgetHoming::Range();
    if (isHyperMode()) {
        return range;
    }
    const float held = range;
    throwModule.GetRange(range);
    // A throw range below the minimum falls back to the held range, and `_returnDistance` caps
    // both. With a minimum of 3, a return distance of 10 and a held range of 1.5, a throw range of
    // 2 gives 1.5 and one of 14 gives 10.
    return std::min(range < _throwMinDistance ? held : range, _returnDistance);
}

float GadgetDril::attackMass() const {
    constexpr float kLooseMass = 0.5f;
    // Every state but None counts as loose, Hyper in the hand included.
    if (homingState() != eHomingState::None) {
        return kLooseMass;
    }
    // A negative `_mass` means not read yet. The value is then kept, so later changes to the
    // parameter are not seen.
    if (_mass < 0) {
        _mass = gadgetParam()._mass;
    }
    return _mass;
}

eAttackType GadgetDril::continuous() const {
    if (isSpinning()) {
        return eAttackType::EnterStay;
    }
    switch (homingState()) {
        case eHomingState::Boost:
        case eHomingState::Return:
        case eHomingState::HyperBoost:
            return eAttackType::EnterStay;
        default:
            return eAttackType::Enter;
    }
}

float GadgetDril::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) {
    constexpr float kSpinningSpeed = 5;
    const float speed = GadgetHoming::GetCustomAttackSpeed(body, relativeVelocity, damagedBody);
    // Pressing a spinning drill slowly against a body still counts as a hit at speed 5: a base
    // speed of 2 becomes 5, while 8 stays 8.
    return isSpinning() ? std::max(speed, kSpinningSpeed) : speed;
}

void GadgetDril::GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const {
    if (homingState() == eHomingState::Return) {
        position = eAxisFlag::All;
        rotation = eAxisFlag::All;
        return;
    }
    GadgetHoming::GetSyncAxis(position, rotation);
}

void GadgetDril::TriggerAction() {
    if (_consume.Consume(1)) {
        Invoke();
    }
}

bool GadgetDril::TriggerStayAction() {
    // Holding the trigger repeats the press, energy cost included, so it stops invoking once
    // Consume refuses.
    TriggerAction();
    return true;
}

void GadgetDril::OnHitEnemy() {
    constexpr int kHitSteps = 20;
    if (isEquiped()) {
        // OnStep counts this down, and GetAiTrigger keeps the trigger pulled while it runs, so a
        // computer player drills on for up to 20 steps after a hit.
        hitTimer = kHitSteps;
    }
    if (homingState() != eHomingState::HyperBoost) {
        GadgetHoming::OnHitEnemy();
    }
}

bool GadgetDril::OnPurge(bool throwing) {
    const Ref<PhysicsRotationSyncerArm> arm = parentArm();
    if (throwing && arm) {
        const Ref<VoskAi> ai = arm->GetComponentInParent<VoskAi>();
        // Only a thrower with a VoskAi gets a target. For others it is null, and a HyperBoost
        // flight is not steered.
        _boostTarget = ai ? ai->targetBody() : nullptr;
    }
    if (isHyperMode()) {
        // The time left is copied now because the drill lets go of `_hyperMode` below, while
        // StepLoose still has to count it down in flight.
        _hyperLeftTime = _hyperMode->leftTime();
    }
    if (throwing) {
        // Read before the state is overwritten: only a drill charged to Hyper leaves as
        // HyperBoost.
        const bool wasHyper = homingState() == eHomingState::Hyper;
        _purgePos = position();
        _prevBody = arm;
        GadgetHoming::OnPurge(true);
        SetHomingState(wasHyper ? eHomingState::HyperBoost : eHomingState::Boost);
    } else {
        _prevBody = nullptr;
        GadgetHoming::OnPurge(false);
        SetHomingState(eHomingState::None);
    }
    // Cleared last, since OnChangeHomingState uses it to mark the hyper mode as consumed when the
    // throw starts a HyperBoost.
    _hyperMode = nullptr;
    return true;
}

void GadgetDril::OnFrame() {
    if (isLocal()) {
        // Only the local copy judges this. Its peers learn it from the message that the
        // subscription in OnCreate sends.
        _drilActive.Set(isInvoked());
    }
    _audios.Update(isSpinning());
}

void GadgetDril::OnStep() {
    constexpr float kHyperChargeSeconds = 1.2f;
    if (hitTimer > 0) {
        --hitTimer;
    }
    _consume.Step();

    const eHomingState state = homingState();
    const bool hyperState = state == eHomingState::Hyper || state == eHomingState::HyperBoost;
    // Invokes without asking `_consume`, so a charged drill on a stretched arm spins on at no
    // energy cost.
    if (hyperState && isHyperMode() && isArmStretching()) {
        Invoke();
    }
    // Charging needs an unbroken spin of over 1.2 seconds in hyper mode, with the arm stretched or
    // the touch stick in use. A single step that misses any of these sets the count back to zero.
    if (isHyperMode() && state != eHomingState::Hyper && isSpinning() && parentArm() &&
        (isArmStretching() || UITouchToStick::isActive())) {
        _hyperRatio += Time::kStepSeconds;
        if (_hyperRatio > kHyperChargeSeconds) {
            SetHomingState(eHomingState::Hyper);
            _hyperRatio = 2;
        }
    } else {
        _hyperRatio = 0;
    }

    BaseFixedUpdate();

    if (isEquiped()) {
        // The state is asked for again because the charge above may just have changed it, which
        // leaves `state` out of date.
        if (homingState() == eHomingState::Hyper) {
            if (!isHyperMode()) {
                SetHomingState(eHomingState::None);
            } else if (isArmStretching()) {
                _thrust.FixedUpdateThrust(1);
                ShowHyperEffects(true, {1, 1, 1});
            } else {
                // With the arm drawn back the effect stays on but shrinks to a fifth along z.
                ShowHyperEffects(true, {1, 1, 0.2f});
            }
            return;
        }
        if (_animator) {
            _animator->SetSpeed(isSpinning() ? 1 : 0);
        }
        // In the hand any state other than Hyper falls back to None. Peers wait to be told.
        if (isLocal()) {
            SetHomingState(eHomingState::None);
        }
        return;
    }
    StepLoose();
}

void GadgetDril::StepLoose() {
    constexpr float kArrivedSq = 1;
    constexpr float kConsumeRatio = 0.4f;
    const eHomingState state = homingState();
    if (_animator) {
        _animator->SetSpeed(state == eHomingState::None ? 0 : 1);
    }
    const Ref<RigidBody> body = purgedRigidBody();
    // A resting drill has nothing to steer. A leftover state still ends here once the energy is
    // gone.
    if (!body || state == eHomingState::None || state == eHomingState::Hyper) {
        if (isLocal() && state != eHomingState::None && _consume.isEnergyEmpty()) {
            SetHomingState(eHomingState::None);
        }
        return;
    }

    if (state == eHomingState::HyperBoost && _boostTarget) {
        // Aimed afresh each step, so a HyperBoost follows a moving target; a plain Boost keeps its
        // heading.
        SetThrowDirection(_boostTarget->centerPos() - position());
        ThrowAim();
    }
    // The push runs along the line from the centre to the tip and grows with its length: a tip
    // half a unit out and a force of 20 give an acceleration of 10. Return pushes the other way,
    // so the drill flies back tail first.
    const float push = state == eHomingState::Return ? -_returnForce : _boostForce;
    body->AddForce((tipPosition() - position()) * push, Push::Acceleration);

    if (state == eHomingState::Boost || state == eHomingState::HyperBoost) {
        if (state == eHomingState::HyperBoost) {
            // HyperBoost is paid for in time and not in energy. When the time runs out the throw
            // is ended, and the isThrowing() test below can then turn the drill back.
            _hyperLeftTime -= Time::kStepSeconds;
            if (_hyperLeftTime <= 0) {
                EndThrow();
            }
        } else if (!HasFlag(eGadgetFlags::FixedOwner)) {
            _consume.Consume(kConsumeRatio);
        }
        // Squares are compared to save a root: with a return distance of 10 a Boost turns back
        // once the square passes 100. Distance alone never turns a HyperBoost.
        const bool far = (position() - _purgePos).sqrMagnitude() > Square(_returnDistance);
        if (isLocal() && (!isThrowing() || (state == eHomingState::Boost && far))) {
            SetHomingState(eHomingState::Return);
        }
    }

    if (homingState() == eHomingState::Return && !_prevBody) {
        // Its thrower has left the battle. Nothing would steer it or spend its energy any more, and it would go on
        // flying backwards for ever.
        if (isLocal()) {
            SetHomingState(eHomingState::None);
        }
        return;
    }
    // Asked for again so that a Return set a few lines above is steered within the same step.
    if (homingState() == eHomingState::Return) {
        const bool fixedOwner = HasFlag(eGadgetFlags::FixedOwner);
        std::optional<Vector3> goal;
        // A drill with a fixed owner follows its thrower's moving hand target for free. Any other
        // heads for the spot it was thrown from and pays each step; when it cannot pay it gets no
        // goal and coasts.
        if (fixedOwner) {
            goal = _prevBody->endTargetPosition();
        } else if (_consume.Consume(kConsumeRatio)) {
            goal = _purgePos;
        }
        if (goal) {
            Vector3 toGoal = *goal - position();
            // Arrival within one unit ends the flight only without a fixed owner; otherwise the
            // drill keeps flying towards the hand target.
            if (!fixedOwner && isLocal() && toGoal.sqrMagnitude() < kArrivedSq) {
                SetHomingState(eHomingState::None);
                return;
            }
            // Lifts the path while the goal is far. With a return distance of 10 and a goal 5 away
            // on the level, the rise is 0.5 and the heading (1, 0.5, 0). It is then negated,
            // because the tip must point away from the goal for the backward push to lead there.
            const float rise = Clamp01(toGoal.magnitude() / _returnDistance);
            toGoal = toGoal.normalized();
            SetThrowDirection(-Vector3{toGoal.x, toGoal.y + rise, toGoal.z});
            ThrowAim();
        }
    }
    if (isLocal() && _consume.isEnergyEmpty()) {
        SetHomingState(eHomingState::None);
    }
}

void GadgetDril::ShowHyperEffects(bool shown, Vector3 scale) const {
    if (_hyperEffects) {
        _hyperEffects->SetActivate(shown);
        _hyperEffects->SetScale(scale);
    }
}

void GadgetDril::OnChangeHomingState(eHomingState state) {
    GadgetHoming::OnChangeHomingState(state);
    const bool hyper = state == eHomingState::Hyper || state == eHomingState::HyperBoost;
    // Already counts as consumed when the charge completes, even if the drill is never thrown.
    if (hyper && _hyperMode) {
        _hyperMode->SetConsumed(true);
    }
    if (_hyperEffect) {
        hyper ? _hyperEffect->Play() : _hyperEffect->Stop();
    }
    ShowHyperEffects(hyper || state == eHomingState::Return, {1, 1, 1});
    if (state == eHomingState::Return) {
        // Replaces the full size set just above: on the way back the effect is a fifth as long.
        ShowHyperEffects(true, {1, 1, 0.2f});
        if (_boostAnim) {
            _boostAnim->Play("reverse");
        }
    } else if (hyper && _boostAnim) {
        _boostAnim->Play("default");
    }
    if (hyper) {
        // A charged throw passes through Hyper and then HyperBoost, so this sounds once at the
        // charge and again at the release.
        EffectsManager::SoundEffect(_hyperInvokeSound, position());
    }
}

bool GadgetDril::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    constexpr float kStaminaToSpin = 0.5f;
    // In hyper mode the trigger is held until the drill is charged. Otherwise it is pulled only
    // shortly after a hit, and only while the arm has more than half a unit of stamina.
    trigger = (isHyperMode() && homingState() == eHomingState::None) ||
              (parentArm() && parentArm()->stamina() > kStaminaToSpin && hitTimer > 0);
    return true;
}

bool GadgetDril::GetAiPunching(bool& punching) {
    // Goes with GetAiTrigger: one spins the drill while the other throws the arm out, the two
    // things that the charge in OnStep asks for.
    if (isHyperMode() && homingState() == eHomingState::None) {
        punching = true;
        return true;
    }
    return false;
}

bool GadgetDril::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) {
    constexpr float kLeastEnergy = 0.3f;
    // No throw is considered in hyper mode or at an energy of 0.3 or less, and `throwing` is then
    // left untouched.
    if (isHyperMode() || energy() <= kLeastEnergy) {
        return false;
    }
    return throwModule.ModifyAiPurge(throwing, ai, transform().up(), _throwMinDistance);
}

}  // namespace zentrox
