/*
 * Plays the skill ring by touch from a full gauge to the skill going off. Choose fills the gauge,
 * taps into hyper mode and drags a held finger from the skill button to an offset on the ring,
 * then the tests watch the chosen skill's charging state. The practice test leaves Choose out,
 * because there the gauge itself has to be filled by a tap.
 */
#include "battle/battle_initializer.h"
#include "creatures/body/hyper_mode.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "tests/touch/touch_fixture.h"

namespace zentrox {
namespace {

/// A player who fills the gauge, taps into hyper mode, and picks a skill on the ring round the skill button.
class TouchSkillsTest : public TouchBattleTest {
protected:
    static CreatureBody& me() { return fighter(0); }

    // Needs a begun battle. A failed assertion in here returns from Choose alone, so the test goes
    // on and fails at its own checks.
    void Choose(Vector2 onRing) {
        me().SetDamageCount(me().hyperMode()->useDamage() + 1);
        Frames(2);
        Tap(kSkillButton);
        ASSERT_TRUE(Await([] { return me().isHyper(); }, 1));
        Frames(30);
        Press(0, kSkillButton);
        Frames(20);
        Move(0, kSkillButton + onRing);
        Frames(5);
        Lift(0, kSkillButton + onRing);
    }

    // Runs frames through Frame, so afterFrame is raised for each, and checks once more after the
    // last one, so a condition met by the final frame still counts.
    bool Await(const std::function<bool()>& condition, float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * Time::kFramesPerSecond); ++frame) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }
};

TEST_F(TouchSkillsTest, EachSkillOnTheRingGoesOffOnceChosen) {
    // The ring runs clockwise from the top: ball, beam, burst, power-up, rotor, enchantment.
    const std::vector<std::pair<eSkills, Vector2>> ring{{eSkills::DAMA, {0, 230}},
                                                        {eSkills::HAMEHA, {200, 115}},
                                                        {eSkills::KAIOH, {0, -230}},
                                                        {eSkills::COPTER, {-200, -115}},
                                                        {eSkills::ENCHANT, {-200, 115}}};
    // Five of the six places are tried; the burst has no entry.
    for (const auto& [skill, onRing] : ring) {
        SCOPED_TRACE(EnumName(skill));
        Begin({.players = 1});
        Choose(onRing);
        const Ref<ISkill> chosen = me().voskAi()->GetSkill(skill);
        ASSERT_TRUE(chosen);
        // The ball and the beam wait for a second tap, once they are charged.
        if (skill == eSkills::DAMA || skill == eSkills::HAMEHA) {
            ASSERT_TRUE(Await([&] { return chosen->RequestTap(); }, 3));
            Tap(kSkillButton);
        }
        EXPECT_TRUE(Await([&] { return !chosen->isCharging(); }, 5));
        // Leaves the battle, so that the next skill starts from a fresh Begin with no hyper mode
        // carried over.
        OpenScene(kSelector);
    }
}

TEST_F(TouchSkillsTest, AChargedBeamAlsoGoesOffOnAPunchOfTheFingers) {
    Begin({.players = 1});
    Choose({200, 115});
    const Ref<ISkill> beam = me().voskAi()->GetSkill(eSkills::HAMEHA);
    ASSERT_TRUE(Await([&] { return beam->RequestTap(); }, 3));
    Tap(kLeftHalf);
    EXPECT_TRUE(Await([&] { return !beam->isCharging(); }, 1));
}

TEST_F(TouchSkillsTest, InPracticeATapFillsTheGaugeAndTheNextOneEntersHyperMode) {
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    Begin({.fighters = 1, .players = 1});
    const Ref<HyperMode> hyper = me().hyperMode();
    ASSERT_EQ(hyper->state(), HyperMode::eSTATE::NORMAL);

    Tap(kSkillButton);
    // Gives the first tap time to go too far: the state must still be READY half a minute of
    // nothing later would be too long, 30 frames are enough.
    Frames(30);
    EXPECT_EQ(hyper->state(), HyperMode::eSTATE::READY) << "the tap that filled the gauge went on into hyper mode";

    Tap(kSkillButton);
    EXPECT_TRUE(Await([&] { return me().isHyper(); }, 1));
}

}  // namespace
}  // namespace zentrox
