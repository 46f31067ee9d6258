/*
 * Builds up a charge while the holder keeps a guarding pose, then turns it into an emission state
 * that multiplies the creature's parameters until hyper mode ends. OnStep drives it: Charge moves
 * the state between NORMAL and CHARGING and lets a punch switch it to EMISSION. The consequences
 * sit in OnChangeState, which is subscribed to the state, so a state received over the network
 * brings the same effects and multiplier as a local one. The Ai methods read the same state and
 * charge to pose the arms, release the punch and then press the attack.
 */
#include "gadgets/skills/skill_vorsuoh.h"

#include "battle/effects/effects_manager.h"
#include "creatures/tuning/parameter_holder.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

/// A charge jumps to this as it crosses 1, and the computer lets it go above it.
constexpr float kCharged = 1.5f;
/// Both arms down, a little apart.
constexpr std::array kArmSpread{0.3f, 0.7f};

}  // namespace

REGISTER_COMPONENT(SkillVorsuoh);

void SkillVorsuoh::ListFields(FieldList& fields) {
    SkillArmChargeAction::ListFields(fields);
    fields.Add("_emissionEffects", _emissionEffects);
}

void SkillVorsuoh::OnCreate() {
    _state.Subscribe(this, &SkillVorsuoh::OnChangeState);
    RegisterMessageHandler(&SkillVorsuoh::RecvState, kMsgState, eSender::Owner);
}

void SkillVorsuoh::OnStart() {
    SkillArmChargeAction::OnStart();
    // The aura keeps its size on creatures of every size.
    transform().SetLocalScale(Vector3::one / creatureBody->paramH()->defaultScale());
}

void SkillVorsuoh::OnStep() {
    // Later calls in this step use creatureBody unchecked, so a skill that has lost its creature
    // ends here.
    if (!creatureBody) {
        Destroy(object());
        return;
    }
    if (state() == eSTATE::EMISSION) {
        if (!isHyperMode()) {
            SetState(eSTATE::NORMAL);
        }
        return;
    }
    Charge();
}

bool SkillVorsuoh::holdsPose() const {
    const Ref<InputBase> input = creatureBody->Input();
    return input && input->skilDownArm() && arms[0]->isGuarding() && arms[1]->isGuarding() && isHyperMode() &&
           !_hyper->consumed() && input->sideKamehame() == 0;
}

void SkillVorsuoh::Charge() {
    if (holdsPose()) {
        // The value from before the step tells a first crossing from a charge already past 1: 0.99
        // plus a step of 0.02 gives 1.01, which becomes 1.5 and sounds once.
        const float before = _chargeRatio;
        _chargeRatio = std::min(_chargeRatio + Time::delta(), MAX_CHARGE);
        if (before < 1 && _chargeRatio >= 1) {
            _chargeRatio = kCharged;
            EffectsManager::SoundEffect(seCharged, transform().position());
        }
        SetState(eSTATE::CHARGING);
    } else {
        // A full charge drains at one a second once the pose breaks, which leaves time to punch:
        // half a second from 1.5, seven seconds from 8. A charge of 1 or less is kept as it is.
        if (_chargeRatio > 1) {
            _chargeRatio -= Time::delta();
        }
        SetState(eSTATE::NORMAL);
    }

    // Tested after the pose, so a punch that itself breaks the guard can still release the charge
    // in the same step.
    if (isHyperMode() && !_hyper->consumed() && _chargeRatio > 1 && (arms[0]->isPunching() || arms[1]->isPunching())) {
        SetState(eSTATE::EMISSION);
    }
}

void SkillVorsuoh::OnChangeState(eSTATE state) {
    switch (state) {
        case eSTATE::EMISSION:
            StopEffect();
            if (_hyper) {
                _hyper->SetConsumed(this);
            }
            if (_emissionEffects) {
                _emissionEffects->Play();
            }
            EffectsManager::SoundEffect(seLaunched, transform().position());
            if (creatureBody) {
                creatureBody->paramH()->SetMultiply(kPoweredUp);
            }
            break;
        case eSTATE::CHARGING:
            PlayEffect();
            // Taking up the pose again before a full charge has drained sounds the signal again.
            if (_chargeRatio >= 1) {
                EffectsManager::SoundEffect(seCharged, transform().position());
            }
            break;
        case eSTATE::NORMAL:
            if (creatureBody) {
                creatureBody->paramH()->SetMultiply(1);
            }
            if (_emissionEffects) {
                _emissionEffects->Stop();
            }
            StopEffect();
            break;
    }
}

void SkillVorsuoh::RecvState(MessageReader& reader) {
    const auto received = reader.ReadEnum<eSTATE>();
    // The owner's copy has set its own state already and ignores the message.
    if (!isLocal()) {
        _state.Set(received);
        Log::Info("RecvState:{0}", state());
    }
}

bool SkillVorsuoh::AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) {
    if (state() == eSTATE::EMISSION) {
        return false;
    }
    // The sideways part shrinks as the arm nears its target: for index 0 at 0.1 it is 0.2, at 0.3
    // it is 0.
    ratio = {kArmSpread.at(right) - curretPosRetio.x, -1, 0};
    return true;
}

bool SkillVorsuoh::AiCrawTrigger(bool& trigger, int /*right*/) {
    if (state() != eSTATE::EMISSION) {
        trigger = true;
    }
    return true;
}

bool SkillVorsuoh::AiIsPunching(bool& punching, int /*right*/) {
    if (state() == eSTATE::EMISSION) {
        return false;
    }
    // The jump lands exactly on kCharged, so the punch waits for one more step of holding the
    // pose.
    punching = _chargeRatio > kCharged;
    return true;
}

bool SkillVorsuoh::AiModifyRange(float& range) {
    if (state() != eSTATE::EMISSION) {
        return false;
    }
    range /= 2;
    return true;
}

bool SkillVorsuoh::AiDash(bool& dash, bool& /*jump*/) {
    if (state() != eSTATE::EMISSION) {
        return false;
    }
    dash = true;
    return true;
}

}  // namespace zentrox
