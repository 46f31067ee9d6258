/*
 * Checks when a computer fighter throws its shield, when it drops it, and how far the shield then
 * reaches. The first tests let a whole fight run; the later ones hold the computer still and ask
 * the shield directly. There the question itself updates the shield's range, so the range is read
 * only after asking. The outcome depends on the computer's level and flags, on whether it stands
 * on the ground, and on whether the enemy is in sight and ahead.
 */
#include "engine/assets/bundles.h"
#include "engine/scene/object_builder.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "tests/input/ai/computer_fixture.h"

namespace zentrox {
namespace {

class ShieldThrowTest : public ComputerTest {
protected:
    /// In the computer's left claw.
    Ref<Gadget> Arm() {
        // The entry is dereferenced at once, so the dictionary has to be loaded and list the
        // shield.
        const auto& row = *GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::Shield);
        const Ref<SceneObject> original = LoadTemplate(Bundles::IdOf(row.assetBundleName(), row.assetName()));
        const auto shield =
            Instantiate(original, self.arms->GetArmBodyPosWorld(0), Quaternion::identity)->GetComponent<Gadget>();
        // The shield is created at the position of arm 0, so it is already in place when that arm
        // takes it.
        self.arms->Equip(shield, 0, false);
        return shield;
    }

    /// Whether a computer of that level, walking up to its enemy, hurls its shield at it.
    bool HurlsShield(int level) {
        Make<BattleGadgetManager>();
        EnterComputer(AI_FLAGS::PickingUpMyWeapon, level);
        const Fighter enemy = EnterEnemy({0, 0, 25});
        RunFrames(2);
        const Ref<Gadget> shield = Arm();

        // The order matters: the loose body's velocity is read only once the shield is flying. A
        // throw counts if it heads within 30 degrees of the line from the shield to the enemy.
        return PlayUntil([&] { return shield->isThrowing(); }, 10) &&
               Angle(shield->purgedRigidBody()->velocity(), enemy.position() - shield->position()) < 30;
    }
};

TEST_F(ShieldThrowTest, ASkilledComputerHurlsItsShieldAtTheEnemy) { EXPECT_TRUE(HurlsShield(5)); }

TEST_F(ShieldThrowTest, ALesserOneKeepsIt) { EXPECT_FALSE(HurlsShield(4)); }

TEST_F(ShieldThrowTest, OnlyALesserComputerLetsGoOfItWhileItIsDown) {
    Make<BattleGadgetManager>();
    // One that never throws it, so that it still holds it when it goes down.
    EnterComputer(AI_FLAGS::PickingUpMyWeapon, 4);
    EnterEnemy({0, 0, 25});
    const Ref<Gadget> shield = Arm();
    Play(1);
    ASSERT_TRUE(shield->isEquiped());
    // Without this property of the shield, being down would give no reason to drop it, and the
    // levels below would show nothing.
    ASSERT_TRUE(shield->purgeOnDown());
    EXPECT_FALSE(ai->Purge(0));

    // Sets the state directly, so all four levels are asked in the same situation. The line runs
    // between 5, which still drops it, and 6, which holds on.
    self.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    for (const auto [level, drops] : {std::pair{4, true}, {5, true}, {6, false}, {9, false}}) {
        ai->SetAiLevel(level);
        EXPECT_EQ(ai->Purge(0), drops) << "at level " << level;
    }
}

/// A creature whose own computer, of level 5, only picks its target, with a shield; and an enemy straight ahead.
class ShieldReach : public ShieldThrowTest {
protected:
    void SetUp() override {
        ShieldThrowTest::SetUp();
        Make<BattleGadgetManager>();
        // Its arms stay still: the reach alone is looked at.
        self = EnterSettled(eCreatureType::Zwi);
        ai = self.body->voskAi();
        ai->SetFlags(AI_FLAGS::PickingUpMyWeapon);
        ai->SetAiLevel(5);
        enemy = EnterEnemy({0, 0, 12});
        shield = Arm();
        // Read before time runs, while the shield still has its own range. It is the yardstick for
        // all later checks.
        plain = shield->Range();
        Play(1);
        ASSERT_TRUE(ai->targetBody());
        ASSERT_TRUE(self.body->isOnGround());
    }

