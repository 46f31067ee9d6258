/*
 * Follows the burst that ends hyper mode through its states, from Default over Invoked and After
 * back to Default, and measures what it does to fighters nearby. SetUpSkills enters the fighter
 * and fetches its gauge and its burst; the tests then steer it only through input and damage
 * count. Many checks are pairs of waits, one that must run out and one that must succeed, which
 * pin a moment between them.
 */
#include "framework/physics/layer_util.h"
#include "gadgets/skills/skill_assault_armor.h"
#include "input/ai/vosk_ai.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using State = SkillAssaultArmor::eSTATE;

class ArmourBurst : public GadgetTest {
protected:
    // Enters a new fighter at each call and points all three members at it, so values from an
    // earlier one must be read before calling again.
    void SetUpSkills(eSkillFlags skills, float hyperModeMultiply = 1) {
        fighter = Enter(eCreatureType::Zwi);
        hyper = GadgetTest::SetUpSkills(fighter, skills, hyperModeMultiply);
        burst = fighter.body->voskAi()->GetSkill(eSkills::HYPER).As<SkillAssaultArmor>();
    }

    /// The press stays held: a second press, held on, sets the burst off.
    void EnterHyperMode() { GadgetTest::EnterHyperMode(fighter, true); }

    Fighter fighter;
    Ref<HyperMode> hyper;
    Ref<SkillAssaultArmor> burst;
};

TEST_F(ArmourBurst, EndsHyperModeAndThrowsEnemiesBackButNotFriends) {
    const Fighter enemy = Enter(eCreatureType::Zwi, {0, 0, 8}, 180, eTEAM_ID::P1);
    const Fighter ally = Enter(eCreatureType::Zwi, {0, 0, -8});
    SetUpSkills(eSkillFlags::All);
    EnterHyperMode();
    const Vector3 allyStood = ally.position();

    // Nothing may happen after 0.9 s, and the burst must come within the next 0.2 s: the button
    // has to be held for about a second.
    Play(0.9f);
    EXPECT_EQ(burst->state(), State::Default);
    ASSERT_TRUE(PlayUntil([&] { return burst->state() == State::Invoked; }, 0.2f));
    EXPECT_FALSE(hyper->isHyperMode());

    // Let go, so that the held button asks for nothing more while the burst runs out.
    fighter.input->wantsHyper = false;
    Play(2.1f);
    EXPECT_EQ(burst->state(), State::Default);
    EXPECT_EQ(hyper->state(), HyperMode::eSTATE::NORMAL);
    // The enemy began 8 units away, so it has been thrown at least 3.
    EXPECT_GT(Distance(enemy.position(), fighter.position()), 11);
    EXPECT_GT(enemy.body->damageCount(), 3);
    EXPECT_THAT(ally.position(), IsNear(allyStood, 0.5f));
    EXPECT_EQ(ally.body->damageCount(), 0);
}

TEST_F(ArmourBurst, StaysOnItsCreatureBesideAWallThatItMeets) {
    // As a stage's fence is: unseen, and on the layer of loose things, which a burst throws.
    AddScenery("Fence", {0, 5, 4}, {30, 10, 1})->SetLayer(Layer::kDefault);
    SetUpSkills(eSkillFlags::All);
    EnterHyperMode();
    ASSERT_TRUE(PlayUntil([&] { return burst->state() == State::Invoked; }, 1.2f));
    // Held fast, as in a heap of fighters.
    fighter.body->mainRigidbody()->SetKinematic(true);

    float worstGap = 0;
    EXPECT_TRUE(PlayUntil(
        [&] {
            // The condition is evaluated as the burst plays, so it also gathers the widest joint
            // gap; a look at the end would miss one that had closed again.
            worstGap = std::max(worstGap, Physics::stats().worstJointGap);
            return burst->state() == State::Default;
        },
        3));
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(ArmourBurst, GoesOffByItselfWhenHyperModeRunsOut) {
    SetUpSkills(eSkillFlags::HYPER);
    EnterHyperMode();
    fighter.input->wantsHyper = false;

    // With the button released, the burst comes between 14.8 and 15.2 seconds after this point,
    // when hyper mode has run out.
    EXPECT_FALSE(PlayUntil([&] { return burst->state() == State::Invoked; }, 14.8f));
    EXPECT_TRUE(PlayUntil([&] { return burst->state() == State::Invoked; }, 0.4f));
}

TEST_F(ArmourBurst, AHeldButtonSpendsAPartFilledGaugeOnAShorterOne) {
    SetUpSkills(eSkillFlags::HYPER);
    fighter.input->holdsHyper = true;
    // A quarter of the gauge is too little, however long the button is held. At 0.64 the burst
    // goes off almost at once, lasts about 1.2 s and leaves the gauge empty.
    fighter.body->SetDamageCount(hyper->useDamage() * 0.25f);
    EXPECT_FALSE(PlayUntil([&] { return burst->state() == State::Invoked; }, 1));

    fighter.body->SetDamageCount(hyper->useDamage() * 0.64f);
    ASSERT_TRUE(PlayUntil([&] { return burst->state() == State::Invoked; }, 0.1f));
    const float began = Time::now();
    ASSERT_TRUE(PlayUntil([&] { return burst->state() == State::After; }, 2));
    EXPECT_NEAR(Time::now() - began, 1.2f, 0.05f);

    Play(1);
    EXPECT_NEAR(hyper->hyperRatio(), 0, 0.01f);
}

TEST_F(ArmourBurst, NoSkillsMeanNoGaugeAndAZeroMultiplierCountsAsOne) {
    SetUpSkills(eSkillFlags::None);
    EXPECT_FALSE(hyper);

    SetUpSkills(eSkillFlags::HYPER);
    const float usual = hyper->useDamage();
    // A multiplier of 0 would otherwise make the gauge cost nothing.
    SetUpSkills(eSkillFlags::HYPER, 0);
    EXPECT_EQ(hyper->useDamage(), usual);
}

}  // namespace
}  // namespace zentrox
