/*
 * Runs the gauge cycle NORMAL, READY, HYPERMODE, AFTER and back to NORMAL. OnStep picks the
 * transitions on the local creature alone, and SetState stores the new state and sends it to the
 * peers. Their copies store it in RecvState, and on either side the subscription leads to
 * OnChangeState, which holds the side effects: timer, use count, sound, rim light and current
 * skill. The gauge itself is not stored; hyperRatio works it out from the body's damage count and
 * _prevUsed, or from the timer during hyper mode.
 */
#include "creatures/body/hyper_mode.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/render/material.h"
#include "gadgets/skills/skill_interface.h"
#include "input/input_base.h"
#include "online/regulation.h"

namespace zentrox {

REGISTER_COMPONENT(HyperMode);

void HyperMode::ListFields(FieldList& fields) {
    fields.Add("damageMultiPlyer", _damageMultiPlyer);
    fields.Add("latelyAvailable", _latelyAvailable);
}

void HyperMode::OnCreate() {
    _creatureBody = GetComponent<CreatureBody>();
    _creatureBody->SetHyperMode(this);
    RegisterMessageHandler(&HyperMode::RecvState, eMessage::State, eSender::Owner);
    RegisterMessageHandler(&HyperMode::RecvPrevDamage, eMessage::PrevDamage, eSender::Owner);
}

Routine HyperMode::OnStartRoutine() {
    _inputBase = GetComponent<InputBase>();
    const std::vector<Ref<DamageFX>> shells = GetComponentsInChildren<DamageFX>();

    // They take their materials as they start.
    co_await NextFrame{};
    co_await NextFrame{};
    // A shell may be gone after the two frames, hence the test.
    for (const Ref<DamageFX>& shell : shells) {
        if (shell) {
            std::ranges::copy(shell->cachedMaterials(), std::back_inserter(_materials));
        }
    }
    // Subscribing last means that UpdateRimLight finds the full material list whenever a change
    // reaches it.
    _state.Subscribe(this, &HyperMode::OnChangeState);
}

void HyperMode::OnStep() {
    constexpr float kRoarSeconds = 2;
    constexpr float kAfterSeconds = 1;

    // Both timers run on remote copies too, so hyperRatio can drain there without a message for
    // each step.
    _stateTimer += Time::kStepSeconds;
    _sendInterval += Time::kStepSeconds;
    if (!isLocal()) {
        return;
    }
    switch (state()) {
        case eSTATE::NORMAL:
            // With the damage back at zero the price falls back to that of a first use.
            if (!isLocked() && _creatureBody->damageCount() == 0) {
                _useCount = 0;
            }
            SetHyperModeReady(hyperRatio() >= 1 && !_creatureBody->isLoserCounting());
            break;
        case eSTATE::READY:
            SetHyperMode(bodyIsReady() && _inputBase && _inputBase->hyperMode());
            break;
        case eSTATE::HYPERMODE:
            // Fades the opening sound from 1 to 0.5 over two seconds, so 0.75 after one. Once
            // consumed it must stop, or it would overwrite the lower volume that SetConsumed sets.
            if (_effect && !_consumed && _stateTimer <= kRoarSeconds) {
                _effect->SetVolume(Lerp(1, 0.5f, _stateTimer / kRoarSeconds));
            }
            // Both conditions are needed: an unspent hyper mode stays on after its 15 seconds
            // until a skill consumes it, and a spent one still runs its full time.
            if (_consumed && leftTime() == 0) {
                Consume();
            }
            break;
        case eSTATE::AFTER:
            if (_stateTimer > kAfterSeconds) {
                Finish();
            }
            break;
    }
}

void HyperMode::SetState(eSTATE state) {
    // Asking for the current state again neither sends a message nor restarts the timer.
    if (state == _state.value()) {
        return;
    }
    _state.Set(state);
    if (isOnlineAndLocal()) {
        Log::Info("SendState:{0}", _state.value());
        MessageWriter writer = SendMessageStart(eMessage::State);
        writer.WriteEnum(_state.value());
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void HyperMode::SetHyperMode(bool enter) {
    if (enter) {
        SetState(eSTATE::HYPERMODE);
    }
}

void HyperMode::SetHyperModeReady(bool ready) {
    if (ready) {
        SetState(eSTATE::READY);
    }
}

bool HyperMode::bodyIsReady() const {
    return !_creatureBody->isLoserCounting() && !_creatureBody->isDead() &&
           !_creatureBody->HasBodyFlag(CreatureBody::BodyFlags::AreaOver);
}

// OnChangeState raises the battle's count when any creature enters, so the first one without this
// lock opens the gauge for the rest. Without a battle manager the lock stays shut.
bool HyperMode::isLocked() const {
    return _latelyAvailable && (!BattleManager::isExists() || BattleManager::Instance()->hyperModeCount() == 0);
}

float HyperMode::useDamage() const {
    constexpr int kFirstCost = 50;
    constexpr int kCostStep = 20;
    // The price by earlier uses is 50, 70, 90, 170, 290: for three uses, 50 + 20 * 3 * 2 = 170.
    // The max keeps the factor at 1 for the first use or two.
    return static_cast<float>(kFirstCost + kCostStep * _useCount * std::max(1, _useCount - 1));
}

float HyperMode::hyperRatio() const {
    if (isLocked() || state() == eSTATE::AFTER) {
        return 0;
    }
    if (isHyperMode()) {
        return 1 - _stateTimer / defaultLength;
    }
    const Ref<ParameterHolder> holder = _creatureBody->paramH();
    const float gain = _damageMultiPlyer * (holder ? holder->parametor()._hyperMult : 1);
    // Only damage above _prevUsed counts. At damage 80 with _prevUsed 45, no earlier use and a
    // gain of 1, the gauge shows 35 / 50 = 0.7.
    return gain * (_creatureBody->damageCount() - _prevUsed) / useDamage();
}

void HyperMode::SetConsumed(bool consumed) {
    constexpr float kSpentVolume = 0.2f;
    constexpr float kSpentStrength = 0.5f;

    // The exchange lets only the step from unspent to spent dim the effect, so a repeated call
    // changes nothing.
    const bool wasConsumed = std::exchange(_consumed, consumed);
    if (consumed && !wasConsumed && _effect && _effect->isPlaying()) {
        _effect->SetVolume(kSpentVolume);
        _effect->SetStrength(kSpentStrength);
        _effect->PSStop();
    }
}

void HyperMode::SetConsumed(const ISkill* skill) {
    SetConsumed(true);
    if (skill) {
        _creatureBody->SetCurrentSkill(skill->skillType());
    }
}

void HyperMode::Consume() {
    SetState(eSTATE::AFTER);
    SetConsumed(true);
}

void HyperMode::Finish() {
    // Does nothing outside AFTER, so a call during hyper mode cannot end it.
    if (state() == eSTATE::AFTER) {
        SetState(eSTATE::NORMAL);
    }
}

void HyperMode::Clear() {
    _prevUsed = 0;
    _useCount = 0;
}

void HyperMode::SetRecoverPoint(float damage) {
    _prevUsed = damage;
    // The unsent drain was measured from the old zero, so it is dropped with it.
    _usedSendDiff = 0;
}

void HyperMode::AddPrevUsed(float amount) {
    _prevUsed += amount;
    _usedSendDiff += amount;
    // Small drains are gathered: three of 0.4 make 1.2, and the third is sent if the interval has
    // passed. The message carries the whole _prevUsed, not the difference, so one message makes up
    // for all the drains held back.
    if (isOnlineAndLocal() && _usedSendDiff > 1 && _sendInterval > Regulation::hypInterval()) {
        _usedSendDiff = 0;
        _sendInterval = 0;
        MessageWriter writer = SendMessageStart(eMessage::PrevDamage);
        writer.WriteFloat(_prevUsed);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void HyperMode::OnChangeState(eSTATE state) {
    _stateTimer = 0;
    if (state == eSTATE::HYPERMODE) {
        ++_useCount;
        if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
            battle->SetHyperModeCount(battle->hyperModeCount() + 1);
        }
        // The flag is still true from the last round, or from its initial value, and would let the
        // new hyper mode end unspent.
        SetConsumed(false);
        PlayEffect();
    } else if (_effect) {
        _effect->Stop();
    }

    if (state == eSTATE::AFTER) {
        // Empties the gauge by moving its zero to the present damage. After a first use that ends
        // at 80, the next needs 80 + 70 = 150 with a gain of 1.
        _prevUsed = _creatureBody->damageCount();
    } else if (state == eSTATE::NORMAL) {
        _creatureBody->SetCurrentSkill(eSkills::None);
    }
    UpdateRimLight(state);
}

void HyperMode::PlayEffect() {
    if (!_effect) {
        _effect = EffectsManager::CommonEffect<ParticleControllerWithAudio>(CommonEffets::HyperMode, transform(),
                                                                            eTEAM_ID::P0);
    }
    if (_effect) {
        // The effect is kept between uses, so the strength that SetConsumed halved has to be
        // restored.
        _effect->SetStrength(1);
        _effect->Play();
    }
}

void HyperMode::UpdateRimLight(eSTATE state) {
    // The higher the power, the thinner the rim.
    constexpr float kBrightPower = 5.5f;
    constexpr float kFaintPower = 15;

    for (const AssetRef<Material>& material : _materials) {
        material->SetColor("_RimColor", hyperColor);
        // The rim is lit in READY and AFTER as well, but thinly; HYPERMODE alone gets the broad
        // one.
        material->SetKeyword("_RIM_LIGHT", state != eSTATE::NORMAL);
        material->SetFloat("_RimPower", state == eSTATE::HYPERMODE ? kBrightPower : kFaintPower);
    }
}

void HyperMode::RecvState(MessageReader& reader) {
    if (!isLocal()) {
        // Setting the observable directly runs the same side effects as on the owner's side.
        _state.Set(reader.ReadEnum<eSTATE>());
        Log::Info("RecvState:{0}", state());
    }
}

void HyperMode::RecvPrevDamage(MessageReader& reader) {
    if (!isLocal()) {
        _prevUsed = reader.ReadBoundedFloat();
    }
}

}  // namespace zentrox
