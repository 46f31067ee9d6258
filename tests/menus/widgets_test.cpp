/*
 * Drives menu widgets from the outside: a test typically spawns a small object tree from JSON,
 * feeds it pad, touch, mouse or key input, and compares what the player would see or hear.
 * Reference fields in the JSON hold paths from the component's own object, so "." is that object
 * and "../.." its grandparent. Input and layout take effect as frames run, which is why frames are
 * run between an action and its check. Screen size and the device last used are global, so
 * changing them affects whatever is spawned or asked afterwards.
 */
#include "engine/audio/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "framework/sound/sound_manager.h"
#include "menus/details/ui_param_cursor.h"
#include "menus/lists/ui_grid_selector.h"
#include "menus/lists/ui_scroll_list.h"
#include "menus/lists/ui_scroller.h"
#include "menus/versus/ui_selector_cursor.h"
#include "menus/widgets/canvas_helpers.h"
#include "menus/widgets/status_labels.h"
#include "menus/widgets/ui_configurations.h"
#include "menus/widgets/ui_numpad.h"
#include "menus/widgets/util_ui.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/selector_decide_button.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using enum PadElement;
using WidgetsTest = MenuTest;

// Logs _topIndex at each Reflesh, so a test can read the window's whole history and also prove
// that a gesture refreshed nothing. There are no real entries; count alone stands for them.
class PagedList : public UIScrollList<Button> {
public:
    int listCount() const override { return count; }
    void Reflesh() override {
        OnCreate();
        // Entries beyond the limit get no row of their own: with count 6 and a limit of 4, four
        // rows serve all six as _topIndex moves.
        _elements.SetActiveCount(std::min(count, _elementLimit));
        tops.push_back(_topIndex);
    }

    std::vector<Ref<Button>> rows() const { return _elements.elements(); }

    int count = 25;
    std::vector<int> tops;
};

class SlidingList : public UIScroller<Button> {
public:
    void Fill(int count) {
        _elements.SetActiveCount(count);
        RefleshSelectable();
    }
};

REGISTER_COMPONENT(PagedList);
REGISTER_COMPONENT(SlidingList);

TEST_F(WidgetsTest, APagedListWrapsBothWaysAndRestsWhenItFits) {
    const Ref<PagedList> list = SpawnOnCanvas(R"({"components": {"PagedList": {"_element": "Row"}},
                                                  "children": {"Row": {"components": {"Button": {}}}}})")
                                    ->GetComponent<PagedList>();
    // Up and down move by one entry, right and left by a page of ten, wrapping at 25: from 0 up
    // gives 24, down gives 0, right gives 10, 20 and 30 - 25 = 5, left gives 5 - 10 + 25 = 20.
    for (const PadElement press : {DPadUp, DPadDown, DPadRight, DPadRight, DPadRight, DPadLeft}) {
        Press(press);
    }
    // Ten entries fit on one page, so this press takes the window from 20 back to 0 instead of
    // paging on. The press picks up the new count through listCount().
    list->count = 10;
    Press(DPadRight);
    EXPECT_THAT(list->tops, ElementsAre(24, 0, 10, 20, 5, 20, 0));
}

