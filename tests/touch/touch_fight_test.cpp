#include <set>

#include "creatures/arms/arm_controller.h"
#include "engine/ui/ui_inspection.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_assault_armor.h"
#include "input/ai/vosk_ai.h"
#include "screens/battle/ui_pause.h"
#include "tests/touch/touch_fixture.h"

namespace zentrox {
namespace {

/// A player who looks at the fight, and answers it with nothing but fingers, on each layout that the settings offer.
class TouchFightTest : public TouchBattleTest, public testing::WithParamInterface<TouchLayout> {
protected:
    TouchFightTest() { Configure::SetTouchLayout(GetParam()); }
    ~TouchFightTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }

    static CreatureBody& me() { return fighter(0); }
    static ArmController& arms() { return *me().armController(); }
    static bool isOn() { return !battle().isFinished(); }

    void Note(std::string_view deed, bool happens) {
        if (happens) {
            deeds.emplace(deed);
        }
    }

    void Watch() {
        const Ref<SkillAssaultArmor> burst = me().voskAi()->GetSkill(eSkills::HYPER).As<SkillAssaultArmor>();
        Note("punch", arms().IsAnyArmPunching());
        Note("guard", arms().IsGuarding(0));
        Note("dash", me().isDash());
        Note("jump", me().isDash() && controls().isJump() && me().cachedPos().y > me().spawnPosition().y + 1);
        Note("hyper", me().isHyper());
        Note("burst", burst->state() == eAssaultArmorState::Invoked);
        Note("pause", UIPause::IsPaused());
    }

    void Await(const std::function<bool()>& condition, float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * Time::kFramesPerSecond) && !condition(); ++frame) {
            Frame();
        }
    }

    void Walk(eDirection way) {
        if (controls().changeFightingRange() != way) {
            Tap(WalkButton(way));
        }
    }

    void TakeABreak() {
        Tap(kPauseCorner);
        Frames(40);
        for (int tap = 0; tap < 2 && UIPause::IsPaused(); ++tap) {
            Tap(FindTapPoint("Resume").value());
            Frames(30);
        }
    }

    static bool isGestures() { return GetParam() == TouchLayout::Gestures; }

    /// A flick of the arm's finger that lands at `from`.
    void Flick(Vector2 from, Vector2 way) {
        Press(0, from);
        for (int frame = 1; frame <= 8; ++frame) {
            Move(0, from + way * (static_cast<float>(frame) / 8));
        }
        Lift(0, from + way);
    }
    static Vector2 ArmHalf(int right) { return right ? kRightHalf : kLeftHalf; }
    static Vector2 GadgetButton(int right) {
        return At(layout().transform().Find(right ? "RightArm/Trigger" : "LeftArm/Trigger")->position());
    }

    void Guard() {
        if (isGestures()) {
            Flick(kLeftHalf, {0, -150});
        } else {
            Tap(At(layout().SignPosition(Sign::Guard, 0)));
        }
    }

    /// Whether that arm is offered a gadget to fetch.
    bool CanFetch(int right) const {
        if (!isGestures()) {
            return layout().IsButtonActive(Sign::Pickup, right);
        }
        const Ref<Gadget> near = me().voskAi()->PuickupTarget(right, 10, true);
        return !arms().GetGadget(right) && near && arms().CanPickup(near, right);
    }

    void FetchAndThrow(int right) {
        const auto isArmed = [right] { return arms().GetGadget(right) && arms().GetGadget(right)->canPurge(); };
        if (isGestures()) {
            Flick(ArmHalf(right), {right ? -150.0f : 150.0f, 0});
            Await([&] { return isArmed() || !controls().ArmPickupHoming(right); }, 5);
        } else {
            Tap(GadgetSign(right));
            Await([&] { return isArmed() || layout().GetButtonSign(right) != Sign::Pickup; }, 5);
        }
        Await(isArmed, 1);
        if (isArmed()) {
            Note("pick up", true);
            if (isGestures()) {
                Flick(GadgetButton(right), {right ? 150.0f : -150.0f, 0});
            } else {
                Tap(GadgetSign(right));
            }
            Await([right] { return !arms().GetGadget(right); }, 3);
            Note("throw", !arms().GetGadget(right));
        }
    }

    void DashAndJump() {
        Walk(eDirection::RIGHT);
        Frames(10);
        Tap(WalkButton(eDirection::RIGHT));
        Await([] { return me().isDash(); }, 1);
        Frames(2);
        Tap(WalkButton(eDirection::RIGHT), 30);
        Await([] { return !me().isDash(); }, 3);
    }

    void Struggle() {
        constexpr Vector2 kMiddle{960, 540};
        Press(0, kMiddle + Vector2{300, 0});
        for (float side = 1; me().isLoserCounting() && isOn(); side = -side) {
            Move(0, kMiddle + Vector2{300 * side, 0});
            Await([] { return !me().isLoserCounting(); }, 3);
        }
        Lift(0, kMiddle);
        Note("struggle", me().isAliveNormal());
    }

    void GoHyperAndBurst() {
        constexpr Vector2 kBurstOnRing = kSkillButton + Vector2{200, -115};
        Tap(kSkillButton);
        Frames(30);
        Press(0, kSkillButton);
        Frames(20);
        Move(0, kBurstOnRing);
        Frames(5);
        Lift(0, kBurstOnRing);
        Frames(10);
    }

    /// Closes in and punches. The right arm then lifts.
    void Attack(int right) {
        Walk(eDirection::UP);
        if (right) {
            Tap(kRightHalf);
            Press(0, kRightHalf);
            Move(0, kRightHalf + Vector2{0, 200});
            Frames(28);
            Note("steer", arms().GetArmRatio(1).y > 0.8f);
            Lift(0, kRightHalf + Vector2{0, 200});
        } else {
            Tap(kLeftHalf);
            Frames(30);
        }
    }

    void Fight() {
        constexpr float kLongestFight = 180;
        deeds.clear();
        TakeABreak();
        Guard();
        DashAndJump();

        const float limit = Time::unscaledNow() + kLongestFight;
        for (int right = 0; isOn() && Time::unscaledNow() < limit; right = 1 - right) {
            if (me().isLoserCounting()) {
                Struggle();
            } else if (me().isHyperAvailable()) {
                GoHyperAndBurst();
            } else if (!deeds.contains("throw") && CanFetch(right)) {
                FetchAndThrow(right);
            } else {
                Attack(right);
            }
        }
    }

    std::set<std::string> deeds;
};

