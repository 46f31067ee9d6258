/*
 * Feeds input events to the controllers and checks what the two players' actions report. An event
 * waits in the input queue until a frame runs, then passes through the map of its controller,
 * which binds elements to actions, to the player who owns that controller. The layout is shared
 * state that the fixture sets up before each test, and pads are dealt out to the players as they
 * are plugged in. Further tests rebind actions through the mapper, carry maps through saved files,
 * and put SDL's virtual joysticks in place of hand-made pad events.
 */
#include "engine/input/controllers/controllers.h"

#include <SDL.h>

#include "engine/core/format.h"
#include "engine/input/controllers/controller_layout.h"
#include "engine/input/controllers/input_mapper.h"
#include "engine/input/input_queue.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace input_events;
using testing::ElementsAre;
using testing::IsEmpty;

// Bindings in the layout go by name and the players are asked by number, so the order here must
// match layout.actions.
enum Action { kWalk, kJump, kPunch };

class ControllersTest : public EngineTest {
protected:
    ControllersTest() { Configure(); }

    // Static and apart from the constructor because the test of saved maps calls it again after
    // Controllers::Reset.
    static void Configure() {
        ControllerLayout layout;
        layout.actions = {"Walk", "Jump", "Punch"};
        layout.defaults[ControllerType::Pad] = {
            {"Walk", "LeftStickY", AxisRange::Full}, {"Jump", "FaceDown"}, {"Punch", "RightTrigger"}};
        // Two keys make one axis: W adds 1 to Walk and S takes 1 away. Punch has no key at all.
        layout.defaults[ControllerType::Keyboard] = {
            {"Walk", "W"}, {"Walk", "S", AxisRange::Positive, Pole::Negative}, {"Jump", "Space"}};
        Controllers::Configure(layout);
    }

    // The frame is run here because a queued event changes nothing until then; callers can check
    // the result right away.
    void Send(Any event) {
        QueueInput(std::move(event));
        RunFrames(1);
    }

    // Pads share one name and hardware id, so the device number is all that tells two of them
    // apart.
    void Plug(int device) { Send(PadPlugged{device, {.name = "Twin", .hardwareId = "twin"}}); }

    // Both references are bound before the constructor's body calls Configure, and are used again
    // after Controllers::Reset, so the players must keep their addresses through both.
    ControllerPlayer& first = Controllers::Player(0);
    ControllerPlayer& second = Controllers::Player(1);
};

TEST_F(ControllersTest, ActionsAddUpOverAPlayersOwnControllers) {
    Plug(7);
    Plug(8);
    // The keyboard belongs to the first player, so this key moves that player alone.
    Send(KeyChanged{Key::S, true});
    Send(PadChanged{8, PadElement::LeftStickY, 0.1f});
    EXPECT_EQ(first.Axis(kWalk), -1);
    EXPECT_EQ(second.Axis(kWalk), 0) << "inside the dead zone";

    Send(PadChanged{7, PadElement::LeftStickY, 1});
    Send(PadChanged{8, PadElement::RightTrigger, 0.8f});
    // The stick's 1 and the -1 of the S key, which is still down, add up to 0.
    EXPECT_EQ(first.Axis(kWalk), 0);
    EXPECT_FALSE(first.Held(kPunch));
    EXPECT_EQ(second.HeldOn(kPunch), ControllerType::Pad);
}

TEST_F(ControllersTest, AnUnpluggedPadLetsGoAndComesBackToItsPlayer) {
    Plug(7);
    Plug(8);
    Send(PadChanged{7, PadElement::FaceDown, 1});
    Send(PadUnplugged{7});
    // No release was sent for the button; losing the pad has to let go of it.
    EXPECT_FALSE(first.Held(kJump));
    // Pad ids are not device numbers: devices 7 and 8 became pads 0 and 1.
    EXPECT_THAT(second.padIds(), ElementsAre(1));

    // Device 9 takes the free id 0, and with it the place at the first player, though its number
    // is new.
    Plug(9);
    EXPECT_THAT(first.padIds(), ElementsAre(0));

    // A pad has one owner, so giving it to one player takes it from the other.
    first.AddPad(1);
    EXPECT_THAT(second.padIds(), IsEmpty());
}

