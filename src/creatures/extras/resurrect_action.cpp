/*
 * Each step looks for a dead ally in reach and, while the input is held and this creature is
 * alive, heals it and counts the time. Progress is written into the ally's own component and sent
 * through it, so that other peers see it there.
 */
#include "creatures/extras/resurrect_action.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "input/input_base.h"

namespace zentrox {

REGISTER_COMPONENT(ResurrectAction);

void ResurrectAction::OnStart() {
    _inputBase = GetComponent<InputBase>();
    _body = GetComponent<CreatureBody>();
    // A component's ratio is sent by whoever revives its creature, so the message is accepted from
    // anyone.
    RegisterMessageHandler(&ResurrectAction::RecvRecov, MsgRecovRatio, eSender::Anyone);
}

float ResurrectAction::resurrectingRatio() const {
    if (!_resurrectingTarget) {
        return 0;
    }
    // With no damage at the start there is nothing to divide by, and the time held is the whole
    // progress.
    if (_startDamageCount <= 0) {
        return _ratio;
    }
    const float half = _startDamageCount / 2;
    // The slower of time and healing counts. From 100 damage, half is 50; at 75 the healing stands
    // at 0.5, but after 0.3 s the result is 0.3.
    return std::min(_ratio, 1 - (_resurrectingTarget->_body->damageCount() - half) / half);
}

void ResurrectAction::OnStep() {
    if (!_body->isDead()) {
        _recovRatio = 0;
    }
    FindTarget();
    if (_resurrectingTarget && _body->isAliveNormal() && _inputBase && _inputBase->doResurrect()) {
        Revive(*_resurrectingTarget);
    } else {
        // Letting go loses the time held, but not the healing done. Zero here also makes the next
        // revival send its first ratio at once.
        _recovSended = 0;
        _ratio = 0;
    }
}

void ResurrectAction::FindTarget() {
    constexpr float kReachInRadii = 2;

    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    const Ref<CreatureBody> ally =
        battle ? battle->GetNearestDeadAlly(_body, _body->teamId(), kReachInRadii * _body->bodyRadius()) : nullptr;
    if (!ally || ally->HasBodyFlag(CreatureBody::BodyFlags::RecoverDisabe)) {
        _resurrectingTarget = nullptr;
    } else if (!_resurrectingTarget || _resurrectingTarget->_body != ally) {
        _resurrectingTarget = ally->GetComponent<ResurrectAction>();
        // Taken once for each target: an ally that is left at 60 and found again has to come down
        // to 30.
        _startDamageCount = ally->damageCount();
    }
}

void ResurrectAction::Revive(ResurrectAction& target) {
    constexpr float kHealingPerSecond = 10;
    constexpr float kLeastSeconds = 1;
    constexpr float kProgressWorthSending = 0.1f;

    _ratio += Time::kStepSeconds;
    target._recovRatio = resurrectingRatio();
    target._body->DamageRecover(kHealingPerSecond * Time::kStepSeconds);

    if (_ratio >= kLeastSeconds && target._body->damageCount() <= _startDamageCount / 2) {
        _ratio = 0;
        target._body->StartRecover(false);
        target._recovRatio = 0;
    } else if (_recovSended == 0 || std::abs(target._recovRatio - _recovSended) > kProgressWorthSending) {
        // Later ratios go out when they differ from this one by more than 0.1, not at every step.
        _recovSended = target._recovRatio;
        if (isOnline()) {
            target.SendRecov();
        }
    }
}

void ResurrectAction::SendRecov() {
    Log::Info("SendRecov:{0}", _recovRatio);
    MessageWriter writer = SendMessageStart(MsgRecovRatio);
    writer.WriteFloat(_recovRatio);
    SendMessageEnd(writer, eNetworkChannels::PreferReliable);
}

void ResurrectAction::RecvRecov(MessageReader& reader) {
    _recovRatio = Clamp01(reader.ReadFloat());
    Log::Info("RecvRecov:{0}", _recovRatio);
}

}  // namespace zentrox
