#include <algorithm>
#include <numeric>

#include "battle/levels/level_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using CampaignEconomyTest = GameTest;

/// What one pass of every stage pays at a difficulty, from its enemies.
int PassSouls(int difficulty) {
    const LevelDictionary& catalogue = *LevelDictionary::Instance();
    int souls = 0;
    for (int stage = 0; stage < catalogue.stageCount(); ++stage) {
        const LevelDictionary::Stage& each = *catalogue.GetStage(static_cast<eStages>(stage));
        for (int level = 0; level < each.levelCount(); ++level) {
            const LevelSpawnData* data = each.GetLevelSpawnData(level, difficulty);
            if (!data || data->IsInfinit()) {
                continue;
            }
            for (const LevelSpawnData::SpawnData& enemy : data->spawnData) {
                souls += CreatureSpawnerLevel::EnemySouls(enemy, difficulty);
            }
        }
    }
    return souls;
}

// A player spends about half of the souls on creatures and the rest on growth and gadgets. A first pass at normal
// difficulty then buys the cheaper half of the kinds, and the harder passes the rest: the roster is complete during the
// second very hard one.
TEST_F(CampaignEconomyTest, ANormalPassBuysTheCheaperHalfOfTheRosterAndTheHarderPassesTheRest) {
    std::vector<int> prices;
    for (int kind = 0; kind < ToInt(eCreatureType::Num); ++kind) {
        prices.push_back(CreatureDictionary::Instance()->GetCreatureInfo(static_cast<eCreatureType>(kind))->Price());
    }
    std::ranges::sort(prices);
    const int roster = std::accumulate(prices.begin(), prices.end(), 0);

    const int normal = PassSouls(0);
    EXPECT_GT(normal, roster * 2 / 5) << normal << " of " << roster;
    EXPECT_LT(normal, roster / 2) << normal << " of " << roster;

    int kinds = 0;
    for (int budget = normal / 2; kinds < std::ssize(prices) && prices[kinds] <= budget; ++kinds) {
        budget -= prices[kinds];
    }
    EXPECT_EQ(kinds, std::ssize(prices) / 2);

    const int throughFirstVeryHard = normal + PassSouls(1) + PassSouls(3);
    EXPECT_LT(throughFirstVeryHard / 2, roster);
    EXPECT_GE((throughFirstVeryHard + PassSouls(5)) / 2, roster);
}

}  // namespace
}  // namespace zentrox
