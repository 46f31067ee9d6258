#include "engine/input/controllers/controllers.h"
#include "engine/input/input_queue.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/settings/ui_control_remapping.h"
#include "menus/settings/ui_controls_page.h"
#include "menus/settings/ui_settings.h"
#include "menus/title/ui_title.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

using namespace input_events;
using eKeyConfigElements = UIControlRemapping::eKeyConfigElements;
using enum eKeyConfigElements;

/// The remapping page, opened from the title's settings. The fixture's two pads are of one make, one for each of the
/// first two players.
class RemappingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        OpenScene("title");
        RunSeconds(1);
        Scenes::Find<UITitle>()->ToSettings();
        RunSeconds(0.5f);
        Scenes::Find<UISettings>()->ToKeyConfig();
        RunSeconds(0.5f);
        ASSERT_TRUE(FindTapPoint("Rebind"));
        Scenes::Find<UIControlsPage>()->ToRemapping();
        RunSeconds(0.5f);
        remapping = Scenes::Find<UIControlRemapping>();
        ASSERT_TRUE(remapping && UIControlRemapping::isActive());
    }

    /// Chooses a row and does what it asks.
    void Bind(eKeyConfigElements element, const std::function<void()>& input) {
        remapping->OnSelected(element);
        ASSERT_TRUE(remapping->isMapping()) << EnumName(element);
        input();
        RunFrames(3);
        EXPECT_FALSE(remapping->isMapping()) << EnumName(element);
    }

    void Tilt(PadElement axis, float value, int pad = 0) {
        QueueInput(PadChanged{pad, axis, value});
        RunFrames(3);
        QueueInput(PadChanged{pad, axis, 0});
        RunFrames(3);
    }

    /// What an action reads while one element of the first pad is held.
    float ReadsWhileHeld(std::string_view action, PadElement element, float value) {
        QueueInput(PadChanged{0, element, value});
        RunFrames(2);
        const float read = Controllers::Player(0).Axis(Controllers::ActionId(action));
        QueueInput(PadChanged{0, element, 0});
        RunFrames(2);
        return read;
    }

    /// What the page's row of an action shows in its key or pad column.
    std::string AssignOf(eKeyConfigElements element) const {
        for (const Ref<UIControlRemappingElement>& row :
             remapping->GetComponentsInChildren<UIControlRemappingElement>()) {
            if (row->object().activeInHierarchy() && row->_element == element) {
                return row->transform().Find("Body/Assign")->object().GetComponent<Text>()->text();
            }
        }
        return {};
    }

    Ref<UIControlRemapping> remapping;
};

TEST_F(RemappingTest, ThePadPictureLightsTheButtonOfTheRowBeingBoundUntilItIsBound) {
    const IPadGUI& picture = *remapping->GetComponentInChildren<PadGUI>();
    EXPECT_THAT(picture.selectedButtons(), testing::IsEmpty());
    Bind(KEY_RIGHT_TRIGGER, [&] {
        EXPECT_THAT(picture.selectedButtons(), testing::ElementsAre(eBUTTONS::RT));
        Press(PadElement::FaceUp);
    });
    EXPECT_THAT(picture.selectedButtons(), testing::IsEmpty());
}

TEST_F(RemappingTest, AStickPushedDownForUpBindsTheWholeAxisInvertedAndBothHalves) {
    Bind(KEY_LEFT_STICK_UP, [this] { Tilt(PadElement::LeftStickY, -1); });

    const ControllerMap& map = *UIControlRemapping::GetControllerMap(0);
    const std::vector<Binding> axis = map.BindingsOf(Controllers::ActionId("Left Vertical"));
    ASSERT_EQ(axis.size(), 1u);
    EXPECT_EQ(axis[0].range, AxisRange::Full);
    EXPECT_TRUE(axis[0].invert);
    EXPECT_FLOAT_EQ(ReadsWhileHeld("Left Vertical", PadElement::LeftStickY, -1), 1);
    EXPECT_GT(ReadsWhileHeld("LStickUp", PadElement::LeftStickY, -1), 0.9f);
    EXPECT_EQ(ReadsWhileHeld("LStickUp", PadElement::LeftStickY, 1), 0);
    EXPECT_GT(ReadsWhileHeld("LStickDown", PadElement::LeftStickY, 1), 0.9f);
    EXPECT_TRUE(IsTextVisible("Left Stick Y:-"));
}

