/*
 * Checks two displays during a one-player fight: the HUD's arrow with its turning circle, and the
 * ring, cursor and side marks that stand for the mouse's stick. Some tests call the indicator's
 * setters directly and read transforms and images back at once. The others queue raw mouse, key
 * and pad events and run frames, so that the input travels through the control manager before the
 * widgets are read. The device in use decides what is drawn: a turn spins the circle on a pad, but
 * lights a side mark with the mouse. The fixture therefore starts the battle first, and the tests
 * settle the device before they check what is shown.
 */
#include <cmath>

#include "battle/cameras/camera_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "input/control_manager.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_player_hud.h"
#include "tests/battle/battle_fixture.h"
#include "touch/ui_mouse_to_stick.h"
#include "touch/ui_move_direction.h"

namespace zentrox {
namespace {

/// The HUD's arrow and turning circle, and the mouse's stick drawn over a fight of the first player's.
class MoveDirectionTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Begin({.players = 1});
    }

    static UIMoveDirection& indicator() { return *CameraManager::Instance()->GetHud(0)->direction(); }
    static const Transform& arrow() { return *indicator().transform().Find("Arrow"); }
    static const Transform& circle() { return *indicator().transform().Find("Turn"); }
    static UIMouseToStick& stick() { return *UIMouseToStick::Instance(); }
    // The answer covers the parents too, so a part counts as hidden when "Area" above it is off.
    // The path must exist, as the result of the search is used unchecked.
    static bool IsShown(std::string_view path) { return stick().transform().Find(path)->object().activeInHierarchy(); }

    // Both events are queued before a frame runs, so the key is already up again when the two
    // frames end. What stays behind is the keyboard as the device in use.
    void PressKey(Key key) {
        QueueInput(input_events::KeyChanged{key, true});
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(2);
    }
    // Position and delta are sent together and have to agree, which is why the position is kept
    // between calls: a second call goes on from where the first one ended.
    void MoveMouse(Vector2 delta, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            _mouse += delta;
            QueueInput(input_events::MouseMoved{_mouse, delta});
            RunFrames(1);
        }
    }

    Vector2 _mouse{300, 300};
};

TEST_F(MoveDirectionTest, ThePadsTurnSpinsTheCircleFasterUpToALimitAndMirrorsItForTheOtherWay) {
    ControlManager::SetControlDevice(eControlDevice::Pad);
    // The limit is 4: a turn of 6 is stored as 4, while the -2 below lies within it and is stored
    // unchanged.
    indicator().SetRotY(6);
    EXPECT_EQ(indicator().rotY(), 4);
    EXPECT_TRUE(circle().object().activeSelf());
    EXPECT_EQ(circle().localScale().x, 1);

    indicator().SetRotY(-2);
    EXPECT_EQ(indicator().rotY(), -2);
    EXPECT_EQ(circle().localScale().x, -1);

    indicator().SetRotY(0);
    EXPECT_FALSE(circle().object().activeSelf());
    EXPECT_EQ(indicator().rotY(), -2) << "a rest keeps the last turn";
}

TEST_F(MoveDirectionTest, ADpadButtonPointsTheArrowAndFlipsItTowardsTheTurnWhenWalkingSideways) {
    struct Case {
        eBUTTONS button;
        float rotY;
        bool side;
        float angle;
        Vector3 scale;
    };
    // Left is the picture mirrored in x at angle 0, not a rotation by 180 degrees. Sideways, y
    // becomes -1 when the turn goes the way the arrow points: right with 1 and left with -1 flip,
    // left with 1 does not. Up has y at -1 and down has it at 1, in the cases with the side flag
    // and without it.
    const std::vector<Case> cases{
        {eBUTTONS::DirecRight, 1, false, 0, {1, 1, 1}},  {eBUTTONS::DirecRight, 1, true, 0, {1, -1, 1}},
        {eBUTTONS::DirecLeft, -1, false, 0, {-1, 1, 1}}, {eBUTTONS::DirecLeft, -1, true, 0, {-1, -1, 1}},
        {eBUTTONS::DirecLeft, 1, true, 0, {-1, 1, 1}},   {eBUTTONS::DirecUp, 1, false, 90, {1, -1, 1}},
        {eBUTTONS::DirecDown, 1, true, -90, {1, 1, 1}},  {eBUTTONS::DirecDown, -1, false, -90, {1, 1, 1}},
    };
    const Image& image = *arrow().object().GetComponent<Image>();
    for (const Case& c : cases) {
        indicator().SetDirection(c.button, c.rotY, c.side);
        EXPECT_TRUE(image.enabled());
        EXPECT_EQ(indicator().currentAutoDirection(), c.button);
        // The difference is taken around the circle, so an angle that reads back as 270 still
        // equals the -90 of the down button.
        EXPECT_NEAR(DeltaAngle(arrow().localEulerAngles().z, c.angle), 0, 0.01f) << ToInt(c.button);
        EXPECT_EQ(arrow().localScale(), c.scale) << ToInt(c.button) << " " << c.rotY << " " << c.side;
    }
    indicator().SetDirection(eBUTTONS::Num, 0, false);
    EXPECT_FALSE(image.enabled());
}