TEST_F(WidgetsTest, DragsAndTheWheelOverAPagedListsRowsMoveItsWindowAndATapStillClicksARow) {
    const Ref<PagedList> list = SpawnOnCanvas(R"({
        "components": {"UiRect": {}, "PagedList": {"_element": "Rows/Row", "_elementLimit": 4}},
        "children": {"Title": {"components": {"UiRect": {"anchor": "Top", "height": 200}, "Button": {}}},
                     "Rows": {"components": {"UiRect": {"margin": [0, 300, 0, 0]},
                                             "ColumnLayout": {"spacing": 10, "align": "Top"}},
                              "children": {"Row": {"components": {"UiRect": {"height": 100}, "Button": {}}}}}}})")
                                    ->GetComponent<PagedList>();
    list->count = 6;
    list->Reflesh();
    RunFrames(3);
    // Drops the top logged by the explicit Reflesh, leaving only those that gestures cause.
    list->tops.clear();
    int clicks = 0;
    for (const Ref<Button>& row : list->rows()) {
        row->onClick.Subscribe([&clicks] { ++clicks; });
    }
    const auto at = [](const Component& target) {
        return Vector2{target.transform().position().x, target.transform().position().y};
    };
    // Measured from the rows as laid out, so it holds whatever scale the canvas applies to the 100
    // height and 10 spacing. y grows upwards, hence upper row minus lower.
    const float pitch = at(*list->rows()[0]).y - at(*list->rows()[1]).y;
    ASSERT_GT(pitch, 0);

    // A finger creeps a little before the drag counts, and that counts too: up shows later entries.
    const auto drag = [&](Vector2 from, float rows) {
        const float creep = Screen::size().y * 0.01f * (rows > 0 ? 1 : -1);
        // The extra half creep ends the drag just past a whole number of rows, so rounding cannot
        // leave it one row short.
        const Vector2 to = from + Vector2{0, rows * pitch + creep / 2};
        QueueInput(input_events::FingerChanged{0, TouchPhase::Began, from});
        RunFrames(2);
        QueueInput(input_events::FingerChanged{0, TouchPhase::Moved, from + Vector2{0, creep}});
        RunFrames(2);
        QueueInput(input_events::FingerChanged{0, TouchPhase::Moved, to});
        RunFrames(2);
        QueueInput(input_events::FingerChanged{0, TouchPhase::Ended, to});
        RunFrames(2);
    };
    const auto wheel = [&](float notches) {
        // The pointer must rest on a row first, because the wheel is meant for what lies under it.
        QueueInput(input_events::MouseMoved{at(*list->rows()[2]), {}});
        QueueInput(input_events::WheelTurned{notches});
        RunFrames(2);
    };
    // With six entries the tops run 0 + 2 = 2, 2 + 2 = 4, 4 + 2 = 6 which wraps to 0, then 0 - 2
    // which wraps to 4. The drag from the title logs nothing. Wheel notches count the other way:
    // +1 gives 3, -1 gives 4, and -2 gives 6, again 0, in a single refresh.
    drag(at(*list->rows()[1]), 2);
    drag(at(*list->rows()[3]), 2);
    drag(at(*list->rows()[3]), 2);
    drag(at(*list->rows()[0]), -2);
    drag(at(*list->transform().Find("Title")), -3);
    wheel(1);
    wheel(-1);
    wheel(-2);
    EXPECT_THAT(list->tops, ElementsAre(2, 4, 0, 4, 3, 4, 0)) << "a drag that began above the rows moved nothing";
    EXPECT_EQ(clicks, 0) << "a press that became a drag clicks no row";

    Tap(*list->rows()[2]);
    EXPECT_EQ(clicks, 1);
    // Four entries exactly fill the four rows. The log staying as it was shows that neither
    // gesture even called Reflesh.
    list->count = 4;
    drag(at(*list->rows()[3]), 2);
    wheel(1);
    EXPECT_THAT(list->tops, ElementsAre(2, 4, 0, 4, 3, 4, 0)) << "a list that fits does not move";
}

TEST_F(WidgetsTest, ASlidingListKeepsTheCursorInView) {
    const Ref<SceneObject> list = SpawnOnCanvas(R"({
        "components": {"uGuiPadSelection": {}, "SlidingList": {"_element": "Row", "_scrollRect": "Rows",
                                                               "_selection": ".", "_scrollDisplayCount": 2}},
        "children": {"Rows": {"components": {"UiRect": {}}, "children": {"Row": {"components": {"Button": {}}}}}}})");
    list->GetComponent<SlidingList>()->Fill(5);
    RunFrames(3);

    std::vector<float> offsets;
    // The cursor starts on row 0 and visits 1, 2, 3, 2, 1, 0, with two rows in view and 200 units
    // per row. Row 2 pushes the top to row 1 (200) and row 3 to row 2 (400). Going back to row 2
    // keeps 400, as it is still in view; only row 1 pulls the panel back to 200.
    for (const PadElement press : {DPadDown, DPadDown, DPadDown, DPadUp, DPadUp, DPadUp}) {
        Press(press);
        offsets.push_back(list->transform().Find("Rows")->GetComponent<UiRect>()->offset().y);
    }
    EXPECT_THAT(offsets, ElementsAre(0, 200, 400, 400, 200, 0));
}