// A row chosen by a click takes the cursor, and each binding moves it on, from the last row to the buttons below.
TEST_F(RemappingTest, AChosenRowTakesTheCursorAndEachBindingMovesItOn) {
    const uGuiPadSelection& cursor = *remapping->GetComponent<uGuiPadSelection>();
    struct Case {
        eKeyConfigElements row;
        int index;  ///< in the column of rows, which has no line for the sticks' lower halves
        PadElement press;
    };
    for (const Case& c : {Case{KEY_RIGHT_A, 10, PadElement::FaceLeft}, Case{KEY_BACK, 19, PadElement::Start}}) {
        Bind(c.row, [&] {
            EXPECT_EQ(cursor.line(), 1) << EnumName(c.row);
            EXPECT_EQ(cursor.currentIndex(), c.index) << EnumName(c.row);
            Press(c.press);
        });
        EXPECT_EQ(cursor.currentIndex(), c.index + 1) << EnumName(c.row);
    }
}

// Swapping the d-pad's rows leaves each half of the cross axis bound: the second swap finds no binding that pushes its
// way, and makes one.
TEST_F(RemappingTest, SwappedDirectionRowsKeepTheCrossAxisWhole) {
    Bind(KEY_DIR_UP, [this] { Press(PadElement::DPadDown); });
    Bind(KEY_DIR_DOWN, [this] { Press(PadElement::DPadUp); });

    EXPECT_EQ(ReadsWhileHeld("Cross Vertical", PadElement::DPadDown, 1), 1);
    EXPECT_EQ(ReadsWhileHeld("Cross Vertical", PadElement::DPadUp, 1), -1);
    EXPECT_EQ(ReadsWhileHeld("DirecUp", PadElement::DPadDown, 1), 1);
    EXPECT_EQ(ReadsWhileHeld("DirecDown", PadElement::DPadUp, 1), 1);
}

TEST_F(RemappingTest, AppliedButtonsChangeTheirGlyphsAndOutliveTheMapsInMemory) {
    const std::string faceDown = ButtonStrings::GetButtonGlyph(eBUTTONS::FaceDown);
    Bind(KEY_LEFT_SHUOLDER, [this] { Press(PadElement::FaceDown); });
    EXPECT_FALSE(IsTextVisible("Last saved")) << "nothing was saved yet";
    remapping->Apply();
    RunSeconds(0.5f);

    EXPECT_FALSE(UIControlRemapping::isActive()) << "applying closes the page";
    EXPECT_EQ(UIControlRemapping::RemapButton(eBUTTONS::LB, 0), eBUTTONS::FaceDown);
    EXPECT_EQ(UIControlRemapping::RemapButton(eBUTTONS::LB, 1), eBUTTONS::LB) << "the other pad keeps its own map";
    EXPECT_EQ(ButtonStrings::GetButtonGlyph(eBUTTONS::LB), faceDown);
    Scenes::Find<UIControlsPage>()->ToRemapping();
    RunSeconds(0.5f);
    EXPECT_TRUE(IsTextVisible("Last saved"));

    // What a restart reads: the preferences and the map from the disk.
    PlayerPrefsWrapper::Load();
    EXPECT_NE(PlayerPrefsWrapper::GetInt(UIControlRemapping::savedController), 0);
    ControllerPlayer& first = Controllers::Player(0);
    first.LoadDefaultMaps(ControllerType::Pad);
    first.LoadSavedMap(ControllerType::Pad, first.padIds().front());
    EXPECT_EQ(ReadsWhileHeld("LB", PadElement::FaceDown, 1), 1);
    Controllers::Player(1).LoadSavedMap(ControllerType::Pad, Controllers::Player(1).padIds().front());
    EXPECT_EQ(UIControlRemapping::GetControllerMap(1)->FirstBindingOf(Controllers::ActionId("LB"))->element,
              ToInt(PadElement::LeftShoulder));

    remapping->RestoreDefault();
    remapping->Apply();
    EXPECT_EQ(UIControlRemapping::RemapButton(eBUTTONS::LB, 0), eBUTTONS::LB);
    EXPECT_EQ(ReadsWhileHeld("LB", PadElement::LeftShoulder, 1), 1);
}

