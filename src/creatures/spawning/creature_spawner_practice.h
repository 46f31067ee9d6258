#pragma once

#include "creatures/spawning/creature_spawner.h"

namespace zentrox {

/// Spawns the practice arena: the player against the practice dummy, or, from the campaign, against the player's own
/// second party member.
class CreatureSpawnerPractice : public CreatureSpawner {
public:
    /// A campaign practice against the partner, who is there.
    static bool isCampaignOpponentIsPartner();

    /// The opponent is the player's partner, and not the dummy.
    static inline bool opponentIsParter = false;
    /// The practice fight stands for a campaign one: its rules and its difficulty hold.
    static inline bool isCampaign = false;

    /// Starts a practice battle from the scene's own list; for tests.
    Routine DebugLoad();

protected:
    void ListFields(FieldList& fields) override;
    PlayerInfoList playerInfo() const override;
    Routine LoadResult() override { co_return; }
    bool isOnline() const override { return false; }
    Ref<Transform> GetSpawnPos(int index) const override;

private:
    int _debugEnableCount = 1;
    PlayerInfoList _playerInfo;
};

}  // namespace zentrox
