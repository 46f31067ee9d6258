/*
 * Plays whole battles through simulated touches on each layout and passes once a single fight is
 * both won and shows every required move. Fight picks the next action from the state of the
 * battle, and the action helpers turn it into presses, drags and taps that differ by layout.
 * Meanwhile Watch runs after frames and collects what the creature really did in a shared set of
 * deeds, which the test compares with its list. A second test turns the creature over and checks
 * that one finger can right it.
 */
#include <set>

#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "engine/ui/ui_inspection.h"
#include "framework/settings/configure.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_assault_armor.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_player_hud.h"
#include "tests/touch/touch_fixture.h"
#include "touch/layouts/manual_layout.h"
#include "touch/touch_helpers.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {
namespace {

/// A player who looks at the fight, and answers it with nothing but fingers, on each layout that the settings offer.
class TouchFightTest : public TouchBattleTest, public testing::WithParamInterface<TouchLayout> {
protected:
    // The layout is a global setting, so it has to be in place before the test body calls Begin,
    // and the destructor puts Signs back so that later tests don't inherit this parameter.
    TouchFightTest() { Configure::SetTouchLayout(GetParam()); }
    ~TouchFightTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }

    static CreatureBody& me() { return fighter(0); }
    static ArmController& arms() { return *me().armController(); }
    static bool isOn() { return !battle().isFinished(); }

    // Only ever adds. A call with false leaves an earlier deed standing, which lets Watch sample
    // the same states again and again.
    void Note(std::string_view deed, bool happens) {
        if (happens) {
            deeds.emplace(deed);
        }
    }

    // Short-lived states such as a punch or a burst may be over by the time an action helper
    // returns, so they are sampled after frames. Steering, picking up, throwing and struggling are
    // noted by the helpers themselves.
    void Watch() {
        const Ref<SkillAssaultArmor> burst = me().voskAi()->GetSkill(eSkills::HYPER).As<SkillAssaultArmor>();
        Note("punch", arms().IsAnyArmPunching());
        Note("guard", arms().IsGuarding(0));
        Note("guard right", arms().IsGuarding(1));
        Note("grab", arms().GetAttackSensorScissor(0)->catching() || arms().GetAttackSensorScissor(1)->catching());
        Note("dash", me().isDash());
        // A dash along the ground must not count as a jump, hence the extra demand for a height of
        // more than 1 above the spawn point.
        Note("jump", me().isDash() && controls().isJump() && me().cachedPos().y > me().spawnPosition().y + 1);
        Note("hyper", me().isHyper());
        Note("burst", burst->state() == eAssaultArmorState::Invoked);
        Note("pause", UIPause::IsPaused());
    }

