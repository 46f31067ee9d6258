#pragma once

#include <map>
#include <vector>

#include "battle/team.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class CreatureBody;

/// The hub of one battle: who is in it, and on which side.
// TODO(battle): the enemy queries, the time-scale modes, the clock and the decisions.
class BattleManager : public SingletonBehaviour<BattleManager> {
public:
    /// Creatures ask whether there is a battle as they are created.
    static constexpr int kPriority = -100;

    using Members = std::vector<Ref<CreatureBody>>;

    MEMBER_ENUM(eTimeScaleMode, int, Default, Battle, Ready, Paused, Slow, None);

    eTimeScaleMode timeScaleMode() const { return _timeScaleMode.value(); }
    // TODO(battle): apply the mode's time scale, and tell the SoundManager (OnTimeScaleChange).
    void SetTimeScaleMode(eTimeScaleMode mode) { _timeScaleMode.Set(mode); }

    void AddMember(eTEAM_ID team, SceneObject& creature);
    void RemoveMember(eTEAM_ID team, SceneObject& creature);
    /// Null for a team that never had a member.
    const Members* GetMembers(eTEAM_ID team) const;
    /// The creature that the main screen follows.
    Ref<CreatureBody> mainPlayer() const;
    /// The nearest dead team mate whose edge is within `range`, measured along the ground.
    Ref<CreatureBody> GetNearestDeadAlly(Ref<CreatureBody> myBody, eTEAM_ID team, float range) const;

    /// The battle began online, whatever has become of the connection since.
    bool isOnlineStarted() const { return false; }

    /// A creature is out of the battle.
    void OnKnockDown(Ref<CreatureBody> creature) { _lastLoser = creature; }
    void Hitstop() {}

    /// Seconds by which the slowest client lags behind the best it has done.
    float MaxNetworkDelay() const { return 0; }
    /// Seconds between the last two receipts of the host's clock.
    float battleTimerRecvInterval() const { return 0; }

    /// How often any creature has entered hyper mode.
    int hyperModeCount() const { return _hyperModeCount; }
    void SetHyperModeCount(int count) { _hyperModeCount = count; }

private:
    std::map<eTEAM_ID, Members> _teamMembers;
    Observable<eTimeScaleMode> _timeScaleMode;
    Ref<CreatureBody> _lastLoser;
    int _hyperModeCount = 0;
};

}  // namespace zentrox