TEST_F(WidgetsTest, APanelOfLinesFollowsTheCursorOnceItWouldLeaveTheView) {
    const Ref<SceneObject> panel = SpawnOnCanvas(R"({
        "components": {"UiRect": {}, "SelectionScroller": {"_padSelection": ".", "_target": ".", "_scrollDelta": [0, 100]},
                       "uGuiPadSelection": {"_horizontal": true, "_selection": [
                           {"_selectable": ["Row"]}, {"_selectable": ["Row"]}, {"_selectable": ["Row"]}]}},
        "children": {"Row": {"components": {"Button": {}}}}})");
    std::vector<float> offsets;
    for (int press = 0; press < 3; ++press) {
        Press(DPadDown);
        offsets.push_back(panel->GetComponent<UiRect>()->offset().y);
    }
    EXPECT_THAT(offsets, ElementsAre(0, 100, 0));
}

TEST_F(WidgetsTest, AGridPickerWiresItsCellsToTheCursorAndConfirmsOnASecondTap) {
    const Ref<SceneObject> object = SpawnOnCanvas(R"({
        "components": {"ColumnLayout": {}, "uGuiPadSelection": {"_horizontal": true},
                       "UIGridSelector": {"_line": "Line", "rowCount": 4, "_backButton": "Back"}},
        "children": {"Back": {"components": {"Button": {}}},
                     "Line": {"active": false, "components": {"RowLayout": {}}, "children": {"Cell": {"components": {
                         "Button": {}, "UIGridSelectorElement": {"_unitSelector": "../..", "_button": "."}}}}}}})");
    UIGridSelector& picker = *object->GetComponent<UIGridSelector>();
    uGuiPadSelection& cursor = *object->GetComponent<uGuiPadSelection>();
    picker.Rebuild(8);
    cursor.Select();
    RunFrames(3);
    EXPECT_EQ(cursor.lineCount(), 4);
    EXPECT_FALSE(picker.GetCurrentElementBase());

    const Ref<SceneObject> decide = Spawn(R"({"components": {"Button": {}, "SelectorDecideButton": {}}})");
    // The JSON does not make the object inactive, so the component itself has switched it off.
    EXPECT_FALSE(decide->activeSelf());
    decide->GetComponent<SelectorDecideButton>()->SetUnitSelector(picker);
    RunFrames(2);
    EXPECT_FALSE(decide->GetComponent<Button>()->interactable());

    // Down reaches the first cell, index 0, and left wraps round that row to index 3.
    Press(DPadDown);
    Press(DPadLeft);
    EXPECT_EQ(picker.GetCurrentElementBase()->index, 3);
    EXPECT_TRUE(decide->GetComponent<Button>()->interactable());

    for (const bool confirms : {false, true}) {
        Tap(*cursor.GetSelectable(2, 1));
        EXPECT_EQ(picker.GetCurrentElementBase()->index, 5);
        EXPECT_EQ(picker.confirmSelected(), confirms);
    }
}