// The action that had the button gets the one that the rebound action gave up, so that neither is left without.
TEST_F(ControllersTest, TheMapperBindsTheNextFreshPressAndSwapsItWithTheActionThatHadIt) {
    Plug(7);
    ControllerMap& map = *first.PadMap(0);
    InputMapper mapper;
    // The button is down before the mapper starts and stays down for frames. It must not be taken
    // until it has been let go and pressed anew.
    Send(PadChanged{7, PadElement::FaceDown, 1});
    ASSERT_TRUE(mapper.Start(map, {kPunch, AxisRange::Positive, map.FirstBindingOf(kPunch)->id}));
    RunFrames(3);
    Send(PadChanged{7, PadElement::FaceDown, 0});
    EXPECT_TRUE(mapper.isListening());

    Send(PadChanged{7, PadElement::FaceDown, 1});
    EXPECT_FALSE(mapper.isListening());
    // The press that made the binding already counts for the new action in the same frame.
    EXPECT_TRUE(first.Held(kPunch));
    EXPECT_FALSE(first.Held(kJump));
    EXPECT_EQ(map.BindingsOf(kPunch).size(), 1);
    ASSERT_EQ(map.BindingsOf(kJump).size(), 1);
    EXPECT_EQ(map.BindingsOf(kJump)[0].element, ToInt(PadElement::RightTrigger));
    Send(PadChanged{7, PadElement::FaceDown, 0});

    // An action that a whole axis drives both ways passes over a button.
    mapper.Start(map, {kWalk, AxisRange::Full, map.FirstBindingOf(kWalk)->id, true});
    Send(PadChanged{7, PadElement::FaceUp, 1});
    EXPECT_TRUE(mapper.isListening());
    // The stick is pushed to -1 and Walk then reads 1, so the new binding turns the sign over.
    Send(PadChanged{7, PadElement::RightStickX, -1});
    EXPECT_FALSE(mapper.isListening());
    EXPECT_EQ(first.Axis(kWalk), 1) << "the way it was pushed is forward";
    EXPECT_EQ(map.BindingsOf(kJump).size(), 1) << "a stick takes nothing from the buttons";
}

TEST_F(ControllersTest, TheMapperGivesUpWhenNothingCanCome) {
    Plug(7);
    InputMapper mapper;
    int stops = 0;
    mapper.onStopped.Subscribe([&] { ++stops; });

    mapper.Start(*first.PadMap(0), {kJump});
    Send(PadUnplugged{7});
    EXPECT_EQ(stops, 1);

    mapper.SetTimeout(1);
    mapper.Start(first.mouseMap(), {kJump});
    // Moving the mouse neither binds a button action nor ends the listening, so the count stays at
    // 1 until the timeout.
    Send(MouseMoved{{}, {300, 0}});
    EXPECT_EQ(stops, 1);
    RunSeconds(1.1f);
    EXPECT_EQ(stops, 2);
}

TEST_F(ControllersTest, SavedMapsBelongToTheirPlayerAndDamagedOnesGiveWayToTheDefault) {
    Plug(7);
    // Pad 0 went to the first player when it was plugged in. Moving it lets the second player save
    // a pad map that differs from the default.
    second.AddPad(0);
    second.PadMap(0)->SetBindings({{Binding{kJump, ToInt(PadElement::FaceUp)}}});
    first.keyboardMap().SetBindings({{Binding{kJump, ToInt(Key::LeftShift)}}});
    ASSERT_TRUE(Controllers::SaveAllMaps());
    Send(PadUnplugged{7});

    // After the reset and a new Configure, the saved files are what can bring the changed bindings
    // back.
    Controllers::Reset();
    Configure();
    Plug(7);
    Plug(8);
    const auto jumpName = [](const ControllerMap& map) { return map.ElementName(map.FirstBindingOf(kJump)->element); };
    EXPECT_EQ(jumpName(*first.PadMap(0)), "A");
    // The second player now holds pad 1, not pad 0, and still gets the saved Y: the map follows
    // the player, not the pad.
    EXPECT_EQ(jumpName(*second.PadMap(1)), "Y");
    EXPECT_EQ(jumpName(first.keyboardMap()), "Left Shift");
}

