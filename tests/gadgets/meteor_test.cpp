/*
 * Drops creatures into a scene under shells of several kinds and follows them until they land, die
 * or are let go. Arrive sets up each fall: it prepares an inactive shell, enters the creature, and
 * hangs an active copy of the shell on the creature's look target. While a shell holds its
 * creature, the creature's main body has frozen axes, which is how the tests tell held from free.
 * The chandelier and the beach are never told of a shell by the tests; they have to notice
 * arrivals and landings themselves. The last test needs no scene and reads a damage floor from a
 * static strike count.
 */
#include "gadgets/entrances/meteor.h"

#include "battle/effects/particle_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/environment.h"
#include "engine/render/post_volume.h"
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

    Arrival Arrive(const std::string& kind, Vector3 position = {}) {
        // A cart rides down on a body of its own; the other shells ride with the creature.
        const std::string cart =
            kind == "MeteorTrolley" ? R"(, "RigidBody": {}, "BoxCollider": {"size": [2, 0.5, 2]})" : "";
        // Doubled braces come out of Format as single ones, so only {0} and {1} are filled in: the
        // shell's component name, and for the cart the extra body and collider.
        const Ref<SceneObject> stage = Spawn(Format(
            R"({{"children": {{"Shell": {{"active": false, "components": {{"{0}": {{}}{1}}}}}}}}})", kind, cart));
        const Ref<Meteor> entrance = stage->transform().Find("Shell")->GetComponent<Meteor>();
        // The shell gets the position before the creature enters, as its fall starts from there:
        // asked for at the origin, the creature is expected more than ten units up.
        entrance->SpawnPositionMod(position);
        const Fighter fighter = Enter(eCreatureType::Zwi, position);
        RunFrames(3);
        // The copy comes from an inactive shell, so it has to be switched on by hand, and one more
        // frame lets it take hold before a test looks at it.
        const Ref<Meteor> shell = Instantiate(entrance, fighter.body->lookTarget());
        shell->object().SetActive(true);
        RunFrames(1);
        return {fighter, shell};
    }

    // Compares for equality, so a body with a further axis frozen, or with none, counts as not
    // held.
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

    // The release is awaited first and the height read after it: below 2 shows that the shell let
    // go near the ground and not on the way down.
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
    // More than five units up after a single frame, the creature cannot have been freed by a
    // landing, so the death alone did it.
    EXPECT_GT(arrival.fighter.position().y, 5);
}

TEST_F(MeteorTest, TheCartFreesItsCreaturesTurnOnLandingAsTheOtherShellsDo) {
    const Arrival arrival = Arrive("MeteorTrolley");
    EXPECT_TRUE(IsHeld(arrival.fighter));
    ASSERT_TRUE(PlayUntil([&] { return arrival.fighter.body->isOnGround(); }, 4));
    RunFrames(1);
    EXPECT_FALSE(IsHeld(arrival.fighter));
}

TEST_F(MeteorTest, TheChandelierRidesDownWithTheLowestFallerButNoLowerAndRisesOnceTheyHaveLanded) {
    constexpr float kRest = 12;
    constexpr float kLowest = 4.37f;
    const Ref<SceneObject> chandelier = Spawn(R"({"components": {"MeteorGimmickChandelir": {}}})");
    chandelier->transform().SetPosition({3, kRest, 4});
    RunFrames(1);

    const Arrival first = Arrive("GimmickMeteor", {-4, 0, 0});
    // The head start of 0.3 seconds keeps the first creature the lower one, so the two ground
    // points differ and the test can tell which of them the chandelier follows.
    Play(0.3f);
    const Arrival second = Arrive("GimmickMeteor", {4, 0, 0});
    // The lower ground point, but at least kLowest: 9 and 11 give 9, while 3 and 5 give 4.37.
    const auto expected = [&] {
        return std::max(std::min(first.fighter.body->groundPoint().y, second.fighter.body->groundPoint().y), kLowest);
    };
    // With the lower creature still more than a unit above kLowest, the limit plays no part and
    // the next check measures the following alone.
    ASSERT_GT(first.fighter.body->groundPoint().y, kLowest + 1) << "both still fall";
    EXPECT_NEAR(chandelier->transform().position().y, expected(), 0.05f) << "with the lower of the two";
    EXPECT_LT(first.fighter.body->groundPoint().y, second.fighter.body->groundPoint().y);
    EXPECT_FLOAT_EQ(chandelier->transform().position().x, 3);
    EXPECT_FLOAT_EQ(chandelier->transform().position().z, 4);

    // Waits until the first creature is a full unit below the limit, so a chandelier that still
    // followed it would clearly miss 4.37.
    ASSERT_TRUE(PlayUntil([&] { return first.fighter.body->groundPoint().y < kLowest - 1; }, 3));
    RunFrames(1);
    EXPECT_FLOAT_EQ(chandelier->transform().position().y, kLowest) << "never below its lowest height";

    ASSERT_TRUE(PlayUntil([&] { return !first.shell && !second.shell; }, 4)) << "both have landed";
    const float landed = chandelier->transform().position().y;
    Play(1);
    EXPECT_NEAR(chandelier->transform().position().y, landed + 3, 0.1f) << "it rises three units a second";
    // From about 4.37 up to 12 is some 7.6 units, or 2.5 seconds at three a second. The four
    // seconds in all therefore outlast the rise, and a chandelier that failed to stop would be
    // well past the upper bound.
    Play(3);
    EXPECT_GE(chandelier->transform().position().y, kRest);
    EXPECT_LT(chandelier->transform().position().y, kRest + 0.1f) << "and stays where it hung";
}

