/*
 * Checks the touch screen's tutorial picture against the live layout and the camera. Most tests
 * call Open to lay a copy beside the layout, set a highlight or a movement pattern on it, run a
 * few frames and compare the positions, opacity and visibility of its named marks with the real
 * controls. The two-enemy test instead takes the picture that the lesson scene brings with it.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/tutorial/tutorial_2enemy.h"
#include "creatures/body/creature_body.h"
#include "engine/assets/bundles.h"
#include "engine/platform/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_group.h"
#include "screens/battle/ui_pause.h"
#include "tests/touch/touch_fixture.h"
#include "touch/tutorial/pad_gui_touch_screen.h"

namespace zentrox {
namespace {

/// The touch screen's picture, laid over the controls of a battle as a lesson lays it.
class TutorialPictureTest : public TouchBattleTest {
protected:
    // Has to run before Mark or picture is used. The copy goes under the layout's own parent, and
    // three frames pass before a test looks at it.
    void Open() {
        Begin({});
        const auto load = Bundles::LoadTemplateAsync("gamepad_standard", "gamepadTouchScreenEasy");
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 1));
        const Ref<SceneObject> original = load.GetAsset();
        ASSERT_TRUE(original);
        picture = Instantiate(original, layout().transform().parent())->GetComponent<PadGUITouchScreenEasy>();
        Frames(3);
    }

    static float Opacity(const SceneObject& mark) { return mark.GetComponent<UiGroup>()->opacity(); }
    const SceneObject& Mark(std::string_view name) const { return picture->object().transform().Find(name)->object(); }

    Ref<PadGUITouchScreenEasy> picture;
};

// Index 0 is the left side and 1 the right, so GuardL is compared with button 0 and PurgeR with
// button 1.
TEST_F(TutorialPictureTest, HighlightsLieOnTheLiveControlsOfTheirButtons) {
    Open();
    EXPECT_EQ(At(Mark("GuardL").transform().position()), At(layout().GetGuardButtonPos(0)));
    EXPECT_EQ(At(Mark("PurgeR").transform().position()), At(layout().GetPurgeButtonPos(1)));
    EXPECT_EQ(At(Mark("StreachR").transform().position()), At(layout().GetStreachButtonPos(1)));

    // LB has to light GuardL and Back has to light Skill, while the marks of the other buttons,
    // GuardR among them, stay at opacity 0.
    picture->SetBlight({eBUTTONS::LB, eBUTTONS::Back}, "", BLINK_PETTERN::CONTINUOUS);
    for (const auto& [name, lit] :
         {std::pair{"GuardL", true}, {"Skill", true}, {"GuardR", false}, {"PurgeL", false}, {"StreachL", false}}) {
        EXPECT_EQ(Opacity(Mark(name)) > 0, lit) << name;
    }
    EXPECT_TRUE(picture->IsHighlightShown(eBUTTONS::LB));

    picture->object().SetActive(false);
    // The vector type is spelled out because SetBlight is also called with a single button, which
    // a bare pair of braces could stand for as well.
    picture->SetBlight(std::vector<eBUTTONS>{}, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_FALSE(picture->IsHighlightShown(eBUTTONS::LB));
    EXPECT_FALSE(picture->object().activeSelf()) << "clearing leaves the picture hidden";
    // Unlike clearing, lighting a button has to bring a hidden picture back.
    picture->SetBlight(eBUTTONS::RT, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_TRUE(picture->object().activeSelf());
    EXPECT_GT(Opacity(Mark("StreachR")), 0);
}

TEST_F(TutorialPictureTest, MovesShowTheirFingersAndTheTurningArrowLeansOutOnAWideScreen) {
    Open();
    picture->SetShakePattern(SHAKE_PETTERN::SHAKE_PUNCH);
    EXPECT_TRUE(picture->IsFingerVisible(0));
    EXPECT_TRUE(picture->IsFingerVisible(1));
    EXPECT_TRUE(Mark("HalfL").activeSelf());

    // A flick to do is shown on each half until that arm has done it.
    for (const auto& [pattern, sign] :
         {std::pair{SHAKE_PETTERN::FLICK_DOWN, Sign::Guard}, std::pair{SHAKE_PETTERN::STREACH, Sign::Streach}}) {
        picture->SetShakePattern(pattern);
        Frames(1);
        EXPECT_TRUE(Mark("HalfR").activeSelf());
        Press(1, kRightHalf);
        // The sign is set by hand while finger 1 is down, so the test doesn't depend on a flick
        // being recognised. The frame after it lets the picture take notice.
        layout().SetButtonSign(sign, 1);
        Frames(1);
        EXPECT_FALSE(picture->IsFingerVisible(1)) << EnumName(pattern) << ": the right arm has done it";
        EXPECT_FALSE(Mark("HalfR").activeSelf()) << EnumName(pattern);
        EXPECT_TRUE(picture->IsFingerVisible(0)) << EnumName(pattern);
        EXPECT_TRUE(Mark("HalfL").activeSelf()) << EnumName(pattern);
        // Both the finger and the sign are taken back, or the next pattern would start with its
        // right arm already done.
        Lift(1, kRightHalf);
        layout().SetButtonSign(Sign::None, 1);
        Frames(2);
    }

    Screen::SetResolution(2400, 1080);
    // Read after the resolution has changed, so the difference holds the pattern's shift alone.
    // The expected 240 to the left equals half of the 480 pixels that 2400 has over the fixture's
    // 1920.
    const Vector3 before = Mark("ArrowRootL").transform().localPosition();
    picture->SetShakePattern(SHAKE_PETTERN::RIGHT_STICK_L);
    const Vector3 after = Mark("ArrowRootL").transform().localPosition();
    EXPECT_NEAR(after.x - before.x, -240, 0.5f);
    EXPECT_NEAR(after.y - before.y, -200, 0.5f);
    EXPECT_TRUE(picture->IsFingerShown(0));
    EXPECT_FALSE(picture->IsFingerShown(1));
    // Ending the pattern must restore the exact starting place, otherwise shifts would add up from
    // one pattern to the next.
    picture->SetShakePattern(SHAKE_PETTERN::NONE);
    EXPECT_EQ(Mark("ArrowRootL").transform().localPosition(), before);
}

// The wall-run lesson lights the walk row's way right; its finger has to lie on that button, in sight, and be the
// only one, so that a player who copies it taps there and keeps the finger down.
TEST_F(TutorialPictureTest, TheWallRunFingerPressesTheLitWalkButton) {
    Open();
    picture->SetBlight(eBUTTONS::DirecRight, "", BLINK_PETTERN::CONTINUOUS);
    picture->SetShakePattern(SHAKE_PETTERN::WALL_RUN);
    Frames(1);

    const Vector2 button = WalkButton(eDirection::RIGHT);
    const Vector2 finger = At(Mark("FingerR").transform().position());
    EXPECT_FALSE(picture->IsFingerShown(0));
    EXPECT_TRUE(picture->IsFingerVisible(1));
    EXPECT_NEAR(finger.x, button.x, 1);
    EXPECT_GT(finger.y, button.y) << "the finger hangs from the button's top, down onto it, and not off the screen";
}

// Tapping is how the touch controls turn to the other enemy, so that is where the lesson's fingers go.
TEST_F(TutorialPictureTest, InTheTwoEnemyLessonTheTurningFingersTapTheOtherEnemy) {
    // Open isn't called here, since the scene has its own picture. The wait ends once the lesson
    // asks for a turn to either side.
    OpenScene("tutorial_2enemy");
    ASSERT_TRUE(RunUntil([] {
        const Ref<PadGUITouchScreenEasy> shown = Scenes::Find<PadGUITouchScreenEasy>();
        return shown && (shown->shakePattern() == SHAKE_PETTERN::RIGHT_STICK_L ||
                         shown->shakePattern() == SHAKE_PETTERN::RIGHT_STICK_R);
    }));
    Frames(2);
    picture = Scenes::Find<PadGUITouchScreenEasy>();
    const Ref<CreatureBody> other = Tutorial2Enemy::GetAnotherTarget();
    ASSERT_TRUE(other);
    // The viewport point is a fraction of the screen, with z as the depth in front of the camera.
    // At 1920x1080 a point of 0.5, 0.25 becomes the pixel 960, 270. With z at 0 or below, the
    // comparison would mean nothing, hence the assertion.
    const Vector3 viewport = CameraManager::Instance()->GetCamera(0)->WorldToViewportPoint(other->centerPos());
    ASSERT_GT(viewport.z, 0) << "the lesson starts with both enemies in view";
    const Vector2 expected{viewport.x * Screen::width(), viewport.y * Screen::height()};
    for (const char* finger : {"FingerL", "FingerR"}) {
        EXPECT_LT(Distance(At(Mark(finger).transform().position()), expected), 2) << finger;
    }
    const SceneObject& ring = Mark("Target");
    EXPECT_TRUE(ring.activeSelf());
    EXPECT_GT(Opacity(ring), 0);
    EXPECT_LT(Distance(At(ring.transform().position()), expected), 2) << "the ring lies round the other enemy";
}

TEST_F(TutorialPictureTest, PausingHidesThePicture) {
    Open();
    // The group on the picture's root is watched, so its opacity covers all the marks at once.
    const Ref<UiGroup> group = picture->object().GetComponent<UiGroup>();
    Tap(kPauseCorner);
    Frames(5);
    ASSERT_TRUE(UIPause::IsPaused());
    EXPECT_EQ(group->opacity(), 0);
    // Resumes by a direct call, so only the way into the pause depends on a touch.
    UIPause::Instance()->SetPaused(false);
    Frames(5);
    EXPECT_EQ(group->opacity(), 1);
}

}  // namespace
}  // namespace zentrox
