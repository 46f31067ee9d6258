#include "app/play_script.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

class DeviceCommandsTest : public EngineTest {
protected:
    void Play(std::string_view text, const std::function<void()>& eachFrame = [] {}) {
        PlayScript script(dataFolder().Write("test.play", text));
        for (script.Advance(); !script.isFinished(); script.Advance()) {
            RunFrames(1);
            eachFrame();
        }
    }
};

TEST_F(DeviceCommandsTest, EveryPressIsSeenByCodeThatPollsInPhysicsSteps) {
    int presses = 0;
    int lastStep = 0;
    bool wasHeld = false;
    Play("pad 0 a\npad 0 a\nkey Space\npad 0 a\nkey Space\nkey Space\n", [&] {
        if (std::exchange(lastStep, Time::stepCount()) != Time::stepCount()) {
            const bool held = Controllers::Player(0).Held(Controllers::ActionId("FaceDown"));
            presses += held && !wasHeld;
            wasHeld = held;
        }
    });
    EXPECT_EQ(presses, 6);
}

TEST_F(DeviceCommandsTest, PadsGoToThePlayersOfTheirNumbersAndCanBeUnplugged) {
    const ControllerPlayer& player = Controllers::Player(1);
    Play("pad 1 lefty -1.0\npad 1 righttrigger down");
    EXPECT_EQ(player.Axis(Controllers::ActionId("Left Vertical")), 1);
    EXPECT_TRUE(player.Held(Controllers::ActionId("RT")));

    Play("pad 1 unplug\npad 1 a down");
    EXPECT_FALSE(player.hasPad());
    Play("pad 1 plug");
    EXPECT_TRUE(player.hasPad());
}

TEST_F(DeviceCommandsTest, PointsAreMeasuredFromTheTopLeft) {
    Play("mouse 100 20 right down\ntouch 3 down 10 700\ntouch 3 move 200 500");
    EXPECT_TRUE(Input::MouseHeld(MouseButton::Right));
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 700}));
    ASSERT_EQ(Input::touches().size(), 1);
    EXPECT_EQ(Input::touches()[0].position, (Vector2{200, 220}));
}

TEST_F(DeviceCommandsTest, UnknownNamesAreRefused) {
    for (const char* line :
         {"key Enterr", "pad 0 z", "pad 4 a", "pad 0 leftx", "touch 1 hover 0 0", "touch 1 down at fighter 0",
          "mouse at fighter x", "touch 1 down at 3", "touch 1 down at nearest"}) {
        EXPECT_THROW(Play(line), ScriptError) << line;
    }
    // A fighter is looked for as the step runs, and outside a battle there is none.
    EXPECT_THAT([&] { Play("wait 0.1\ntouch 2 down at fighter 2"); },
                testing::ThrowsMessage<ScriptError>(
                    testing::HasSubstr("test.play:2: touch 2 down at fighter 2: there is no fighter 2")));
    EXPECT_THAT([&] { Play("wait 0.1\nmouse at nearest enemy right"); },
                testing::ThrowsMessage<ScriptError>(
                    testing::HasSubstr("test.play:2: mouse at nearest enemy right: there is no enemy left")));
    EXPECT_THAT([&] { Play("wait 0.1\ntouch 1 up at nearest gadget"); },
                testing::ThrowsMessage<ScriptError>(
                    testing::HasSubstr("test.play:2: touch 1 up at nearest gadget: no gadget lies free")));
}

}  // namespace
}  // namespace zentrox