TEST_F(WidgetsTest, TheKeypadEditsItsCodeAndAnswersOnce) {
    const Ref<UINumpad> keypad = SpawnOnCanvas(R"({
        "components": {"uGuiPadSelection": {}, "UINumpad": {"_text": "Code", "_padsel": ".", "_enter": "Enter",
                                                            "_backspace": "Erase"}},
        "children": {"Code": {"components": {"Text": {}}}, "Enter": {}, "Erase": {}}})")
                                     ->GetComponent<UINumpad>();
    std::vector<std::string> answers;
    const auto open = [&] {
        keypad->Activate([&](std::string code) { answers.push_back(code); }, [&] { answers.emplace_back("none"); });
    };

    open();
    // The code holds four digits, and a fifth replaces the last, giving 1235. The second Enter
    // must add no answer, since the keypad has already replied.
    for (const int digit : {1, 2, 3, 4, 5}) {
        keypad->Input(digit);
    }
    keypad->Enter();
    keypad->Enter();

    open();
    // Activate starts from an empty code: one Back erases the 7 and leaves the keypad open, and
    // the next, with nothing left to erase, cancels.
    keypad->Input(7);
    keypad->Back();
    EXPECT_TRUE(keypad->isActiveAndEnabled());
    keypad->Back();
    EXPECT_THAT(answers, ElementsAre("1235", "none"));
}

TEST_F(WidgetsTest, AViewportPointLandsOnTheCanvasAtAnyAspect) {
    struct Case {
        int width;
        Vector3 viewport;
        bool clamp;
        Vector3 position;
        bool clamped;
    };
    // The result is (viewport - 0.5) times the canvas size, so 0.75 of 1920 gives 480. Clamping
    // keeps points 50 units inside the edge: 960 - 50 = 910 and 540 - 50 = 490. A clamped point
    // behind the camera is mirrored and pinned to the bottom edge, while an unclamped one is left
    // as computed. At 1440x1080 the canvas measures 1920x1440, hence 480 and 360.
    const Case cases[] = {
        {1920, {0.5f, 0.5f, 1}, true, {0, 0, 0}, false},
        {1920, {2, 0.75f, 1}, true, {910, 270, 0}, true},
        {1920, {0.75f, 0.75f, -1}, true, {-480, -490, 0}, true},
        {1920, {0.75f, 0.75f, -1}, false, {480, 270, 0}, false},
        {2520, {0.75f, 1, 1}, true, {630, 490, 0}, true},
        {1440, {0.75f, 0.75f, 1}, true, {480, 360, 0}, false},
    };
    const Ref<Canvas> canvas = Make<Canvas>();
    for (const Case& test : cases) {
        Screen::SetResolution(test.width, 1080);
        Vector3 position;
        bool clamped = false;
        // The return value tells whether the point is in front of the camera, whether or not it
        // was clamped.
        EXPECT_EQ(UtilUI::CalcLocalPos(test.viewport, *canvas, test.clamp, position, clamped), test.viewport.z > 0);
        EXPECT_THAT(position, IsNear(test.position, 0.1f));
        EXPECT_EQ(clamped, test.clamped);
    }
}

TEST_F(WidgetsTest, StackedPointerEffectsPassAClickDownOnce) {
    const Ref<SceneObject> stack = SpawnOnCanvas(R"({"components": {"UiRect": {}}, "children": {
        "Button": {"components": {"Button": {}}},
        "Lower": {"components": {"UiRect": {}, "OnPointerEffect": {}}},
        "Upper": {"components": {"UiRect": {}, "OnPointerEffect": {}}}}})");
    int clicks = 0;
    stack->GetComponentInChildren<Button>()->onClick.Subscribe([&] { ++clicks; });
    // The tap hits a spot that all three objects cover. No click would mean an effect swallowed
    // it, two that both effects passed it on to the button.
    Tap(stack->transform());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, BackGroupsHideWhileAnyFrontObjectShows) {
    const Ref<SceneObject> screen = SpawnOnCanvas(R"({"children": {"Page": {}, "Popup": {}}, "components": {
        "UiGroup": {}, "HideCanvasGroupMulti": {"_backCanvas": ["."], "_frontObjects": ["Page", "Popup"]}}})");
    std::vector<float> opacities;
    // With Page gone, Popup still hides the group; with both gone it shows. Destroyed entries
    // remain in _frontObjects and must count as not showing.
    for (const Ref<Transform>& front : screen->transform().children()) {
        DestroyNow(front->object());
        RunFrames(1);
        opacities.push_back(screen->GetComponent<UiGroup>()->opacity());
    }
    EXPECT_THAT(opacities, ElementsAre(0, 1));
}