    /// Once the computer has asked the shield whether to let go, as it does each frame.
    float Reach() {
        // The call is made for its effect on the range. It must answer false, because the arm
        // isn't punching.
        bool throwing = false;
        EXPECT_FALSE(shield->ModifyAiPurge(throwing, ai));
        return shield->Range();
    }

    float Span() const { return Distance(shield->position(), ai->targetCenterPosition()); }

    Fighter enemy;
    Ref<Gadget> shield;
    float plain = 0;
};

TEST_F(ShieldReach, ItStretchesToOneAndAHalfTimesTheWayToAnEnemyInSightButNoFurtherThanItsLimit) {
    // With the enemy 12 units off, the reach comes to about 18.
    EXPECT_NEAR(Reach(), 1.5f * Span(), 0.01f);
    ASSERT_GT(1.5f * Span(), plain);

    enemy.body->WarpPosition({0, enemy.position().y, 28});
    RunSteps(1);
    // At 28 units one and a half times the way would be about 42, well over the limit of 30.
    ASSERT_GT(1.5f * Span(), 30);
    EXPECT_EQ(Reach(), 30);
}

TEST_F(ShieldReach, PunchingAtAnEnemyInSightBeyondItsOwnReachItLetsGoButNotAtOneOffToTheSide) {
    const auto letsGo = [&] {
        // Set before each question, because letting go is considered only for an arm in the middle
        // of a punch.
        self.arms->GetArmPhysics(0)->PunchingAttack = true;
        bool throwing = false;
        return shield->ModifyAiPurge(throwing, ai) && throwing;
    };
    ASSERT_GT(ai->targetDistance(), plain);
    ASSERT_GT(Reach(), ai->targetDistance()) << "the stretched reach would never let it go";
    EXPECT_TRUE(letsGo()) << "straight ahead";

    // Still 12 units away, but a quarter turn to the side, so only the direction can account for
    // the different answer.
    enemy.body->WarpPosition({12, enemy.position().y, 0});
    RunSteps(1);
    EXPECT_FALSE(letsGo()) << "off to the side";
}

TEST_F(ShieldReach, ItStaysAsItWasBehindAWallInTheAirOrWithoutTheKnackOfThrowing) {
    ai->SetFlags(AI_FLAGS::None);
    EXPECT_EQ(Reach(), plain) << "without the knack";
    // Each condition is put back before the next is broken, so that every check has a single
    // cause.
    ai->SetFlags(AI_FLAGS::PickingUpMyWeapon);

    ai->SetAiLevel(4);
    EXPECT_EQ(Reach(), plain) << "below the level that throws";
    ai->SetAiLevel(5);

    const Ref<SceneObject> wall =
        Spawn(R"({"position": [0, 1, 6], "components": {"BoxCollider": {"size": [20, 20, 1]}}})");
    // One step lets the physics take in the wall, which stands at z 6, halfway to the enemy.
    RunSteps(1);
    EXPECT_EQ(Reach(), plain) << "behind a wall";
    DestroyNow(wall);
    RunSteps(1);
    // The reach stretches again once the wall is gone, so the check in the air doesn't just find a
    // range left over from before.
    ASSERT_GT(Reach(), plain);

    self.body->WarpPosition(self.position() + Vector3::up * 6);
    // Stops as soon as the body counts as off the ground, and asks right then, before it has
    // fallen back.
    ASSERT_TRUE(PlayUntil([&] { return !self.body->isOnGround(); }, 0.2f));
    EXPECT_EQ(Reach(), plain) << "in the air";
}

}  // namespace
}  // namespace zentrox
