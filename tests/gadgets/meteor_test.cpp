#include "gadgets/entrances/meteor.h"

#include "creatures/body/creature_body.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/entrances/air_support.h"
#include "screens/results/ui_result.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

/// A creature that comes by a shell of one kind, put below its look target as the level spawner does.
class MeteorTest : public CreatureTest {
protected:
    struct Arrival {
        Fighter fighter;
        Ref<Meteor> shell;
    };

    Arrival Arrive(const std::string& kind) {
        // A cart rides down on a body of its own; the other shells ride with the creature.
        const std::string cart =
            kind == "MeteorTrolley" ? R"(, "RigidBody": {}, "BoxCollider": {"size": [2, 0.5, 2]})" : "";
        const Ref<SceneObject> stage = Spawn(Format(
            R"({{"children": {{"Shell": {{"active": false, "components": {{"{0}": {{}}{1}}}}}}}}})", kind, cart));
        const Ref<Meteor> entrance = stage->transform().Find("Shell")->GetComponent<Meteor>();
        Vector3 position{0, 0, 0};
        entrance->SpawnPositionMod(position);
        const Fighter fighter = Enter(eCreatureType::Zwi, position);
        RunFrames(3);
        const Ref<Meteor> shell = Instantiate(entrance, fighter.body->lookTarget());
        shell->object().SetActive(true);
        RunFrames(1);
        return {fighter, shell};
    }

    static bool IsHeld(const Fighter& fighter) {
        return fighter.body->mainRigidbody()->frozenAxes() == FrozenAxes::RotationX;
    }
};

TEST_F(MeteorTest, TheRockStartsTenAboveAndLetsGoOnceItsCreatureLands) {
    const Arrival arrival = Arrive("Meteor");
    EXPECT_GT(arrival.fighter.position().y, 10);
    EXPECT_TRUE(IsHeld(arrival.fighter));
    EXPECT_TRUE(arrival.shell->isHolding());
    EXPECT_TRUE(arrival.shell->groundPoint());

    ASSERT_TRUE(PlayUntil([&] { return !IsHeld(arrival.fighter); }, 4));
    EXPECT_LT(arrival.fighter.position().y, 2);
    Play(0.1f);
    EXPECT_FALSE(arrival.shell) << "a shell without a renderer breaks at once";
}

TEST_F(MeteorTest, ACreatureThatDiesInTheAirIsLetGoAtOnce) {
    const Arrival arrival = Arrive("Meteor");
    arrival.fighter.body->KillSilent();
    RunFrames(1);
    EXPECT_FALSE(IsHeld(arrival.fighter));
    EXPECT_GT(arrival.fighter.position().y, 5);
}

TEST_F(MeteorTest, TheCartFreesItsCreaturesTurnOnLandingAsTheOtherShellsDo) {
    const Arrival arrival = Arrive("MeteorTrolley");
    EXPECT_TRUE(IsHeld(arrival.fighter));
    ASSERT_TRUE(PlayUntil([&] { return arrival.fighter.body->isOnGround(); }, 4));
    RunFrames(1);
    EXPECT_FALSE(IsHeld(arrival.fighter));
}

TEST_F(MeteorTest, TheStrikesDamageFloorGrowsWithEachStrikeTakenUpToItsCap) {
    std::vector<float> floors;
    for (int strikes = 1; strikes <= 5; ++strikes) {
        UIResult::helperIndex = strikes;
        floors.push_back(AirSupport::addDamage());
    }
    EXPECT_THAT(floors, testing::ElementsAre(20, 30, 40, 49, 49));
}

}  // namespace
}  // namespace zentrox