TEST_F(WidgetsTest, TheRowUnderTheCursorIsDrawnInFront) {
    const Ref<SceneObject> menu =
        SpawnMenu({"First", "Second", "Third"}, R"("_selection": [{"_selectable": ["First", "Second", "Third"]}])");
    const Ref<SelectionSorting> sorting = menu->AddComponent<SelectionSorting>();
    *sorting->fieldList().Find("_padSelection")->As<Ref<uGuiPadSelection>>() = menu->GetComponent<uGuiPadSelection>();
    const Ref<Canvas> first = Make<Canvas>();
    const Ref<Canvas> third = Make<Canvas>();
    // Canvases match the selectables by index; the null entry means that Second has none, and it
    // must be tolerated.
    sorting->_canvases = {first, nullptr, third};
    RunFrames(2);

    std::vector<std::pair<int, int>> orders;
    // The cursor visits Second, Third, then wraps to First. The canvas under it gets order 0 and
    // the others -1, so on Second both stay at -1.
    for (int press = 0; press < 3; ++press) {
        Press(DPadDown);
        orders.emplace_back(first->sortingOrder(), third->sortingOrder());
    }
    EXPECT_THAT(orders, ElementsAre(std::pair{-1, -1}, std::pair{-1, 0}, std::pair{0, -1}));
}

TEST_F(WidgetsTest, AGrowthArrowStaysLitUntilTheCursorIsHidden) {
    const Ref<SceneObject> cursor = SpawnOnCanvas(R"({
        "components": {"UIParamCoursor": {"_leftArrow": "Left", "_rightArrow": "Right"}},
        "children": {"Left": {"components": {"Button": {}}}, "Right": {"components": {"Button": {}}}}})");
    const auto arrows = cursor->GetComponentsInChildren<Button>();
    for (const Ref<Button>& arrow : arrows) {
        Control::Colors colors = arrow->colors();
        colors.normal = Color::white;
        colors.highlighted = Color::yellow;
        arrow->SetColors(colors);
    }

    // Lighting an arrow gives its normal colour the highlighted one, so it stays lit without a
    // pointer on it. Deactivating the cursor must put the normal colour back.
    cursor->GetComponent<UIParamCoursor>()->SetHighighted(1, true);
    EXPECT_EQ(arrows[0]->colors().normal, Color::white);
    EXPECT_EQ(arrows[1]->colors().normal, Color::yellow);
    cursor->SetActive(false);
    EXPECT_EQ(arrows[1]->colors().normal, Color::white);
}

TEST_F(WidgetsTest, ASlotsCursorTellsAPlayerFromTheComputer) {
    const Ref<SceneObject> cursor = SpawnOnCanvas(R"({"components": {"Image": {}, "UISelectorCursor": {"_image": ".",
        "_cursorSprites": ["ui/art/glow", "ui/art/ring"], "_cursorSpritesCpu": ["ui/art/dots", "ui/art/stripes"]}}})");
    for (const auto& [type, picture] :
         {std::pair{eInputType::Local, "ui/art/ring"}, {eInputType::Cpu, "ui/art/stripes"}}) {
        // The number picks the entry within a list and the type picks the list, so 1 means the
        // second sprite of either.
        cursor->GetComponent<UISelectorCursor>()->SetType(1, type);
        EXPECT_EQ(cursor->GetComponent<Image>()->sprite()->id(), picture);
    }
}

TEST_F(WidgetsTest, AButtonsPictureIsThatOfTheDeviceInUseWhenItIsMade) {
    const auto makePicture = [this] {
        return SpawnOnCanvas(
                   R"({"components": {"Image": {}, "PlatformSpriteSetter": {"_button": "LB", "_image": "."}}})")
            ->GetComponent<Image>();
    };
    const Ref<Image> forPad = makePicture();
    // A key press makes the keyboard the device in use. The first picture was made before it and
    // keeps its pad sprite.
    Press(Key::N);
    const Ref<Image> forKeys = makePicture();

    EXPECT_TRUE(forPad->enabled());
    ASSERT_TRUE(forPad->sprite() && forKeys->sprite());
    EXPECT_NE(forPad->sprite()->id(), forKeys->sprite()->id());
}

