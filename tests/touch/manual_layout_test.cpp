#include "touch/layouts/manual_layout.h"

#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "screens/battle/ui_player_hud.h"
#include "tests/touch/touch_fixture.h"
#include "touch/ui_move_direction.h"

namespace zentrox {
namespace {

/// A battle on the two sticks, chosen in the settings.
class ManualLayoutTest : public TouchBattleTest {
protected:
    ManualLayoutTest() { Configure::SetTouchLayout(TouchLayout::Manual); }
    ~ManualLayoutTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }

    static UITouchToStickScreen& sticks() { return *controls().voskScreen().As<UITouchToStickScreen>(); }
    static ArmController& arms() { return *fighter(0).armController(); }
    static Vector2 WalkCircle() { return At(sticks().WalkCirclePos()); }

    /// The finger lands, moves by `drag` over three frames, stays `frames` in all, and lifts.
    void Drag(Vector2 from, Vector2 drag, int frames) {
        constexpr int kFinger = 0;
        Press(kFinger, from);
        for (int frame = 1; frame <= 3; ++frame) {
            Move(kFinger, from + drag * (static_cast<float>(frame) / 3));
        }
        Frames(frames - 4);
        Lift(kFinger, from + drag);
    }
};

TEST_F(ManualLayoutTest, TheSettingShowsTheTwoSticksAndLeavesTheWalkToThePlayer) {
    Begin({.players = 2});
    EXPECT_EQ(Configure::touchInputType(), TouchInputType::Manual);
    ASSERT_TRUE(controls().voskScreen().As<UITouchToStickScreen>());
    EXPECT_TRUE(sticks().isVisible());
    const auto layouts = controls().GetComponentsInChildren<UITouchToStickScreenVoskBase>(true);
    EXPECT_EQ(std::ranges::count_if(layouts, [](const auto& shown) { return shown->isVisible(); }), 1);

    // Without a finger on the circle the creature stands, though the enemy is far.
    RunSeconds(1);
    const Vector3 place = fighter(0).cachedPos();
    RunSeconds(2);
    EXPECT_LT(Distance(fighter(0).cachedPos(), place), 0.3f);
}

// A short touch punches when the finger lifts, and leaves the arm where it was; a longer one steers the arm and stays
// put when lifted; one that lands on a guard stick guards while it stays, and punches with neither.
TEST_F(ManualLayoutTest, AnArmsFingerPunchesSteersOrGuardsByWhereAndHowLongItStays) {
    Begin({.players = 2});
    struct Step {
        const char* name;
        std::optional<Vector2> from;  ///< the right guard stick when empty
        Vector2 drag;
        int frames;
        bool punches;
        bool guards;
        Vector2 stick;  ///< of the right arm, after the finger has lifted
    };
    const std::vector<Step> steps{{"steer", kRightHalf, {0, 192}, 30, false, false, {0, 1}},
                                  {"tap", kRightHalf, {20, 0}, 5, true, false, {0, 1}},
                                  {"guard", std::nullopt, {}, 30, false, true, {}}};
    for (const auto& [name, from, drag, frames, punches, guards, stick] : steps) {
        bool punched = false;
        bool guarded = false;
        afterFrame.Subscribe({[&] {
            punched |= controls().GetPunching(1);
            guarded |= arms().IsGuarding(1);
        }});
        Drag(from.value_or(At(sticks().GetGuardButtonPos(1))), drag, frames);
        // A finger that lands on an arm in mid-punch would keep it stretched out.
        Frames(60);
        afterFrame.Clear();
        EXPECT_EQ(punched, punches) << name;
        EXPECT_EQ(guarded, guards) << name;
        EXPECT_FALSE(controls().GetGuard(1)) << name;
        if (stick != Vector2::zero) {
            EXPECT_LT(Distance(controls().GetStick(1), stick), 0.01f) << name;
        }
    }
}

TEST_F(ManualLayoutTest, TheThrowButtonThrowsWithTheTapsPunchOrWhenHeld) {
    Begin({.players = 2, .gadget = eGadgetType::Sword});
    const Ref<Gadget> sword = arms().GetGadget(1);
    ASSERT_TRUE(sword);
    RunFrames(2);
    const Vector2 button = At(sticks().GetPurgeButtonPos(1));
    Tap(button);
    ASSERT_TRUE(RunUntil([] { return arms().IsPunchingState(1); }, 0.5f));
    EXPECT_TRUE(RunUntil([&] { return !sword->isEquiped(); }, 1));

    // Held without a punch.
    ASSERT_TRUE(RunUntil([&] { return sword->state() == Gadget::eSTATE::Idle; }, 5));
    arms().Equip(sword, 1, false);
    RunSeconds(1);
    ASSERT_TRUE(sword->isEquiped());
    bool punched = false;
    Press(0, button);
    EXPECT_TRUE(RunUntil(
        [&] {
            punched |= controls().GetPunching(1);
            return !sword->isEquiped();
        },
        1.5f));
    Lift(0, button);
    EXPECT_FALSE(punched);
}

// The walk goes on after the finger has lifted, until a short tap stops it; a flick dashes that way.
TEST_F(ManualLayoutTest, TheCircleWalksOnAfterTheFingerLiftsStopsOnATapAndDashesOnAFlick) {
    Begin({.players = 2});
    Drag(WalkCircle(), {0, 150}, 20);
    Frames(30);
    EXPECT_GT(controls().GetStick(2).y, 0.7f);
    Tap(WalkCircle());
    EXPECT_EQ(controls().GetStick(2), Vector2::zero);

    bool dashed = false;
    afterFrame.Subscribe({[&] { dashed |= controls().isDash(); }});
    Drag(WalkCircle(), {200, 0}, 8);
    EXPECT_TRUE(dashed);
    EXPECT_TRUE(RunUntil([] { return fighter(0).isDash(); }, 0.5f));
    // No walk went before the flick, so none goes on after the dash.
    EXPECT_EQ(controls().GetStickValue(eTouchType::Center), Vector2::zero);
}

// The window may change its size in the middle of a fight; the circle answers where it is drawn then.
TEST_F(ManualLayoutTest, TheCircleAnswersWhereItIsDrawnAfterTheScreenChangesItsSize) {
    Begin({.players = 2});
    Screen::SetResolution(1280, 720);
    Frames(5);
    Drag(WalkCircle(), {0, 100}, 20);
    Frames(10);
    EXPECT_GT(controls().GetStick(2).y, 0.7f);
    EXPECT_EQ(controls().GetStick(0), Vector2::zero);
    EXPECT_EQ(controls().GetStick(1), Vector2::zero);
}

TEST_F(ManualLayoutTest, AThumbPushedOutAtTheScreensEdgeTurnsTheCameraAndLetsTheArmGoWhenLifted) {
    Begin({.players = 2});
    const Vector2 edge{Screen::size().x - 40, 420};
    int turns = 0;
    afterFrame.Subscribe({[&] { turns += controls().cameraRotY(); }});
    Press(0, edge - Vector2{150, 0});
    Move(0, edge);
    Frames(20);
    EXPECT_GE(turns, 18);
    Lift(0, edge);
    EXPECT_EQ(controls().GetStick(1), Vector2::zero);

    turns = 0;
    Drag(kLeftHalf, {-150, 0}, 20);
    EXPECT_EQ(turns, 0);
}

// Only on the two sticks is the walk the player's, and so only there does the HUD's arrow show it.
TEST_F(ManualLayoutTest, TheHudsArrowShowsTheWalkLeapsWithADashAndHidesWithTheHud) {
    Begin({.players = 2});
    const Transform& arrow = *CameraManager::Instance()->GetHud(0)->direction()->transform().Find("Arrow");
    const auto isShown = [&] { return arrow.object().GetComponent<Image>()->enabled(); };
    RunSeconds(0.5f);
    EXPECT_FALSE(isShown());

    Drag(WalkCircle(), {0, 150}, 20);
    Frames(10);
    EXPECT_TRUE(isShown());
    Drag(WalkCircle(), {200, 0}, 6);
    EXPECT_TRUE(RunUntil([&] { return arrow.object().GetComponent<Animator>()->IsInState("jumping"); }, 0.5f));

    Configure::SetHideHud(true);
    RunFrames(2);
    EXPECT_FALSE(isShown());
    Configure::SetHideHud(false);
}

}  // namespace
}  // namespace zentrox