// A button bound to a row swaps with the row that had it, so that no action, the menus' own among them, is left
// without.
TEST_F(RemappingTest, AButtonTakenFromAnotherRowGivesItTheButtonThatWasReplaced) {
    Bind(KEY_LEFT_SHUOLDER, [this] { Press(PadElement::FaceDown); });

    EXPECT_EQ(ReadsWhileHeld("LB", PadElement::FaceDown, 1), 1);
    EXPECT_EQ(ReadsWhileHeld("FaceDown", PadElement::LeftShoulder, 1), 1);
    EXPECT_EQ(ReadsWhileHeld("FaceDown", PadElement::FaceDown, 1), 0);
    EXPECT_EQ(AssignOf(KEY_RIGHT_A), "Left Shoulder");
}

// The sign says what the row takes and when it gives up; a stick row waits for a stick, and a wait with nothing
// pressed keeps the binding.
TEST_F(RemappingTest, TheSignSaysWhatItWaitsForAndForHowLong) {
    remapping->OnSelected(KEY_LEFT_STICK_RIGHT);
    RunFrames(2);
    EXPECT_TRUE(IsTextVisible("Push a stick the way that the row names"));
    EXPECT_TRUE(IsTextVisible("Press nothing for 8 s to keep it as it is"));
    Press(PadElement::FaceDown);
    EXPECT_TRUE(remapping->isMapping()) << "a button cannot drive an axis both ways";
    RunSeconds(3);
    EXPECT_TRUE(IsTextVisible("Press nothing for 5 s to keep it as it is"));
    RunSeconds(5.5f);
    EXPECT_FALSE(remapping->isMapping());
    EXPECT_FALSE(IsTextVisible("Push a stick the way that the row names"));
    EXPECT_EQ(AssignOf(KEY_LEFT_STICK_RIGHT), "Left Stick X:+");
    EXPECT_EQ(ReadsWhileHeld("FaceDown", PadElement::FaceDown, 1), 1);

    remapping->OnSelected(KEY_RIGHT_TRIGGER);
    RunFrames(2);
    EXPECT_TRUE(IsTextVisible("Press a button or push a stick"));
    remapping->OnSelectedPlayer(0);
    remapping->OnSelectedPlayer(0);
    ASSERT_FALSE(Controllers::Player(0).hasPad());
    remapping->OnSelectedKey(KEY_RIGHT_Y, true);
    RunFrames(2);
    EXPECT_TRUE(IsTextVisible("Press a mouse button"));

    // The keys' rows show the keyboard, with the key that the row has now lit, rather than the pad.
    const SceneObject& pad = remapping->transform().Find("Picture/Pad")->object();
    const Ref<PadGUIkeyboard> keyboard =
        remapping->transform().Find("Picture/Keyboard")->object().GetComponent<PadGUIkeyboard>();
    EXPECT_FALSE(pad.activeInHierarchy());
    ASSERT_TRUE(keyboard->object().activeInHierarchy());
    EXPECT_EQ(keyboard->selectedKeys().size(), 1u) << "the left shift";
}

// Each player's row cycles through the pads that no earlier player holds, and then none.
TEST_F(RemappingTest, ChoosingTheShownPlayerAgainCyclesItsPad) {
    remapping->OnSelectedPlayer(1);
    ASSERT_EQ(remapping->selectedPlayer(), 1);
    const int second = Controllers::Player(1).padIds().front();

    remapping->OnSelectedPlayer(1);
    EXPECT_FALSE(Controllers::Player(1).hasPad()) << "the first pad is the first player's";
    EXPECT_TRUE(
        IsTextVisible("2P has no pad: plug one in, or choose 2P again to take one that no player above it holds"));
    remapping->OnSelectedPlayer(1);
    EXPECT_EQ(Controllers::Player(1).padIds(), std::vector{second});
    EXPECT_EQ(Controllers::Player(0).padIds().size(), 1u);

    // A pad plugged in while the page is open goes to the first player without one, and shows there at once.
    remapping->OnSelectedPlayer(2);
    EXPECT_TRUE(
        IsTextVisible("3P has no pad: plug one in, or choose 3P again to take one that no player above it holds"));
    QueueInput(PadPlugged{2, {.name = "Third", .hardwareId = "third"}});
    RunFrames(2);
    ASSERT_TRUE(Controllers::Player(2).hasPad());
    EXPECT_TRUE(IsTextVisible(Format("Third({0})", Controllers::Player(2).padIds().front())));
    EXPECT_EQ(AssignOf(KEY_RIGHT_TRIGGER), "Right Trigger");
    remapping->OnSelectedPlayer(2);
    EXPECT_FALSE(Controllers::Player(2).hasPad()) << "choosing it again goes on from the pad that it holds";
}