TEST_F(WidgetsTest, TheDownloadBarShowsOnlyWhileSomethingIsComingIn) {
    const Ref<SceneObject> bar = SpawnOnCanvas(R"({"children": {"Gauge": {}},
        "components": {"UIDownloadProgress": {"_gauge": "Gauge", "_root": "Gauge"}}})");
    const Ref<Transform> gauge = bar->transform().Find("Gauge");
    EXPECT_FALSE(gauge->object().activeSelf());

    // Progress becomes the gauge's horizontal scale. Root and gauge are one object here, so
    // showing the root also shows the gauge.
    bar->GetComponent<UIDownloadProgress>()->Show(0.25f);
    EXPECT_TRUE(gauge->object().activeSelf());
    EXPECT_THAT(gauge->localScale(), IsNear({0.25f, 1, 1}));
}

TEST_F(WidgetsTest, WhatIsMeantForDevelopersStaysOutOfSightAndBackdropsTakeTheInterfacesColour) {
    const Ref<SceneObject> screen = SpawnOnCanvas(R"({"components": {
            "UIBuildInfo": {"_text": "Build"}, "SetUIColor": {"_image": ["Backdrop"]}, "UIDips": {"_selection": "Dips"}},
        "children": {
            "Build": {"components": {"Text": {"text": "nightly"}}},
            "Backdrop": {"components": {"Image": {"color": "#123456"}}},
            "Dips": {"active": false, "components": {"uGuiPadSelection": {}}}}})");
    const auto part = [&](std::string_view name) { return screen->transform().Find(name); };
    EXPECT_FALSE(part("Build")->GetComponent<Text>()->enabled());
    EXPECT_EQ(part("Backdrop")->GetComponent<Image>()->color(), UIConfigurations::Instance()->_backGroundColor);
    EXPECT_EQ(UIDips::Selection(), part("Dips")->GetComponent<uGuiPadSelection>());

    // Selection() is static and could outlive the screen, so it must come back empty once the
    // screen is destroyed.
    Destroy(screen);
    RunFrames(1);
    EXPECT_FALSE(UIDips::Selection());
}

TEST_F(WidgetsTest, APanelFillsItsCanvasOnlyOnAScreenSquarerThanWide) {
    for (const auto& [width, fills] : {std::pair{1920, false}, {2520, false}, {1440, true}}) {
        Screen::SetResolution(width, 1080);
        const Ref<SceneObject> panel =
            SpawnOnCanvas(R"({"components": {"UiRect": {"size": 100}, "CanvasAspect": {"_rect": "."}}})");
        // An untouched panel stays at 100, far below the threshold, whereas the canvas is 1440
        // units high on the 1440x1080 screen.
        EXPECT_EQ(panel->GetComponent<UiRect>()->height() > 1000, fills) << width;
    }
}

TEST_F(WidgetsTest, TheDecideSoundOfAPointerIsLeftOutForAPad) {
    const Ref<SceneObject> sound = Spawn(Assets::ReadBytes(Assets::PathOf("testing/scene_sound", ".template.json")));
    RunFrames(1);
    const auto isHeard = [&] {
        SoundManager::PointerDicide();
        return std::ranges::any_of(sound->GetComponentsInChildren<AudioSource>(), [](const Ref<AudioSource>& source) {
            return source->isPlaying() && source->mixer() == AudioMixer::Interface;
        });
    };
    // The silent case has to come first: isHeard() triggers the sound as well as looking for it,
    // and a sound started with the keyboard could still be playing.
    EXPECT_FALSE(isHeard());
    Press(Key::N);
    EXPECT_TRUE(isHeard());
}

}  // namespace
}  // namespace zentrox
