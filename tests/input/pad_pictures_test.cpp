/*
 * Checks the pictures that show a player which buttons to press, and the controller model that
 * shows how to move. The blink patterns are tested as a plain function of position, count and
 * time. The pad and keyboard pictures are spawned from JSON with a few images, given a highlight
 * through SetBlight, and judged by their selected buttons and image colours after a frame. The
 * model is judged by the state, speed and time of its Animator after each change of move, time or
 * loop stop.
 */
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "input/pictures/pad_model.h"
#include "tests/support/menu_fixture.h"

namespace zentrox {
namespace {

using PadPicturesTest = MenuTest;

// The child has to exist, as the result of Find is dereferenced unchecked.
Ref<Image> ImageOf(const SceneObject& picture, std::string_view child) {
    return picture.transform().Find(child)->object().GetComponent<Image>();
}

struct BlinkCase {
    BLINK_PETTERN pettern;
    int count;
    float t;
    // Needs at least count entries, as the test indexes it by position.
    std::vector<bool> lit;  ///< by position
};

TEST(PadBlinkTest, EachPatternLightsItsButtonsInTurn) {
    // The SINGLE rows fit turns of half a second: with three buttons a round takes 1.5 s, so 1.6 s
    // is 0.1 s into the next round and lights position 0 again. The DOUBLE rows fit two flashes in
    // a turn of 2 s: with two buttons, 2.5 s is 0.5 s into the turn of position 1, and 4.5 s is
    // 0.5 s into the next turn of position 0.
    const std::vector<BlinkCase> cases{
        {BLINK_PETTERN::CONTINUOUS, 2, 7.3f, {true, true}},
        {BLINK_PETTERN::OFF_AND_ON, 2, 0.2f, {true, true}},
        {BLINK_PETTERN::OFF_AND_ON, 2, 1.0f, {false, false}},
        {BLINK_PETTERN::OFF_AND_ON, 1, 2.2f, {true}},
        {BLINK_PETTERN::SINGLE, 3, 0.1f, {true, false, false}},
        {BLINK_PETTERN::SINGLE, 3, 0.6f, {false, true, false}},
        {BLINK_PETTERN::SINGLE, 3, 1.2f, {false, false, true}},
        {BLINK_PETTERN::SINGLE, 3, 1.6f, {true, false, false}},
        {BLINK_PETTERN::SINGLE, 1, 0.9f, {true}},
        {BLINK_PETTERN::DOUBLE, 1, 0.3f, {false}},
        {BLINK_PETTERN::DOUBLE, 1, 0.5f, {true}},
        {BLINK_PETTERN::DOUBLE, 1, 1.0f, {false}},
        {BLINK_PETTERN::DOUBLE, 1, 1.4f, {true}},
        {BLINK_PETTERN::DOUBLE, 1, 1.7f, {false}},
        {BLINK_PETTERN::DOUBLE, 2, 2.5f, {false, true}},
        {BLINK_PETTERN::DOUBLE, 2, 4.5f, {true, false}},
    };
    for (const BlinkCase& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(PadGUIBase::IsBlinking(c.pettern, i, c.count, c.t), c.lit[i])
                << EnumName(c.pettern) << " of " << c.count << " at " << c.t << " s, position " << i;
        }
    }
}

/// A pad picture with images for the shoulders and the triggers alone.
class PadGUITest : public PadPicturesTest {
protected:
    void SetUp() override {
        PadPicturesTest::SetUp();
        // The entries of _images name child objects, and ColorOf looks a child up by its button's
        // enum name, so the two spellings must agree.
        pad = SpawnOnCanvas(R"({"components": {"PadGUI": {"_images": ["LB", "LT", "RB", "RT"]}}, "children": {
            "LB": {"components": {"Image": {}}}, "LT": {"components": {"Image": {}}},
            "RB": {"components": {"Image": {}}}, "RT": {"components": {"Image": {}}}}})")
                  ->GetComponent<PadGUI>();
    }

    Color ColorOf(eBUTTONS button) const { return ImageOf(pad->object(), EnumName(button))->color(); }

    // The colour of an image that is not lit. The tests tell lit from unlit by comparing with it.
    const Color base{1, 1, 1, 0.7f};
    Ref<PadGUI> pad;
};

