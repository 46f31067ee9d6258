#pragma once

namespace zentrox {

/// Spawns the player and the opponent of the practice arena.
// TODO(campaign): the spawner itself.
class CreatureSpawnerPractice {
public:
    static bool isCampaignOpponentIsPartner() { return false; }

    /// The opponent is the player's partner, and not the dummy.
    static inline bool opponentIsParter = false;
    /// The practice fight stands for a campaign one: its rules and its difficulty hold.
    static inline bool isCampaign = false;
};

}  // namespace zentrox
