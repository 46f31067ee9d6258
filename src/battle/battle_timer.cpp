/*
 * Each peer sums its own scaled time, and the host sends its sum at intervals, noting each send
 * through RecordRecvTime(). From the second receipt on, battleTime() moves from the local sum to
 * the estimate.
 */
#include "battle/battle_timer.h"

#include "net/network_manager_for_objects.h"
#include "online/match_messages.h"

namespace zentrox {

void BattleTimer::OnFrame() {
    if (isReady()) {
        _readyLerp += Time::delta();
    }
    _battleTime += Time::delta();
    _timeFromSend += Time::delta();

    const bool isHosting = NetworkManager::isOnline() && NetworkManager::IsHost();
    if (isHosting && _timeFromSend > NetworkManagerForObjects::Instance()->networkIntervalMultiply()) {
        Broadcast();
    }
}

void BattleTimer::Broadcast() {
    _timeFromSend = 0;
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::BattleTime);
    writer.WriteFloat(_battleTime);
    NetworkManager::Instance()->Send(writer, eNetworkChannels::Unreliable);
    RecordRecvTime(_battleTime);
}

void BattleTimer::RecordRecvTime(float time) {
    _older = std::exchange(_newer, {Time::now(), time});
    ++_receiptCount;
}

float BattleTimer::Estimate() const {
    // Equal clocks, as before the first receipt, would divide by zero.
    if (recvInterval() == 0) {
        return _newer.recved;
    }
    // With 50 received at clock 10 and 51 at clock 11, clock 11.5 gives 50.5; past 12 it runs on
    // beyond 51.
    return LerpUnclamped(_older.recved, _newer.recved, (Time::now() - _newer.recvTime) / recvInterval());
}

float BattleTimer::battleTime() const {
    constexpr float kBlendSeconds = 3;
    // 1.5 seconds after the timer became ready, both clocks weigh half.
    return isReady() ? Lerp(_battleTime, Estimate(), _readyLerp / kBlendSeconds) : _battleTime;
}

}  // namespace zentrox