// Which chances a fight offers is luck, and any retuning deals it anew. So this player may try again.
TEST_P(TouchFightTest, FingersAloneBeatTheEasyComputer) {
    constexpr int kEasy = 2;
    constexpr int kMostFights = 12;
    std::set<std::string> everything{"burst", "dash", "guard", "hyper", "pause", "pick up", "punch", "steer", "throw"};
    // Only the walk pad of the first sign layout jumps.
    if (GetParam() == TouchLayout::Signs) {
        everything.insert("jump");
    }
    afterFrame.Subscribe({[this] { Watch(); }});

    for (int fight = 0; fight < kMostFights; ++fight) {
        Begin({.players = 1, .aiLevel = kEasy});
        Fight();
        if (fighter(1).isDead() && !me().isDead() && std::ranges::includes(deeds, everything)) {
            return;
        }
        OpenScene(kSelector);
    }
    FAIL() << "no fight was won with every move; the last had " << testing::PrintToString(deeds);
}

TEST_P(TouchFightTest, AFingerRollsACreatureBackOntoItsFeet) {
    Begin({});
    TurnOver(me());
    Frames(60);
    ASSERT_TRUE(me().isLoserCounting());
    EXPECT_TRUE(layout().isStrugging());

    Struggle();
    Frames(2);
    EXPECT_TRUE(me().isAliveNormal());
    EXPECT_FALSE(layout().isStrugging());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TouchFightTest,
                         testing::Values(TouchLayout::Signs, TouchLayout::PlainSigns, TouchLayout::Gestures));

}  // namespace
}  // namespace zentrox
