/*
 * Loads stages and bare spawners, then checks which creatures, teams, cameras and colours come of
 * them. Player slots and match settings are shared static state that spawning reads, so a versus
 * test has to write its changes before it opens the scene. The trial tests give a spawner its own
 * list in JSON instead, add the stage beside it and wait for the creatures to turn up. The
 * catalogue tests at the end spawn nothing and question the dictionaries directly.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/creature_dictionary.h"
#include "engine/physics/rigid_body.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/save/unit_param_for_save.h"
#include "gadgets/gadget.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SpawningTest : public GameTest {
protected:
    // Returns a reference into the shared player infos, so assigning through it sets up the next
    // scene to be opened.
    static PlayerInfo& Slot(int index) { return PlayerInfos::SetPlayerInfo(index, eGameMode::Versus); }

    /// Named by kind and slot.
    static Ref<CreatureBody> Spawned(std::string_view name) {
        // The lookup is dereferenced at once, so the creature has to exist already; a test for
        // absence calls Scenes::FindByName itself.
        return Scenes::FindByName(name)->GetComponent<CreatureBody>();
    }
};

TEST_F(SpawningTest, ATagMatchGetsItsTeamsViewsAndColours) {
    PlayerInfos::SetRule(eMatchRule::Vs_Tag, eGameMode::Versus);
    for (int slot = 0; slot < 4; ++slot) {
        Slot(slot).creatureType = eCreatureType::Zwi;
        // Two local slots and two CPU ones: the camera count of 2 expected below matches the local
        // players, not the four creatures.
        Slot(slot).inputType = slot < 2 ? eInputType::Local : eInputType::Cpu;
    }
    Slot(2).color = 4;
    OpenScene("stage_ring");

    std::vector<int> colors;
    for (const std::string_view name : {"zwi0", "zwi1", "zwi2", "zwi3"}) {
        colors.push_back(Spawned(name)->GetComponent<MaterialReplacer>()->color());
    }
    // Slot 2 keeps the 4 it was given. The others take the lowest colour still free in slot order,
    // so slot 3 gets 2, as 0 and 1 are gone.
    EXPECT_THAT(colors, ElementsAre(0, 1, 4, 2));
    EXPECT_THAT(*BattleManager::Instance()->GetMembers(eTEAM_ID::P1), ElementsAre(Spawned("zwi2"), Spawned("zwi3")));
    EXPECT_EQ(CameraManager::Instance()->camerasCount(), 2);
    EXPECT_EQ(BattleManager::Instance()->mainPlayer(), Spawned("zwi0"));
}

TEST_F(SpawningTest, TheSidesChangePlacesEveryOtherBattle) {
    OpenScene("stage_ring");
    // Copied out as a value before the second OpenScene, because the creature it is read from
    // belongs to the first battle.
    const Vector3 enemyPlace = Spawned("zwi1")->spawnPosition();
    MatchInfos::battleCount = 1;
    OpenScene("stage_ring");
    EXPECT_THAT(Spawned("zwi0")->spawnPosition(), IsNear(enemyPlace, 0.1f));
}

TEST_F(SpawningTest, AnUnknownKindIsReportedAndTheCoverStillLifts) {
    // A value outside the named kinds, to reach the error path. Exactly one error may come of it,
    // and slot 0 must still get its creature.
    Slot(1).creatureType = static_cast<eCreatureType>(99);
    OpenScene("stage_ring");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("kind 99")));
    EXPECT_TRUE(Spawned("zwi0"));
}

/// A spawner of one kind on an empty scene, with four spawn points about the middle of the ring.
std::string SpawnerOn(std::string_view component, std::string_view fields) {
    // Doubled braces come out of Format as single ones. The fields go in before a comma, so they
    // must be at least one JSON member and must not end in a comma themselves.
    return Format(R"({{"components": {{"{0}": {{{1}, "_spawnPos": ["P0", "P1", "P2", "P3"]}}}},
        "children": {{"P0": {{"position": [0, 0, -5]}}, "P1": {{"position": [0, 0, 5]}},
                      "P2": {{"position": [-4, 0, -5]}}, "P3": {{"position": [4, 0, 5]}}}}}})",
                  component, fields);
}

TEST_F(SpawningTest, ATrialSpawnerPutsItsScenesListOnTheStage) {
    // Its stage, loaded beside it, leaves its own spawners out.
    Spawn(SpawnerOn("CreatureSpawnerDebug",
                    R"("_playerInfo": [{"creatureType": "Hair", "inputType": "Local", "_teamId": "P0"},
                                        {"creatureType": "Mitten", "inputType": "Cpu", "_teamId": "P1", "playerIndex": 1}])"));
    Scenes::LoadNow("stage_ring", LoadMode::Additive);
    // The creatures are not there as soon as the load returns, so frames are run until the one in
    // slot 1 exists.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Scenes::FindByName("mitten1")); }));
    EXPECT_FALSE(Scenes::FindByName("zwi1")) << "the versus list is left alone";
    EXPECT_EQ(BattleManager::Instance()->mainPlayer(), Spawned("hair0"));
}

// A creature can be out in the frame it is made, before its gadgets are handed over: they must lie free then, as they
// would had it died holding them, and not be gripped by arms that a dead creature holds still where it fell.
TEST_F(SpawningTest, ACreatureOutBeforeItsGadgetsAreHandedOverLeavesItsTwoHandGadgetFree) {
    Spawn(SpawnerOn("CreatureSpawnerDebug",
                    R"("_playerInfo": [{"creatureType": "Hair", "inputType": "Local", "_teamId": "P0"},
                                        {"creatureType": "Dungeness", "gadGet": ["Chainsaw", "None"], "inputType": "Cpu",
                                         "_teamId": "P1", "playerIndex": 1}])"));
    Scenes::LoadNow("stage_ring", LoadMode::Additive);
    // Searches afresh on each call, since RunUntil asks again as frames pass. An empty Ref
    // converts to false and means that it has not been made yet.
    const auto made = [] {
        const auto bodies = Scenes::FindAll<CreatureBody>();
        const auto found = std::ranges::find_if(
            bodies, [](const Ref<CreatureBody>& body) { return body->object().name().starts_with("dungeness"); });
        return found == bodies.end() ? Ref<CreatureBody>{} : *found;
    };
    ASSERT_TRUE(RunUntil([&made] { return static_cast<bool>(made()); }));
    const Ref<CreatureBody> body = made();
    const Ref<ArmController> arms = body->armController();
    // Guards the premise: had the gadget been handed over already, the Kill below would test
    // dropping it instead of never receiving it.
    ASSERT_FALSE(arms->GetGadget(0)) << "its gadgets come a frame after it is made";
    body->Kill();

    // Looks for the saw by type among all gadgets in the scene, because it cannot be reached
    // through arms that are expected never to hold it.
    const auto saw = [] {
        for (const Ref<Gadget>& gadget : Scenes::FindAll<Gadget>()) {
            if (gadget->gadgetType() == eGadgetType::Chainsaw) {
                return gadget;
            }
        }
        return Ref<Gadget>{};
    };
    ASSERT_TRUE(RunUntil([&saw] { return static_cast<bool>(saw()); }));
    // Leaves time for a late grip to show, so that the checks do not pass merely because they came
    // too early.
    RunSeconds(1);
    EXPECT_FALSE(arms->GetGadget(0));
    EXPECT_FALSE(arms->GetGadget(1));
    EXPECT_EQ(saw()->state(), Gadget::eSTATE::Idle);
    EXPECT_FALSE(saw()->mainRigidbody()->isKinematic()) << "it lies loose, as a dropped one does";
}

using CatalogueTest = GameTest;

TEST_F(CatalogueTest, CyclingStopsOnlyAtKindsThatAreOpenInVersus) {
    const CreatureDictionary& catalogue = *CreatureDictionary::Instance();
    std::set<eCreatureType> seen;
    // Stops at the first kind met twice. Stepping by -1 must therefore wrap round, and the size
    // check below shows that no open kind was skipped on the way.
    for (eCreatureType type = eCreatureType::Zwi; seen.insert(type).second; type = catalogue.NextCreature(type, -1)) {
        EXPECT_TRUE(catalogue.GetCreatureInfo(type)->versusAvailable());
    }
    EXPECT_EQ(seen.size(), catalogue.GetVersusAvailableCreatures().size());
    EXPECT_GE(seen.size(), 8);

    CreatureDictionary closed;
    // The only entry is disabled, so there is nowhere to step to. NextCreature must then hand back
    // the kind it was given instead of searching for ever.
    closed.ReadFields(Json::Parse(R"({"_creatureInfos": [{"_type": "Blue", "_available": "Disabled"}]})"));
    EXPECT_EQ(closed.NextCreature(eCreatureType::Zwi, 1), eCreatureType::Zwi);
}

TEST_F(CatalogueTest, ItemIdsNameKindsLetterForLetter) {
    // The kind is what follows the first four letters, and its case counts: "Deer" matches and
    // "DEER" does not. An id shorter than that prefix gives None as well.
    EXPECT_EQ(CreatureDictionary::ItemIdToType("VoskDeer"), eCreatureType::Deer);
    EXPECT_EQ(CreatureDictionary::ItemIdToType("VoskDEER"), eCreatureType::None);
    EXPECT_EQ(CreatureDictionary::ItemIdToType("Vo"), eCreatureType::None);
}

TEST_F(CatalogueTest, TheRandomStageDrawsEveryRealOne) {
    const StageDictionary& stages = *StageDictionary::Instance();
    // The last entry stands for the random choice. It is selected once, yet every call in the loop
    // has to be able to draw anew, or the set could not fill up.
    MatchInfos::stageIndex = stages.stageCount() - 1;
    std::set<std::string> drawn;
    for (int draw = 0; draw < 50; ++draw) {
        MatchInfos::CalcStageRandomIndexIfNeeded();
        drawn.insert(stages.GetStageInfo(MatchInfos::stageIndex).sceneName());
    }
    // One less than the count, because the random entry itself must never be drawn.
    EXPECT_EQ(drawn.size(), stages.stageCount() - 1);
    EXPECT_FALSE(drawn.contains(""));
}

}  // namespace
}  // namespace zentrox
