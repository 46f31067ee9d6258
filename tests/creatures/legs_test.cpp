/*
 * Checks the leg controller first as bare arithmetic and then inside a living creature. The
 * placement test fills a LegControllerJob by hand and asks for single foot targets, with no scene
 * or physics. The Legs tests tap a dash in the air, toward a wall, past an enemy or into a face
 * that cannot be climbed, and follow the controller's state, its ground normals and the tilt of
 * the body. Distances are mostly multiples of the body radius, which keeps the set-up valid if a
 * creature's size changes.
 */
#include "creatures/legs/leg_controller_job.h"
#include "framework/math/vector_extensions.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

using STATE = LegController::STATE;

TEST(LegPlacement, AFootSwingsAlongItsStepAndGripsOnlyInTheLowerHalfOfItsTurn) {
    constexpr float kRadius = 0.8f;
    // Must use the same 0.9 as `_radiusHeightRatio` below, or the expected heights no longer match
    // the job.
    constexpr float kLift = 0.9f * kRadius;
    constexpr float kSqrtHalf = 0.70710678f;
    struct Case {
        const char* what;
        bool inBattle;
        Vector3 moving;
        float turn;
        float phase;
        Vector3 target;
        bool grips;
    };
    // Phase 0 is the front of the swing, a quarter turn the top and minus a quarter the bottom.
    // Height follows the sine, 0.72 * 0.707 = 0.51 at 0.75 pi, while the reach there is half the
    // radius, -0.4. Without movement the phase still lifts a foot in a battle, but on a menu the
    // same phase puts it down.
    const Case cases[] = {
        {"ahead, at the front of its swing", true, Vector3::forward, 0, 0, {0, 0, kRadius}, false},
        {"ahead, at the top", true, Vector3::forward, 0, kPi / 2, {0, kLift, 0}, false},
        {"ahead, going back up", true, Vector3::forward, 0, 0.75f * kPi, {0, kLift * kSqrtHalf, -kRadius / 2}, false},
        {"ahead, pressed down", true, Vector3::forward, 0, -kPi / 2, {0, -kLift, 0}, true},
        {"turning on the spot", true, {}, 0.5f, 0, {0, 0, 0.5f * kRadius}, false},
        {"standing in a battle", true, {}, 0, kPi / 2, {0, kLift, 0}, false},
        {"standing on a menu", false, {}, 0, kPi / 2, {0, -kLift, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegControllerJob job;
        job.param.inBattle = c.inBattle;
        job.update = {._moving = c.moving,
                      ._moveRotY = c.turn,
                      .movingIsZero = c.moving == Vector3::zero,
                      .stepVector = c.moving,
                      ._radiusHeightRatio = 0.9f,
                      ._radiusWidthRatio = 1};
        for (const int side : {0, 1}) {
            // Starts false, so the pressed-down case passes only if the call itself sets it.
            bool grips = false;
            EXPECT_THAT(job.CalcTargetPos(side, grips, {}, kRadius, c.phase), IsNear(c.target, 1e-5f));
            EXPECT_EQ(grips, c.grips);
        }
    }
}

class Legs : public CreatureTest {
protected:
    // Taps the dash for a single step and leaves `walk` held, so a test that wants the creature to
    // stop must clear it.
    void Dash(const Fighter& fighter, Vector3 direction, bool ontoWall = false) {
        fighter.input->walk = direction;
        fighter.input->dashes = true;
        fighter.input->takesWall = ontoWall;
        RunSteps(1);
        fighter.input->dashes = fighter.input->takesWall = false;
    }
};

TEST_F(Legs, ADashWithNoGroundUnderfootIsDroppedUnlessTheJumpIsHeld) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    fighter.body->WarpPosition(fighter.position() + Vector3::up * 30);
    RunSteps(2);

    // Held jump keeps the dash waiting in PREPARE_DASH for the whole fall. One step after the
    // release it must be gone, or it would go off by itself on landing.
    fighter.input->jumps = true;
    Dash(fighter, Vector3::forward);
    Play(1.5f);
    EXPECT_EQ(fighter.legs->State(), STATE::PREPARE_DASH);

    fighter.input->jumps = false;
    RunSteps(1);
    EXPECT_EQ(fighter.legs->State(), STATE::WALK);
    ASSERT_TRUE(PlayUntil([&] { return fighter.legs->anyOnGround(); }, 4));

    Play(1);
    Dash(fighter, Vector3::forward);
    EXPECT_TRUE(PlayUntil([&] { return fighter.legs->isDash(); }, 0.5f)) << "the legs dash again once they stand";
}

TEST_F(Legs, ADashTakesAWallOfTheStageButNotAnEnemyInTheWay) {
    keepsCameras = true;
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Vector3 start = fighter.position();
    const float radius = fighter.body->bodyRadius();
    // The near face stands 4 radii ahead and the enemy at 2.5, so the enemy blocks the way: with a
    // radius of 2 they are at 8 and 5.
    AddScenery("WalkableWall", start + Vector3::forward * (4 * radius + 5), {40, 40, 10});
    const Fighter enemy =
        Enter(eCreatureType::Zwi, XZVector(start) + Vector3::forward * 2.5f * radius, 180, eTEAM_ID::P1);
    Play(1);

    Dash(fighter, Vector3::forward, true);
    EXPECT_EQ(fighter.legs->State(), STATE::PREPARE_DASH);
    EXPECT_FALSE(fighter.legs->dashToWall());
    EXPECT_EQ(fighter.legs->groundNormalLerped(), Vector3::up);

    DestroyNow(enemy.body->object());
    fighter.input->walk = {};
    // The first dash has to be over and the creature back at its start, so that the second differs
    // only in the missing enemy.
    ASSERT_TRUE(PlayUntil([&] { return fighter.legs->State() == STATE::WALK; }, 4));
    fighter.body->WarpPosition(start);
    Play(1);
    Dash(fighter, Vector3::forward, true);
    EXPECT_TRUE(fighter.legs->dashToWall());
    // The face looks toward -z, so its normal is `back`. The lerped normal must have arrived
    // already, within the one step of the tap.
    EXPECT_THAT(fighter.legs->groundNormalLerped(), IsNear(Vector3::back));
}

TEST_F(Legs, LeavingAWallTurnsTheGroundUpAtOnceAndTheCreatureDropsToTheFloor) {
    keepsCameras = true;
    AddScenery("WalkableWall", {0, 100, 12}, {200, 200, 10});
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    fighter.input->walk = Vector3::forward;
    fighter.input->dashes = fighter.input->takesWall = true;
    Play(2.5f);
    fighter.input->dashes = fighter.input->takesWall = false;
    // It must cling to the wall without any input, or the drop below would prove nothing about
    // `leavesWall`.
    fighter.input->walk = {};
    Play(2);
    ASSERT_TRUE(fighter.legs->onWallWalk());
    ASSERT_GT(fighter.position().y, 10);

    fighter.input->leavesWall = true;
    RunSteps(1);
    EXPECT_FALSE(fighter.legs->onWallWalk());
    EXPECT_EQ(fighter.legs->groundNormal(), Vector3::up);
    // The lerped normal has to jump too. If it blended, the legs would go on treating the wall as
    // ground for a while.
    EXPECT_EQ(fighter.legs->groundNormalLerped(), Vector3::up);

    Play(0.5f);
    fighter.input->leavesWall = false;
    EXPECT_TRUE(PlayUntil([&] { return fighter.position().y < 2 * fighter.body->groundHeight(); }, 5));
    Play(2);
    EXPECT_FALSE(fighter.legs->onWallWalk());
    EXPECT_LT(fighter.tilt(), 15);
    EXPECT_LT(fighter.position().z, 7 - fighter.body->bodyRadius()) << "it stands clear of the wall";
}

TEST_F(Legs, ACreatureThatRunsIntoAFaceItCannotClimbStaysOnItsLegsAndStandsOnThemOnceItLetsGo) {
    // The faces are 40 wide, so lanes 60 apart leave 20 between neighbours.
    constexpr float kApart = 60;
    const eCreatureType kinds[] = {eCreatureType::Zwi, eCreatureType::Blue, eCreatureType::OHomora,
                                   eCreatureType::Takaashi};
    std::vector<Fighter> fighters;
    std::vector<float> faces;
    for (const eCreatureType kind : kinds) {
        const Fighter fighter = EnterSettled(kind, Vector3::right * (kApart * static_cast<float>(fighters.size())));
        const float face = fighter.position().z + 2.5f * fighter.body->bodyRadius();
        AddScenery("Ground", XZVector(fighter.position()) + Vector3{0, 20, face + 5}, {40, 40, 10});
        fighters.push_back(fighter);
        faces.push_back(face);
    }
    Play(0.5f);
    for (const Fighter& fighter : fighters) {
        Dash(fighter, Vector3::forward);
    }

    // It keeps the stick forward, as a computer does whose rival stands beyond the face.
    Play(1.5f);
    std::vector<float> steepest(fighters.size());
    // Sampling begins after the impact and looks at each step, so a brief lurch counts as much as
    // a lasting lean.
    for (int step = 0; step < RoundToInt(2 / Time::kStepSeconds); ++step) {
        RunSteps(1);
        for (size_t index = 0; index < fighters.size(); ++index) {
            steepest[index] = std::max(steepest[index], fighters[index].tilt());
        }
    }
    for (const Fighter& fighter : fighters) {
        fighter.input->walk = {};
    }
    Play(1);

    for (size_t index = 0; index < fighters.size(); ++index) {
        const Fighter& fighter = fighters[index];
        SCOPED_TRACE(EnumName(kinds[index]));
        // Guards the checks below: a creature that stopped short of the face would pass them
        // without having pressed on it.
        EXPECT_GT(fighter.position().z, faces[index] - 2 * fighter.body->bodyRadius()) << "it got to the face";
        EXPECT_LT(steepest[index], 25) << "pressing on it";
        EXPECT_LT(fighter.tilt(), 18) << "a second after it let go";
        EXPECT_EQ(fighter.body->downCount(), 0);
    }
}

}  // namespace
}  // namespace zentrox
