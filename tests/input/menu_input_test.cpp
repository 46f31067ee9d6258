/*
 * Drives menus with queued keys and compares the cursor's moves, the sliders' values, the texts
 * and the stored gyro mode. The tests spawn a column of buttons, hang UI parts under it and write
 * those parts into the fields of a panel or dialog by name. After that the keys move the
 * uGuiPadSelection, and the panel or dialog reacts to the row under the cursor.
 */
#include "engine/ui/controls/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "input/settings/ui_joycon_settings.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;

class MenuInputTest : public MenuTest {
protected:
    // The names become the one _selectable list of a single line, so a button's place in the
    // vector is also its cursor index.
    Ref<SceneObject> SpawnColumn(const std::vector<std::string>& buttons) {
        const Json line = Json::Array(buttons.begin(), buttons.end());
        return SpawnMenu(buttons, R"("_selection": [{"_selectable": )" + line.Dump() + "}]");
    }

    template <class T>
    static Ref<T> AddPart(Ref<SceneObject> menu, std::string name) {
        const Ref<SceneObject> row = SceneObject::Create(name + "Row", menu->transform());
        return SceneObject::Create(std::move(name), row->transform())->AddComponent<T>();
    }

    // T is deduced from the value and has to match the field's type. The name must be in the field
    // list, as the pointer found is dereferenced at once.
    template <class T>
    static void SetField(Component& component, std::string_view name, T value) {
        *component.fieldList().Find(name)->As<T>() = std::move(value);
    }
};

TEST_F(MenuInputTest, AHeldDirectionRepeatsAfterAPauseAndThenQuickly) {
    const Ref<SceneObject> menu = SpawnColumn({"A", "B", "C", "D", "E", "F"});
    RunFrames(5);
    std::vector<float> moves;
    const float start = Time::unscaledNow();
    menu->GetComponent<uGuiPadSelection>()->onChangeIndex.Subscribe(
        this, [&](int) { moves.push_back(Time::unscaledNow() - start); });

    // The first move comes at once, the second after 0.75 s and the others 0.2 s apart: 0, 0.75,
    // 0.95, 1.15. A fifth would fall at 1.35 s, after the key is let go at 1.3 s.
    Hold(Key::Down, 1.3f);
    EXPECT_THAT(moves, ElementsAre(FloatNear(0, 0.05f), FloatNear(0.75f, 0.05f), FloatNear(0.95f, 0.07f),
                                   FloatNear(1.15f, 0.09f)));
}

TEST_F(MenuInputTest, TheGyroPanelLocksItsSensitivitiesWhileTheGyroIsOff) {
    const Ref<SceneObject> menu = SpawnColumn({"Style", "Gyro", "X", "Y", "Blend"});
    const Ref<uGuiPadSelection> cursor = menu->GetComponent<uGuiPadSelection>();
    const Ref<Slider> slider = AddPart<Slider>(menu, "SliderX");
    const Ref<Text> state = AddPart<Text>(menu, "State");
    std::vector<Ref<SceneObject>> rows;
    for (const Ref<Control>& row : cursor->selection()[0]._selectable) {
        rows.emplace_back(row->object());
    }

    // The menu stays inactive until the panel's fields are filled, so that the panel first runs
    // with all of them set.
    menu->SetActive(false);
    const Ref<UIJoyconSettings> panel = menu->AddComponent<UIJoyconSettings>();
    SetField(*panel, "_padsel", cursor);
    SetField(*panel, "_gyroText", state);
    SetField(*panel, "_gyroBlendText", AddPart<Text>(menu, "BlendPower"));
    SetField(*panel, "_sensivityX", slider);
    SetField(*panel, "_sensivityY", AddPart<Slider>(menu, "SliderY"));
    SetField(*panel, "_selectionRoots", rows);
    menu->SetActive(true);
    RunFrames(5);
    EXPECT_EQ(state->text(), "On");
    // Row 4 is "Blend", which stays hidden while the gyro is on.
    EXPECT_FALSE(rows[4]->activeInHierarchy());

    Press(Key::Down);
    Press(Key::Down);
    ASSERT_EQ(cursor->currentIndex(), 2);
    Hold(Key::Right, 2);
    EXPECT_EQ(panel->sensivityX(), 1);
    panel->SetSensivityX(0.5f);
    // Left is down during the whole half second of Right, so the value has to stay near the 0.5
    // just set.
    QueueInput(input_events::KeyChanged{Key::Left, true});
    Hold(Key::Right, 0.5f);
    QueueInput(input_events::KeyChanged{Key::Left, false});
    EXPECT_NEAR(panel->sensivityX(), 0.5f, 0.1f) << "both ways at once cancel out";

    panel->GyroOnOff();
    EXPECT_EQ(Configure::gyroMode(), 0);
    EXPECT_EQ(state->text(), "Off");
    EXPECT_FALSE(slider->interactable() || cursor->GetSelectable(0, 3)->interactable());
}

TEST_F(MenuInputTest, TheHoldingDialogDescribesTheRowUnderTheCursorAndStoresTheChoice) {
    const Ref<SceneObject> menu = SpawnColumn({"One", "Pair"});
    RunFrames(5);
    const Ref<Text> description = AddPart<Text>(menu, "Description");
    const Ref<UIJoyconDialog> dialog = menu->AddComponent<UIJoyconDialog>();
    SetField(*dialog, "_text", description);
    // Starts at -1, so a callback that never ran cannot pass for mode 0.
    int storedMode = -1;
    // The mode is read inside the callback, so it has to be stored before onDecided fires.
    dialog->onDecided.Subscribe(this, [&] { storedMode = Configure::gyroMode(); });

    Press(Key::Down);
    EXPECT_THAT(description->text(), HasSubstr("in each hand"));
    Press(Key::Up);
    EXPECT_THAT(description->text(), HasSubstr("one controller"));
    dialog->SetJoyconFull();
    EXPECT_EQ(storedMode, 0);
}

}  // namespace
}  // namespace zentrox
