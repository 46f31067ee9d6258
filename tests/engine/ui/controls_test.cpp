/*
 * Drives buttons, toggles, sliders, scroll views and text fields through queued input, as a player
 * would, and checks their events and states. A test shows a small canvas from JSON, subscribes to
 * a control's event, sends touches, mouse moves, keys or text, and lets frames run so that the
 * input is handled. The tap finder, which tells whether a label can be tapped, is held against
 * what real taps do.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "tests/engine/ui/ui_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr Vector2 kMiddle{960, 540};

class UiControls : public UiTest {
protected:
    void CountClicks(std::string_view path) {
        At<Button>(path).onClick.Subscribe([this] { ++_clicks; });
    }

    void Press(Key key) {
        QueueInput(input_events::KeyChanged{key, true});
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(2);
    }

    void Type(std::string text) {
        QueueInput(input_events::TextTyped{std::move(text)});
        RunFrames(1);
    }

    // Clicks counted since the last reset; tests that check several cases in a row set it back to
    // 0 with std::exchange.
    int _clicks = 0;
};

TEST_F(UiControls, AClickNeedsAPressAndAReleaseOnTheButton) {
    Show(R"("Go": {"components": {"UiRect": {"size": 200}, "Button": {}}})");
    CountClicks("Go");

    Finger(TouchPhase::Began, kMiddle);
    EXPECT_EQ(At<Button>("Go").state(), Control::State::Pressed);
    // Released away from the button, the press is no click, though the button stays highlighted.
    // The cancelled touch and the Return key below must not click either, so the count is still 0
    // after all three.
    Finger(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(At<Button>("Go").state(), Control::State::Highlighted);
    Finger(TouchPhase::Began, kMiddle);
    Finger(TouchPhase::Cancelled, kMiddle);
    Press(Key::Return);
    EXPECT_EQ(_clicks, 0);

    Tap(kMiddle);
    EXPECT_EQ(_clicks, 1);
    // A tap on an empty place takes the focus away from the button.
    Tap({10, 10});
    EXPECT_FALSE(UiEvents::focused());

    QueueInput(input_events::MouseMoved{kMiddle, {}});
    RunFrames(1);
    EXPECT_EQ(At<Button>("Go").state(), Control::State::Hovered);
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, true});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, false});
    RunFrames(2);
    EXPECT_EQ(_clicks, 2);
}

TEST_F(UiControls, GroupsCoversAndSortingDecideWhatCanBeTapped) {
    // Cover has no UiRect size and so fills the screen, and as the later sibling it lies over Page
    // until the sorting order says otherwise.
    Show(R"("Page": {"components": {"UiGroup": {}, "Canvas": {}}, "children": {
                "Go": {"components": {"UiRect": {"size": 200}, "Button": {}, "Text": {"text": "Go"}}}}},
            "Cover": {"active": false, "components": {"Image": {"blocksPointer": true}, "UiGroup": {}}})");
    CountClicks("Page/Go");
    // Asks the finder first and taps afterwards, so that the forecast and the real click must
    // agree. The query comes before any frame has run, which means that a changed group, cover or
    // canvas has to count at once. The count is reset for the next case.
    const auto canTap = [this] {
        const bool isOffered = FindTapPoint("Go").has_value();
        Tap(kMiddle);
        EXPECT_EQ(isOffered, _clicks == 1);
        return std::exchange(_clicks, 0) == 1;
    };

    At<UiGroup>("Page").SetInteractable(false);
    EXPECT_FALSE(canTap());
    At<UiGroup>("Page").SetInteractable(true);
    EXPECT_TRUE(canTap());
    At<UiGroup>("Cover").object().SetActive(true);
    EXPECT_FALSE(canTap());
    At<UiGroup>("Cover").SetBlocksPointer(false);
    // The click passes through the cover, but nobody could see what it lands on.
    EXPECT_FALSE(FindTapPoint("Go"));
    Tap(kMiddle);
    EXPECT_EQ(std::exchange(_clicks, 0), 1);
    // Blocking is switched on again so that the sorting order alone is what brings the button back
    // within reach.
    At<UiGroup>("Cover").SetBlocksPointer(true);
    At<Canvas>("Page").SetSortingOrder(1);
    EXPECT_TRUE(canTap());
    At<Canvas>("Page").SetEnabled(false);
    EXPECT_FALSE(canTap());
}

TEST_F(UiControls, APictureOfTheSameScreenPaintedOverAButtonKeepsItFromTapsThoughClicksPassThrough) {
    Show(R"("Page": {"components": {"Canvas": {}}, "children": {
                "Go": {"components": {"UiRect": {"size": 200}, "Button": {}, "Text": {"text": "Go"}}},
                "Picture": {"components": {"UiRect": {"size": 400}, "Image": {}}}}})");
    CountClicks("Page/Go");

    // The picture, 400 wide, hides the whole 200 wide button, but without blocksPointer it lets
    // the tap through.
    EXPECT_FALSE(FindTapPoint("Go"));
    Tap(kMiddle);
    EXPECT_EQ(std::exchange(_clicks, 0), 1);
    // A faint wash, or one beside the button, leaves it in sight.
    At<Image>("Page/Picture").SetColor({1, 1, 1, 0.3f});
    EXPECT_TRUE(FindTapPoint("Go"));
    At<Image>("Page/Picture").SetColor(Color::white);
    // Moved by 400, the picture spans x from 1160 to 1560, clear of the button's 860 to 1060.
    At("Page/Picture").SetOffset({400, 0});
    EXPECT_TRUE(FindTapPoint("Go"));
}

TEST_F(UiControls, ContentBindsControlsByNameAndAWrongNameIsRefused) {
    Show(R"("Lamp": {"active": false, "components": {"UiRect": {}}},
            "Switch": {"components": {"Toggle": {"onChange": "Lamp.SetActive"}}})");
    // The toggle fills the screen, so the middle hits it. Switched on, it hands its new value,
    // true, to SetActive of the object named Lamp.
    Tap(kMiddle);
    EXPECT_TRUE(At("Lamp").object().activeSelf());

    EXPECT_THAT([this] { Show(R"("Go": {"components": {"Button": {"onClick": "Launch"}}})"); },
                testing::ThrowsMessage<DataError>(HasSubstr("Launch")));
}

TEST_F(UiControls, AButtonMayDestroyItsOwnScreen) {
    const Ref<SceneObject> screen = Show(R"("Close": {"components": {"Button": {}}})");
    // The handler destroys the very button that is calling it. The second tap then finds nothing
    // to hit, and no focus may remain on the destroyed control.
    At<Button>("Close").onClick.Subscribe([screen] { DestroyNow(screen); });
    Tap(kMiddle);
    Tap(kMiddle);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(UiEvents::focused());
}

TEST_F(UiControls, ASliderFollowsAPressOnItsTrackButNotOnItsLabel) {
    Show(R"("Volume": {"components": {"Slider": {"maximum": 10, "fill": "Fill"}}, "children": {
        "Track": {"components": {"UiRect": {"size": [400, 20]}}, "children": {"Fill": {"components": {"UiRect": {}}}}}}})");
    std::vector<float> values;
    At<Slider>("Volume").onChange.Subscribe([&values](float value) { values.push_back(value); });

    // The track is 400 wide and starts at x 760, so a press at 860 lies a quarter along: value 2.5
    // of 10, and a fill 100 wide.
    Finger(TouchPhase::Began, {860, 540});
    EXPECT_THAT(BoundsOf("Volume/Track/Fill"), IsRect(760, 530, 100, 20));
    Finger(TouchPhase::Moved, {1900, 100});
    Finger(TouchPhase::Ended, {1900, 100});
    // This point is inside Volume, which fills the screen, but off the track, so no third value
    // arrives. The drag to 1900 had stopped at the maximum, 10.
    Tap({200, 540});
    EXPECT_THAT(values, ElementsAre(2.5f, 10));
}

TEST_F(UiControls, DraggingAListScrollsItWithinItsEndsAndClicksNoRow) {
    Show(
        R"("List": {"components": {"UiRect": {"size": 400}, "Mask": {}, "ScrollView": {"content": "Rows"}}, "children": {
        "Rows": {"components": {"UiRect": {"anchor": "Top", "height": 1000}, "Button": {}}}}})");
    CountClicks("List/Rows");
    ScrollView& list = At<ScrollView>("List");

    // Rows reaches down to y -260, but the mask ends at 340, so this tap on the hidden part must
    // not click.
    Tap({960, 200});
    Finger(TouchPhase::Began, kMiddle);
    Finger(TouchPhase::Moved, {900, 690});
    // The finger moved by -60 and 150; the list follows only the vertical part.
    EXPECT_EQ(At("List/Rows").offset(), (Vector2{0, 150}));
    Finger(TouchPhase::Ended, {900, 690});
    // After the release the list glides on to its end, where the position is 0.
    RunSeconds(2);
    EXPECT_EQ(_clicks, 0);
    EXPECT_NEAR(list.verticalPosition(), 0, 1e-3f);

    list.SetVerticalPosition(0.5f);
    // Rows of 1000 in a window of 400 leave 600 to scroll. Position 1 is offset 0 and position 0
    // is offset 600, so 0.5 gives 300.
    EXPECT_NEAR(At("List/Rows").offset().y, 300, 0.01f);
    QueueInput(input_events::MouseMoved{kMiddle, {}});
    QueueInput(input_events::WheelTurned{20});
    RunFrames(1);
    EXPECT_NEAR(list.verticalPosition(), 1, 1e-3f);

    list.SetMovement(ScrollView::Movement::Unrestricted);
    // Offset 900 is beyond the end at 600, and an unrestricted list must leave it there.
    At("List/Rows").SetOffset({0, 900});
    RunFrames(5);
    EXPECT_EQ(At("List/Rows").offset().y, 900);
}

TEST_F(UiControls, ATextFieldEditsByCharactersUpToItsLimit) {
    Show(R"("Name": {"components": {"TextField": {"label": ".", "limit": 5, "masked": true}, "Text": {}}})");
    TextField& field = At<TextField>("Name");
    std::vector<std::string> submitted;
    field.onSubmit.Subscribe([&submitted](std::string text) { submitted.push_back(text); });

    Type("early");
    Tap(kMiddle);
    // The line break is dropped, leaving three characters. Left puts the caret before b, Backspace
    // removes the whole あ although it takes several bytes, and of 12345 only 123 fits between я
    // and b under the limit of 5.
    Type("яあ\nb");
    Press(Key::Left);
    Press(Key::Backspace);
    Type("12345");
    EXPECT_EQ(At<Text>("Name").text(), "•••••");
    Press(Key::Return);
    // Return has submitted the text and ended the editing, so this is ignored, just as the text
    // typed before the first tap was.
    Type("late");

    EXPECT_THAT(submitted, ElementsAre("я123b"));
    EXPECT_EQ(field.text(), "я123b");
    EXPECT_FALSE(TextField::isAnyEditing());
}

}  // namespace
}  // namespace zentrox