TEST_F(MoveDirectionTest, TheMouseStandsInTheRingWhereItPushesTheStickAndNeverLeavesIt) {
    PressKey(Key::W);
    ASSERT_TRUE(ControlManager::mouseAndKeyboad());
    RunFrames(1);
    ASSERT_TRUE(IsShown("Area/Ring")) << "the fight captures the mouse";
    const Vector2 center = UIMouseToStick::center();
    EXPECT_LT(Distance(stick().cursorPos(), center), 1);

    MoveMouse({12, 0}, 5);
    const Vector2 push = ControlManager::Instance()->mouseStick().value();
    ASSERT_GT(push.x, 0.1f);
    EXPECT_EQ(stick().inputVector(), push);
    const Vector2 offset = stick().cursorPos() - center;
    // A full push stands 200 canvas units from the centre, so a push of 0.3 puts the cursor 60
    // units to the right.
    EXPECT_NEAR(offset.x, 200 * push.x, 1);
    EXPECT_NEAR(offset.y, 0, 1);

    // Ten moves of 400 add up to 4000 pixels, far past the ring's edge, so the length of the push
    // has to stop at 1.
    MoveMouse({0, 400}, 10);
    EXPECT_LE(stick().inputVector().magnitude(), 1.0001f);
    EXPECT_NEAR(Distance(stick().cursorPos(), center), 200 * stick().inputVector().magnitude(), 1);
    EXPECT_GT(stick().inputVector().y, 0.9f) << "up on the screen pushes up";
}

TEST_F(MoveDirectionTest, OutOfTheFightTheCursorEasesBackToTheMouseAndAPadHidesItAll) {
    PressKey(Key::W);
    MoveMouse({10, 0}, 4);
    PressKey(Key::Escape);
    ASSERT_TRUE(UIPause::IsPaused());
    EXPECT_FALSE(IsShown("Area/Ring"));
    EXPECT_TRUE(IsShown("Area/Cursor"));
    // The cursor is measured on a canvas 1080 units high, the mouse in pixels. On a screen 720
    // high the factor is 2/3, and a mouse at 300 pixels belongs at 450 units.
    const float pixelsPerUnit = static_cast<float>(Screen::height()) / 1080;
    RunFrames(10);
    EXPECT_LT(Distance(stick().cursorPos(), Input::mousePosition() / pixelsPerUnit), 1);

    // Plugging the pad in is followed by a shoulder button pressed and released, so that the pad
    // has also been used before the device is checked.
    QueueInput(input_events::PadPlugged{0, {.name = "Test Pad", .hardwareId = "test"}});
    QueueInput(input_events::PadChanged{0, PadElement::LeftShoulder, 1});
    QueueInput(input_events::PadChanged{0, PadElement::LeftShoulder, 0});
    RunFrames(3);
    ASSERT_EQ(ControlManager::controlDevice(), eControlDevice::Pad);
    EXPECT_FALSE(IsShown("Area"));
}

TEST_F(MoveDirectionTest, WithTheMouseTheTurnLightsTheStickMarkOfItsSide) {
    PressKey(Key::W);
    // The pair holds the left mark, then the right one: a positive turn lights the right, a
    // negative one the left, and a rest neither.
    const std::vector<std::pair<float, std::pair<bool, bool>>> turns{
        {2, {false, true}}, {-1, {true, false}}, {0, {false, false}}};
    for (const auto& [rotY, lit] : turns) {
        indicator().SetRotY(rotY);
        EXPECT_EQ(IsShown("Area/Left"), lit.first) << rotY;
        EXPECT_EQ(IsShown("Area/Right"), lit.second) << rotY;
        EXPECT_FALSE(circle().object().activeSelf());
    }
}

}  // namespace
}  // namespace zentrox