    // Running out of time is not a failure here: callers that care test the condition again
    // afterwards. The condition is checked before each frame, so one that already holds costs no
    // frame.
    void Await(const std::function<bool()>& condition, float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * Time::kFramesPerSecond) && !condition(); ++frame) {
            Frame();
        }
    }

    void Walk(eDirection way) {
        // On the sticks every direction other than UP is taken as right; callers pass only those
        // two.
        if (isManual()) {
            Steer(way == eDirection::UP ? Vector2{0, 1} : Vector2{1, 0});
        } else if (controls().changeFightingRange() != way) {
            // Tapped only if the creature isn't already going that way, because a repeated tap is
            // what DashAndJump uses to start a dash.
            Tap(WalkButton(way));
        }
    }

    static bool isManual() { return GetParam() == TouchLayout::Manual; }
    static UITouchToStickScreen& sticks() { return *controls().voskScreen().As<UITouchToStickScreen>(); }
    static Vector2 WalkCircle() { return At(sticks().WalkCirclePos()); }

    /// A drag on the walk circle, which walks on that way after the finger has lifted.
    void Steer(Vector2 way) {
        // The start is read once so that the whole drag is measured from one point. With a `way`
        // of length 1, six steps of 25 end 150 pixels out, exactly where the finger lifts.
        const Vector2 from = WalkCircle();
        Press(0, from);
        for (int frame = 1; frame <= 6; ++frame) {
            Move(0, from + way * (25.0f * static_cast<float>(frame)));
        }
        // The finger rests at the end of the drag before it lifts, unlike in Flick, which lifts at
        // once and on this same circle stands for a dash.
        Frames(10);
        Lift(0, from + way * 150);
    }
    /// A short tap on the walk circle stops the walk.
    void StandStill() { Tap(WalkCircle()); }

    void TakeABreak() {
        Tap(kPauseCorner);
        Frames(40);
        // One tap on Resume may not be enough, so a second is allowed. The button is looked up
        // only while the pause still holds.
        for (int tap = 0; tap < 2 && UIPause::IsPaused(); ++tap) {
            Tap(FindTapPoint("Resume").value());
            Frames(30);
        }
    }

    static bool isGestures() { return GetParam() == TouchLayout::Gestures; }

    /// A flick of the arm's finger that lands at `from`.
    void Flick(Vector2 from, Vector2 way) {
        // Here `way` is the whole displacement, not a direction: {0, -150} moves the finger 18.75
        // pixels down per frame for eight frames.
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

    void Guard(int right) {
        if (isManual()) {
            const Vector2 stick = At(sticks().GetGuardButtonPos(right));
            Press(0, stick);
            // The finger stays down until the guard is up and for ten frames more, so that Watch
            // has frames in which to see it.
            Await([right] { return arms().IsGuarding(right); }, 1);
            Frames(10);
            Lift(0, stick);
        } else if (isGestures()) {
            Flick(ArmHalf(right), {0, -150});
        } else {
            // On the standing signs a punch would not end the order, but a second tap does.
            const Vector2 sign = At(layout().SignPosition(Sign::Guard, right));
            Tap(sign);
            if (GetParam() == TouchLayout::PlainSigns) {
                Await([right] { return arms().IsGuarding(right); }, 1);
                Frames(10);
                Tap(sign);
            }
        }
    }

    static Ref<UIPickup> Prompt(int right) { return CameraManager::Instance()->GetHud(0)->uiPickup().at(right); }
    static bool isOffered(int right) { return Prompt(right)->State() == UIPickup::eState::Pickup; }

    /// Walks towards the nearest loose gadget, steering by where it is on the screen, until a claw is offered it.
    void WalkToAGadget() {
        // With no gadget within 10 the loop is skipped, and the creature merely stands still.
        // Otherwise it gives up after six turns.
        const Ref<Gadget> gadget = BattleGadgetManager::Instance()->GetNearest(me().cachedPos(), 10);
        const IBattleCamera& camera = *me().Input()->battleCamera();
        for (int turn = 0; turn < 6 && gadget && !gadget->isEquiped() && !isOffered(0) && !isOffered(1); ++turn) {
            // The walk circle takes screen directions, so both positions are projected first. This
            // is redone on each turn, since the creature has moved in the meantime.
            const Vector3 way =
                camera.WorldToViewportPoint(gadget->centerPosition()) - camera.WorldToViewportPoint(me().cachedPos());
            Steer(Vector2{way.x, way.y}.normalized());
            Await([] { return isOffered(0) || isOffered(1); }, 0.5f);
        }
        StandStill();
    }

    /// Whether that arm is offered a gadget to fetch.
    bool CanFetch(int right) const {
        // No prompt is needed yet on the sticks, as WalkToAGadget goes there first; an empty arm
        // and a loose gadget nearby are enough.
        if (isManual()) {
            const Ref<Gadget> near = BattleGadgetManager::Instance()->GetNearest(me().cachedPos(), 10);
            return !arms().GetGadget(right) && near && !near->isEquiped();
        }
        if (!isGestures()) {
            return layout().IsButtonActive(Sign::Pickup, right);
        }
        const Ref<Gadget> near = me().voskAi()->PuickupTarget(right, 10, true);
        return !arms().GetGadget(right) && near && arms().CanPickup(near, right);
    }

    void FetchAndThrow(int right) {
        // Captures `right` by reference because on the sticks the claw that gets the offer may be
        // the other one, and `right` is then switched to it.
        const auto isArmed = [&right] { return arms().GetGadget(right) && arms().GetGadget(right)->canPurge(); };
        if (isManual()) {
            WalkToAGadget();
            for (const int offered : {0, 1}) {
                if (isOffered(offered)) {
                    right = offered;
                    Tap(At(HudPosOnScreen(*Prompt(right), Prompt(right)->transform().position())));
                    break;
                }
            }
        } else if (isGestures()) {
            Flick(ArmHalf(right), {right ? -150.0f : 150.0f, 0});
            // Also ends when the arm stops homing, so a failed fetch doesn't use up the full five
            // seconds.
            Await([&] { return isArmed() || !controls().ArmPickupHoming(right); }, 5);
        } else {
            Tap(GadgetSign(right));
            Await([&] { return isArmed() || layout().GetButtonSign(right) != Sign::Pickup; }, 5);
        }
        // The wait above can end before the gadget is ready to throw, so it gets one more second.
        // If it still isn't, nothing is noted and Fight may try again on a later turn.
        Await(isArmed, 1);
        if (isArmed()) {
            Note("pick up", true);
            if (isManual()) {
                // Held on the throw button, which throws without a punch.
                Tap(At(sticks().GetPurgeButtonPos(right)), 60);
            } else if (isGestures()) {
                // Outward, the opposite of the inward flick that fetches: +150 for the right arm,
                // -150 for the left.
                Flick(GadgetButton(right), {right ? 150.0f : -150.0f, 0});
            } else {
                Tap(GadgetSign(right));
            }
            Await([right] { return !arms().GetGadget(right); }, 3);
            Note("throw", !arms().GetGadget(right));
        }
    }

    void DashAndJump() {
        if (isManual()) {
            Flick(WalkCircle(), {200, 0});
            Await([] { return me().isDash(); }, 1);
            Await([] { return !me().isDash(); }, 3);
            return;
        }
        // Three taps on the same pad: the first walks, the second starts the dash, and the third
        // is held for 30 frames during the dash to jump.
        Walk(eDirection::RIGHT);
        Frames(10);
        Tap(WalkButton(eDirection::RIGHT));
        Await([] { return me().isDash(); }, 1);
        Frames(2);
        Tap(WalkButton(eDirection::RIGHT), 30);
        Await([] { return !me().isDash(); }, 3);
    }

    /// Both thumbs swing the arms from side to side together.
    void StruggleOnSticks() {
        Press(0, kLeftHalf);
        Press(1, kRightHalf);
        // `side` flips between 1 and -1, so both thumbs go 200 pixels right, then 200 left, for at
        // most half a second each.
        for (float side = 1; me().isLoserCounting() && isOn(); side = -side) {
            Move(0, kLeftHalf + Vector2{200 * side, 0});
            Move(1, kRightHalf + Vector2{200 * side, 0});
            Await([] { return !me().isLoserCounting(); }, 0.5f);
        }
        Lift(0, kLeftHalf);
        Lift(1, kRightHalf);
        // The loop also ends when the fight is over, so the deed counts only if the creature is
        // back on its feet.
        Note("struggle", me().isAliveNormal());
    }

    void Struggle() {
        if (isManual()) {
            StruggleOnSticks();
            return;
        }
        constexpr Vector2 kMiddle{960, 540};
        Press(0, kMiddle + Vector2{300, 0});
        // The finger already rests at x = 1260, so the first move changes nothing; the first real
        // swing is the next one, to x = 660.
        for (float side = 1; me().isLoserCounting() && isOn(); side = -side) {
            Move(0, kMiddle + Vector2{300 * side, 0});
            Await([] { return !me().isLoserCounting(); }, 3);
        }
        Lift(0, kMiddle);
        Note("struggle", me().isAliveNormal());
    }

    void GoHyperAndBurst() {
        const Vector2 button = At(controls().voskScreen()->touchSkill()->transform().position());
        const Vector2 burstOnRing = button + Vector2{200, -115};
        Tap(button);
        Frames(30);
        // The first tap is for going hyper. This second press is held, slid to the burst's place
        // about 231 pixels away, and lifted there.
        Press(0, button);
        Frames(20);
        Move(0, burstOnRing);
        Frames(5);
        Lift(0, burstOnRing);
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
            // Read while the finger is still down, since the arm is steered only as long as it is
            // held.
            Note("steer", arms().GetArmRatio(1).y > 0.8f);
            Lift(0, kRightHalf + Vector2{0, 200});
        } else {
            Tap(kLeftHalf);
            Frames(30);
        }
        // Steer leaves the creature walking after the finger lifts, so the approach has to be
        // stopped by hand.
        if (isManual()) {
            StandStill();
        }
    }

    void Fight() {
        constexpr float kLongestFight = 180;
        // Moves from an earlier fight must not count towards this one.
        deeds.clear();
        TakeABreak();
        Guard(0);
        Guard(1);
        DashAndJump();

        const float limit = Time::unscaledNow() + kLongestFight;
        // The arms take turns, 0, 1, 0 and so on, even when a turn goes to something else. Time is
        // checked only between actions, so the last one may run past the limit.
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
    // These names must match the strings given to Note letter for letter. A struggle is not
    // required, as it depends on being knocked over.
    std::set<std::string> everything{"burst", "dash",    "grab",  "guard", "guard right", "hyper",
                                     "pause", "pick up", "punch", "steer", "throw"};
    // Only the walk pad of the first sign layout jumps.
    if (GetParam() == TouchLayout::Signs) {
        everything.insert("jump");
    }
    // Subscribed once, outside the loop, so that later fights don't add further watchers.
    afterFrame.Subscribe({[this] { Watch(); }});

    for (int fight = 0; fight < kMostFights; ++fight) {
        Begin({.players = 1, .aiLevel = kEasy});
        Fight();
        // A timeout or a double knockout is no win. The subset check needs both ranges sorted,
        // which std::set guarantees.
        if (fighter(1).isDead() && !me().isDead() && std::ranges::includes(deeds, everything)) {
            return;
        }
        OpenScene(kSelector);
    }
    FAIL() << "no fight was won with every move; the last had " << testing::PrintToString(deeds);
}

/// The two sticks have no struggle of their own: on its back the creature's arms are steered as ever.
using TouchStruggleTest = TouchFightTest;

TEST_P(TouchStruggleTest, AFingerRollsACreatureBackOntoItsFeet) {
    Begin({});
    TurnOver(me());
    Frames(60);
    // Without this stop, a creature that never fell would skip Struggle's loop and still pass the
    // check for being on its feet.
    ASSERT_TRUE(me().isLoserCounting());
    EXPECT_TRUE(layout().isStrugging());

    Struggle();
    Frames(2);
    EXPECT_TRUE(me().isAliveNormal());
    EXPECT_FALSE(layout().isStrugging());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TouchStruggleTest,
                         testing::Values(TouchLayout::Signs, TouchLayout::PlainSigns, TouchLayout::Gestures));
INSTANTIATE_TEST_SUITE_P(Layouts, TouchFightTest,
                         testing::Values(TouchLayout::Signs, TouchLayout::PlainSigns, TouchLayout::Gestures,
                                         TouchLayout::Manual));

}  // namespace
}  // namespace zentrox