// With no pad (the second pad, then none), the first player's keys: a key bound to a stick row moves the stick's half
// and its digital action.
TEST_F(RemappingTest, KeysBoundToTheStickRowsDriveBothTheAxisAndTheDigitalAction) {
    remapping->OnSelectedPlayer(0);
    remapping->OnSelectedPlayer(0);
    ASSERT_FALSE(Controllers::Player(0).hasPad());
    ASSERT_EQ(AssignOf(KEY_START), R"(<sprite name="Escape">)") << "the keys are shown";

    struct Case {
        eKeyConfigElements row;
        Key key;
        std::string_view axis;
        float sign;
        std::string_view digital;
    };
    for (const Case& c : {Case{KEY_LEFT_STICK_UP, Key::I, "Left Vertical", 1, "LStickUp"},
                          Case{KEY_LEFT_STICK_RIGHT, Key::L, "Left Horizontal", 1, "LStickRight"},
                          Case{KEY_LEFT_STICK_DOWN, Key::K, "Left Vertical", -1, "LStickDown"},
                          Case{KEY_LEFT_STICK_LEFT, Key::J, "Left Horizontal", -1, "LStickLeft"}}) {
        remapping->OnSelectedKey(c.row, false);
        ASSERT_TRUE(remapping->isMapping());
        Press(c.key);
        RunFrames(2);
        QueueInput(KeyChanged{c.key, true});
        RunFrames(2);
        const ControllerPlayer& player = Controllers::Player(0);
        EXPECT_EQ(player.Axis(Controllers::ActionId(c.axis)), c.sign) << c.digital;
        EXPECT_TRUE(player.Held(Controllers::ActionId(c.digital))) << c.digital;
        QueueInput(KeyChanged{c.key, false});
        RunFrames(2);
    }
    EXPECT_EQ(ButtonStrings::GetButtonGlyph(eBUTTONS::LStickLeft), R"(<sprite name="J">)");

    // The keys work wherever the game reads its buttons.
    remapping->OnSelectedKey(KEY_RIGHT_A, false);
    Press(Key::X);
    RunFrames(2);
    QueueInput(KeyChanged{Key::X, true});
    RunFrames(3);
    EXPECT_TRUE(ControlManager::Instance()->GetButtonBool(0, eBUTTONS::FaceDown));
    EXPECT_EQ(ButtonStrings::GetButtonGlyph(eBUTTONS::FaceDown), R"(<sprite name="X">)") << "a key bound anew is a cap";
    QueueInput(KeyChanged{Key::X, false});
    RunFrames(2);
}

// Every row reads in the page's language: what is unbound, and the keys and the mouse's buttons, which show as their
// pictures.
TEST_F(RemappingTest, TheRowsSayNoneInTheLanguageAndShowKeysAndMouseButtonsAsPictures) {
    LocalizationData::Entity()->ChangeLanguage(AvailableLanguage::Russian);
    ASSERT_TRUE(RunUntil([] { return LocalizationData::Entity()->CurrentLanguage() == AvailableLanguage::Russian; }));
    remapping->OnSelectedPlayer(0);
    remapping->OnSelectedPlayer(0);
    RunFrames(3);
    ASSERT_FALSE(Controllers::Player(0).hasPad());
    EXPECT_FALSE(IsTextVisible("None"));
    EXPECT_TRUE(IsTextVisible(Localization::Get("UI_REBIND_NONE")));
    // Pictures read as their names in brackets.
    EXPECT_TRUE(IsTextVisible("[Left Mouse Button]"));
    EXPECT_TRUE(IsTextVisible("[Space]"));
    EXPECT_EQ(AssignOf(KEY_RIGHT_Y), R"(<sprite name="Left Shift">)");
    EXPECT_EQ(AssignOf(KEY_LEFT_TRIGGER), Localization::Get("UI_REBIND_NONE")) << "the left punch is the mouse's";
    EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
    for (const char* name : {"B", "P", "Y", "0", "7"}) {
        EXPECT_EQ(ButtonStrings::GetElementGlyph(name), Format(R"(<sprite name="{0}">)", name)) << name;
    }
}

}  // namespace
}  // namespace zentrox