TEST_F(PadGUITest, AHighlightBlinksOnAndRepeatingItDoesNotRestartIt) {
    // The cast makes both sides the same pointer type. No keyboard picture is spawned here, so
    // that request finds nothing.
    EXPECT_EQ(PadGUI::GetSuitable(ePADTYPE::PAD), static_cast<IPadGUI*>(pad.get()));
    EXPECT_EQ(PadGUI::GetSuitable(ePADTYPE::KEYBOARD), nullptr);

    // Hidden first, to show that a highlight brings the picture back by itself.
    pad->object().SetActive(false);
    pad->SetBlight({eBUTTONS::LT, eBUTTONS::RT}, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_TRUE(pad->object().activeSelf());
    RunFrames(1);
    const Color lit = ColorOf(eBUTTONS::LT);
    EXPECT_NE(lit, base);
    EXPECT_EQ(ColorOf(eBUTTONS::LB), base);

    // No frame runs between this call and the check, so a restart that put the colours back would
    // show at once.
    pad->SetBlight({eBUTTONS::LT, eBUTTONS::RT}, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_EQ(ColorOf(eBUTTONS::LT), lit) << "a repeated highlight keeps the colours where they are";
    RunFrames(10);
    EXPECT_NE(ColorOf(eBUTTONS::LT), lit) << "and the blink runs on";

    // Passing Num selects no button. The colour has to be back at its base without a further
    // frame.
    pad->SetBlight(eBUTTONS::Num, "", BLINK_PETTERN::OFF_AND_ON);
    EXPECT_THAT(pad->selectedButtons(), testing::IsEmpty());
    EXPECT_EQ(ColorOf(eBUTTONS::LT), base);
    EXPECT_TRUE(pad->object().activeSelf()) << "clearing leaves the picture shown";
}

TEST_F(PadGUITest, SideButtonsAreKeptButLightNothing) {
    // RSL has no image in this picture. It must stay in the list without keeping RB, which comes
    // after it, from lighting.
    pad->SetBlight({eBUTTONS::RSL, eBUTTONS::RB}, "", BLINK_PETTERN::CONTINUOUS);
    RunFrames(1);
    EXPECT_THAT(pad->selectedButtons(), testing::ElementsAre(eBUTTONS::RSL, eBUTTONS::RB));
    EXPECT_NE(ColorOf(eBUTTONS::RB), base);

    // A new highlight replaces the old one, so RB has to go dark as LB lights.
    pad->SetBlight(eBUTTONS::LB, "", BLINK_PETTERN::OFF_AND_ON);
    RunFrames(1);
    EXPECT_THAT(pad->selectedButtons(), testing::ElementsAre(eBUTTONS::LB));
    EXPECT_EQ(ColorOf(eBUTTONS::RB), base);
    EXPECT_NE(ColorOf(eBUTTONS::LB), base) << "off and on begins lit";
}

TEST_F(PadPicturesTest, TheKeyboardPictureLightsTheKeysAndMouseButtonsOfTheFirstPlayersMaps) {
    const auto keyboard = SpawnOnCanvas(R"({"components": {"PadGUIkeyboard": {"_imageSet": [
        {"_key": "W", "_image": "W"}, {"_key": "S", "_image": "S"}, {"_key": "Up", "_image": "Up"},
        {"_key": "Space", "_image": "Space"}, {"_key": "Left Mouse Button", "_image": "Mouse"}]}},
        "children": {"W": {"components": {"Image": {}}}, "S": {"components": {"Image": {}}},
                     "Up": {"components": {"Image": {}}}, "Space": {"components": {"Image": {}}},
                     "Mouse": {"components": {"Image": {}}}}})")
                              ->GetComponent<PadGUIkeyboard>();
    // Gives the object names of the lit images in their order of selection, which the ElementsAre
    // checks rely on.
    const auto lit = [&] {
        std::vector<std::string> names;
        for (const Ref<Image>& image : keyboard->selectedKeys()) {
            names.push_back(image->object().name());
        }
        return names;
    };

    // The picture also has an "Up" image, so this shows that the stick's direction leads to W and
    // not to the arrow key.
    keyboard->SetBlight(eBUTTONS::LStickUp, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_THAT(lit(), testing::ElementsAre("W"));
    // Four buttons give three pictures: LStickDown lights S, LT the mouse image and FaceDown the
    // space key, while RStick finds none. All four still count as selected.
    keyboard->SetBlight({eBUTTONS::LStickDown, eBUTTONS::LT, eBUTTONS::FaceDown, eBUTTONS::RStick}, "",
                        BLINK_PETTERN::SINGLE);
    EXPECT_THAT(lit(), testing::ElementsAre("S", "Mouse", "Space")) << "the wheel button has no picture here";
    EXPECT_THAT(keyboard->selectedButtons(), testing::SizeIs(4));

    RunFrames(1);
    const Color base{1, 1, 1, 0.7f};
    EXPECT_NE(ImageOf(keyboard->object(), "Mouse")->color(), base);
    EXPECT_EQ(ImageOf(keyboard->object(), "W")->color(), base);
    // An empty list clears the highlight, as Num does for the pad picture.
    keyboard->SetBlight(std::vector<eBUTTONS>{}, "", BLINK_PETTERN::CONTINUOUS);
    EXPECT_THAT(lit(), testing::IsEmpty());
    EXPECT_EQ(ImageOf(keyboard->object(), "Mouse")->color(), base);
}