TEST_F(MeteorTest, TheBeachTurnsToNightAtTheFirstRockAndStaysSoWhileItsStarsFallOnlyWithRocks) {
    const Ref<SceneObject> beach = Spawn(R"({
        "components": {"MeteorGimmickBeach": {"_effects": ["Stars"], "_nightLighting": "stages/beach/night",
                                              "_postProcessNihgt": "Grade"}},
        "children": {
            "Grade": {"active": false, "components": {"PostVolume": {"weight": 0}}},
            "Stars": {"active": false, "components": {"ParticleEmitter": {"loop": true}, "ParticleController": {}}}}})");
    const Ref<SceneObject> stars = &beach->transform().Find("Stars")->object();
    const Ref<PostVolume> night = beach->transform().Find("Grade")->GetComponent<PostVolume>();
    // The sky is read before any rock arrives, since the night changes the shared environment and
    // the day's colour could not be had from it later.
    const Color daySky = Environment::current().ambientSky;
    RunFrames(1);
    EXPECT_FALSE(stars->activeSelf());

    const Arrival first = Arrive("GimmickMeteor");
    EXPECT_TRUE(stars->activeSelf());
    EXPECT_TRUE(stars->GetComponent<ParticleController>()->isPlaying());
    // A little longer than the two-second change, so the weight has reached its end value and the
    // sky read below is the full night's.
    Play(2.2f);
    EXPECT_TRUE(night->object().activeSelf());
    EXPECT_FLOAT_EQ(night->weight(), 1) << "the change takes two seconds";
    const Color nightSky = Environment::current().ambientSky;
    EXPECT_NE(nightSky, daySky);

    ASSERT_TRUE(PlayUntil([&] { return !first.shell; }, 4));
    RunFrames(1);
    EXPECT_FALSE(stars->GetComponent<ParticleController>()->isPlaying()) << "the stars stop with the last rock";
    EXPECT_EQ(Environment::current().ambientSky, nightSky) << "the night stays";

    const Arrival second = Arrive("GimmickMeteor", {4, 0, 0});
    EXPECT_TRUE(stars->GetComponent<ParticleController>()->isPlaying()) << "and fall again with the next";
    // The second rock must still exist here; otherwise the stars seen playing could be left over
    // and not due to it.
    EXPECT_TRUE(second.shell);
}

TEST_F(MeteorTest, TheStrikesDamageFloorGrowsWithEachStrikeTakenUpToItsCap) {
    // The floor is 10 plus 10 for each strike, cut off at 49: one strike gives 20, three give 40,
    // and the fourth would give 50 but stays at 49. helperIndex is static, so it is set anew
    // before each call.
    std::vector<float> floors;
    for (int strikes = 1; strikes <= 5; ++strikes) {
        UIResult::helperIndex = strikes;
        floors.push_back(AirSupport::addDamage());
    }
    EXPECT_THAT(floors, testing::ElementsAre(20, 30, 40, 49, 49));
}

}  // namespace
}  // namespace zentrox
