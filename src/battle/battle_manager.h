#pragma once

#include <map>
#include <vector>

#include "battle/battle_timer.h"
#include "battle/team.h"
#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class CreatureBody;
class MessageReader;

/// The hub of one round: who fights for which team, how fast time runs, and who has won. Offline, and on the host, it
/// decides; a client follows the host's messages. What comes after a decision is up to those who answer its events.
class BattleManager : public SingletonBehaviour<BattleManager> {
public:
    static constexpr int kPriority = -100;

    /// The named speeds of a battle. `None` leaves the speed as it is.
    MEMBER_ENUM(eTimeScaleMode, int, Default, Battle, Ready, Paused, Slow, None);

    using Members = std::vector<Ref<CreatureBody>>;
    /// Ends a piece of work, with its success and an error text.
    using Completion = Callback<bool, std::string>;

    /// A creature that arrives after a decision opens the round again.
    void AddMember(eTEAM_ID team, SceneObject& creature);
    void RemoveMember(eTEAM_ID team, SceneObject& creature);
    /// Null for a team that has never had a member.
    const Members* GetMembers(eTEAM_ID team) const;
    const Members* GetEnemyMembers(eTEAM_ID team) const;
    /// Every team's members.
    Members allMembers() const;
    /// Also true for a team that has not arrived yet.
    bool IsAliveAny(eTEAM_ID team) const;
    bool IsOnGroundAny(eTEAM_ID team) const;
    /// The creature that the main screen and the touch controls follow.
    Ref<CreatureBody> mainPlayer() const;
    void DestroyEnemies() const;
    void KillLocalAlly() const;

    /// Weighs nearness against lying straight ahead.
    Ref<CreatureBody> GetForwardEnemy(Vector3 position, Quaternion rotation, eTEAM_ID team) const;
    Ref<CreatureBody> GetForwardEnemy(const Transform& origin, eTEAM_ID team) const;
    /// Passes over enemies that lie on their backs.
    Ref<CreatureBody> GetNearestEnemy(const Transform& origin, eTEAM_ID team) const;
    Ref<CreatureBody> GetNearestDeadAlly(Ref<CreatureBody> myBody, eTEAM_ID team, float range) const;

    eTimeScaleMode timeScaleMode() const { return _timeScaleMode.value(); }
    /// Takes effect in the next frame.
    void SetTimeScaleMode(eTimeScaleMode mode);
    bool isTimeCountVisible() const;
    /// A hit asks for a moment's freeze. Fights play better without one.
    void Hitstop() {}

    /// The sum of this round's physics steps, by which gadgets time themselves; outside a battle, the scaled clock.
    static float RealTime();
    float realTime() const { return _timer.time(); }
    /// The clock that all peers share.
    float battleTime() const { return _battleTimer->battleTime(); }
    /// Takes in a reading of the host's clock.
    void SetBattleTime(float time) { _battleTimer->RecordRecvTime(time); }
    float battleTimeRaw() const { return _battleTimer->battleTimeRaw(); }
    float battleTimerRecvInterval() const { return _battleTimer->recvInterval(); }
    /// One client's latest round trip.
    void SetNetworkDelay(int16_t clientId, float seconds);
    /// How far any client's latest round trip lies above its best.
    float MaxNetworkDelay() const;

    /// A creature has died. The winner is looked for late in this frame.
    void OnKnockDown(Ref<CreatureBody> creature);
    void CheckWinner();
    /// Empty while the round is open.
    Ref<CreatureBody> lastLoser() const { return _isFinished ? _lastLoser : nullptr; }
    /// The round is decided, or its time has run out.
    bool isFinished() const { return _isFinished; }
    bool isTimeup() const { return _isTimeup; }
    /// From a decision until the next ready sign.
    bool isInterval() const { return _isInterval; }
    bool isOnlineStarted() const { return _isOnlineStarted; }
    /// A peer has left: no knock-down decides the round any more.
    bool matchSuspended() const { return _matchSuspended; }
    void SetMatchSuspended(bool suspended) { _matchSuspended = suspended; }
    int hyperModeCount() const { return _hyperModeCount; }
    void SetHyperModeCount(int count) { _hyperModeCount = count; }

    Event<eTEAM_ID> onDecision;
    /// Returning true holds `onWin` back until the completion has been called.
    std::function<bool(Completion)> beforeOnWin;
    Event<> beforeOnLose;
    /// These three come 3 s after the decision. `onDraw` also stands in for one that nobody answers.
    Event<> onWin;
    Event<> onLose;
    Event<> onDraw;

    Event<> onTimeup;
    /// Names the winner when time is up. Without it, time never runs out.
    std::function<eTEAM_ID(BattleManager&)> decideTimeUp;
    Event<> onTimeUpEnd;
    Event<eTimeScaleMode> onTimeScaleChange;

protected:
    void Initialize() override;
    void OnStep() override { _timer.Step(); }
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    struct Team {
        eTEAM_ID id;
        Members members;
    };

    struct RoundTrips {
        float latest;
        float best;
    };

    /// The targetable enemy with the lowest score; one that scores infinity is passed over.
    Ref<CreatureBody> BestEnemy(eTEAM_ID team, const std::function<float(const CreatureBody&)>& score) const;
    Routine ChangeModeNextFrame(eTimeScaleMode mode);
    void ApplyTimeScaleMode(eTimeScaleMode mode);
    Routine LoadTouchCanvas();

    bool wasRingOut() const;
    void ShowDecision(eTEAM_ID winner, bool endsMatch) const;
    void SetWinLoseNetwork(eTEAM_ID winner);
    void SetWinLoseOnTimeup(eTEAM_ID winner);
    void PlayWinloseVoice(bool final, eTEAM_ID team, bool ringOut);
    Routine ReloadScene(eTEAM_ID winner);
    Routine WaitForRewards();
    void RaiseOutcome(eTEAM_ID winner) const;
    Routine TimeupExec();
    void SendWinner(eTEAM_ID team) const;
    void RecvWinner(MessageReader& reader);
    void SendTimeup() const;
    void RecvTimeup(MessageReader& reader);

    std::vector<Team> teamMembers;  ///< in the order in which they arrived
    Observable<eTimeScaleMode> _timeScaleMode;
    TimerClass _timer;
    Ref<BattleTimer> _battleTimer;
    std::map<int16_t, RoundTrips> networkDelay;

    Ref<CreatureBody> _lastLoser;
    bool needKnockDownCheck = false;
    bool _isFinished = false;
    bool _isTimeup = false;
    bool _isInterval = false;
    bool _isOnlineStarted = false;
    bool _matchSuspended = false;
    bool _hasReceivedWinner = false;
    bool _isAwaitingRewards = false;
    int _hyperModeCount = 0;
};

using eTimeScaleMode = BattleManager::eTimeScaleMode;

}  // namespace zentrox