/// A controller model whose moves are states of two seconds, one of them looping.
class PadModelTest : public PadPicturesTest {
protected:
    void SetUp() override {
        PadPicturesTest::SetUp();
        // _states and _animspeed run in parallel: "punch" and its speed of 2 both stand at index
        // 8. An empty name marks a move that has no state.
        model = Spawn(R"({"components": {
            "Animator": {"realTime": true, "animations": {"states": {
                "idle": {"length": 2, "loop": true}, "punch": {"length": 2, "loop": true},
                "open": {"length": 2}}}},
            "PadModel": {"_animator": ".", "_states": ["idle", "", "", "", "", "open", "", "", "punch"],
                         "_animspeed": [1, 1, 1, 1, 1, 1, 1, 1, 2]}}})")
                    ->GetComponent<PadModel>();
        RunFrames(1);
        animator = model->object().GetComponent<Animator>();
    }

    Ref<PadModel> model;
    Ref<Animator> animator;
};

TEST_F(PadModelTest, AMoveStartsOnceAndHoldsAreLiftedBySettingItAgain) {
    EXPECT_FALSE(HasMotionController()) << "no edition built here has one";
    EXPECT_EQ(animator->stateName(), "idle");

    model->SetShakePattern(SHAKE_PETTERN::SHAKE_PUNCH);
    EXPECT_EQ(animator->stateName(), "punch");
    EXPECT_EQ(animator->speed(), 2);

    // LEFT has an empty state name, so the punch has to go on with its speed of 2.
    model->SetShakePattern(SHAKE_PETTERN::LEFT);
    EXPECT_EQ(animator->stateName(), "punch") << "a move without a state changes nothing";
    EXPECT_EQ(model->GetAnimSpeed(), 2);

    model->SetShakePattern(SHAKE_PETTERN::SHAKE_PUNCH);
    RunFrames(30);
    model->SetTime(0.5f);
    // The time is given in seconds: 0.5 s of a state 2 s long is 0.25, whatever the speed.
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f);
    RunFrames(5);
    EXPECT_EQ(animator->speed(), 0) << "a frozen time holds";
    model->ClearTime();
    RunFrames(1);
    EXPECT_EQ(animator->speed(), 2);

    // Freezes the time again, this time to be lifted by repeating the move instead of by
    // ClearTime.
    model->SetTime(1);
    model->SetShakePattern(SHAKE_PETTERN::SHAKE_PUNCH);
    RunFrames(1);
    EXPECT_EQ(animator->speed(), 2) << "the same move again lifts the frozen time";
}

TEST_F(PadModelTest, ALoopStopHoldsALoopAtTheEndOfItsCycle) {
    model->SetShakePattern(SHAKE_PETTERN::SHAKE_PUNCH);
    model->SetLoopStop(true);
    // At speed 2 the state of 2 s takes 1 s a cycle. The limit of 80 frames ends the loop if the
    // model never stops.
    for (int frame = 0; frame < 80 && animator->speed() != 0; ++frame) {
        RunFrames(1);
    }
    const float time = animator->normalizedTime();
    // The normalized time can count whole cycles, so its fraction alone tells how near the end of
    // a cycle the model stopped.
    EXPECT_GT(time - std::floor(time), 0.95f);
    RunFrames(10);
    EXPECT_EQ(animator->normalizedTime(), time);

    model->SetShakePattern(SHAKE_PETTERN::OPEN);
    // Asked for again after the change of move, so that the loop stop surely applies to "open".
    model->SetLoopStop(true);
    RunFrames(10);
    EXPECT_EQ(animator->speed(), 1) << "a move that does not loop plays to its end";

    model->object().SetActive(false);
    EXPECT_EQ(model->shakePattern(), SHAKE_PETTERN::NONE) << "a hidden model forgets its move";
}

}  // namespace
}  // namespace zentrox