// What a file binds well is kept; an action that it binds badly, or that is newer than the file, gets its defaults.
TEST_F(ControllersTest, ADamagedOrOlderSavedMapKeepsWhatItBindsWellAndDefaultsTheRest) {
    struct Case {
        std::string_view file;
        std::string_view walk;
        std::string_view jump;
    };
    const std::string_view byDefault = "W S-";
    // How far damage spreads depends on where it is. A cut text, or one that is no list, loses
    // everything. One bad binding sends its whole action to the defaults, even beside a good one,
    // while other actions keep theirs. An unknown action and an entry that is no object are
    // skipped.
    for (const Case& c : {
             Case{R"([{"action": "Walk", "element": "Up")", byDefault, "Space"},
             Case{R"({"action": "Jump", "element": "X"})", byDefault, "Space"},
             Case{R"([{"action": "Jump", "element": "No Such Key"}, {"action": "Walk", "element": "Up"}])", "Up",
                  "Space"},
             Case{R"([{"action": "Walk", "element": "Up"}, {"action": "Walk", "element": 5}])", byDefault, "Space"},
             Case{R"([{"action": "Jump", "element": "X", "range": 9}])", byDefault, "Space"},
             Case{R"([{"action": "Jump", "element": "X", "contribution": "Sideways"}])", byDefault, "Space"},
             Case{R"([{"action": "Gone", "element": "X"}, {"action": "Jump", "element": "X"}])", byDefault, "X"},
             Case{R"([{"action": "Walk", "element": "Down", "contribution": 1}, 7, {"action": "Jump"}])", "Down-",
                  "Space"},
         }) {
        dataFolder().Write("controllers/player0-keyboard.json", c.file);
        first.LoadSavedMap(ControllerType::Keyboard);
        // Lists an action's bindings as the cases write them: names parted by spaces, with a minus
        // after a negative contribution, as in "W S-".
        const auto bound = [this](int action) {
            std::string names;
            for (const Binding& binding : first.keyboardMap().BindingsOf(action)) {
                names += Format("{0}{1}{2}", names.empty() ? "" : " ", first.keyboardMap().ElementName(binding.element),
                                binding.contribution == Pole::Negative ? "-" : "");
            }
            return names;
        };
        EXPECT_EQ(bound(kWalk), c.walk) << c.file;
        EXPECT_EQ(bound(kJump), c.jump) << c.file;
        EXPECT_EQ(bound(kPunch), "") << "the keyboard leaves the punch to the mouse: " << c.file;
    }
}

TEST_F(ControllersTest, TurnsOfAPadAddUpToItsOrientation) {
    Plug(7);
    Send(PadMoved{7, {0, 45, 0}, {}});
    // A move without a turn must leave the sum alone: 45 + 0 + 45 = 90 degrees, which takes
    // forward to right.
    Send(PadMoved{7, {}, {}});
    Send(PadMoved{7, {0, 45, 0}, {}});
    EXPECT_THAT(first.firstPad()->orientation() * Vector3::forward, IsNear(Vector3::right));
}

TEST_F(ControllersTest, TwoIdenticalSdlPadsArePluggedReadRumbledAndUnplugged) {
    // Without this hint SDL drops joystick events while the program has windows and none of them
    // has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Input::OpenDevices();
    RunFrames(1);
    if (!Controllers::pads().empty()) {
        GTEST_SKIP() << "a real pad is plugged in";
    }

    // Static because SDL keeps the pointers, and the second pad is still attached when the test
    // ends.
    static std::array<Uint16, 2> heavyMotors{};
    for (Uint16& motor : heavyMotors) {
        const SDL_VirtualJoystickDesc pad{.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION,
                                          .type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                          .naxes = SDL_CONTROLLER_AXIS_MAX,
                                          .nbuttons = SDL_CONTROLLER_BUTTON_MAX,
                                          .userdata = &motor,
                                          .Rumble = [](void* speed, Uint16 heavy, Uint16) {
                                              *static_cast<Uint16*>(speed) = heavy;
                                              return 0;
                                          }};
        ASSERT_GE(SDL_JoystickAttachVirtualEx(&pad), 0);
    }
    RunFrames(2);
    ASSERT_TRUE(first.hasPad() && second.hasPad());

    // SDL finds a joystick by instance id only if it has been opened, so this relies on the engine
    // having opened the pad in the frames above.
    SDL_Joystick* secondPad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(1));
    // SDL's vertical axis grows downwards, so its minimum is a stick pushed fully up, which walks
    // forward.
    SDL_JoystickSetVirtualAxis(secondPad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualButton(secondPad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    RunFrames(2);
    EXPECT_NEAR(second.Axis(kWalk), 1, 1e-3f);
    EXPECT_TRUE(second.Held(kJump));
    EXPECT_FALSE(first.Held(kJump));

    second.firstPad()->SetRumble(1, 0);
    // The untouched 0 of the first motor shows that the rumble reached the right one of two
    // identical pads.
    EXPECT_THAT(heavyMotors, ElementsAre(0, SDL_MAX_UINT16));

    // Detaching index 0 moves the other pad down to that index. It must stay with its player, with
    // its button still held.
    SDL_JoystickDetachVirtual(0);
    RunFrames(2);
    EXPECT_FALSE(first.hasPad());
    EXPECT_TRUE(second.Held(kJump));
}

}  // namespace
}  // namespace zentrox
