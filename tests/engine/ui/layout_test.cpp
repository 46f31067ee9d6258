/*
 * Checks where the layout places rectangles: by anchor, margin and region, under canvas scaling,
 * and inside rows, columns and grids. Tests show a canvas from JSON and compare world bounds in
 * pixels, counted from the bottom left, with sizes worked out by hand. Some then change an object,
 * run a frame so that the layout catches up, and measure again. A count of layout passes shows
 * that changes which move nothing else cost no new pass.
 */
#include "engine/ui/layout.h"

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "tests/engine/ui/ui_fixture.h"

namespace zentrox {
namespace {

using UiLayout = UiTest;

TEST_F(UiLayout, RectanglesSitAtTheirAnchorsAndFillAxesWithoutASize) {
    Show(R"(
        "Middle": {"components": {"UiRect": {"size": [200, 100]}}},
        "Corner": {"components": {"UiRect": {"anchor": "TopRight", "size": [200, 100], "margin": 20}}},
        "Bar": {"components": {"UiRect": {"anchor": "Bottom", "height": 80, "margin": [40, 0], "offset": [0, 5]}}},
        "Half": {"components": {"UiRect": {"region": [0.5, 0, 0.5, 1]}}, "children": {"Plain": {"children": {
            "Inner": {"components": {"UiRect": {"anchor": "Left", "pivot": "Top", "size": 50}}}}}}},
        "Mirror": {"scale": [-1, 1, 1], "components": {"UiRect": {"size": [200, 100], "pivot": "Left"}}})");

    EXPECT_THAT(BoundsOf("Middle"), IsRect(860, 490, 200, 100));
    // The margin counts inwards from the corner: 1920 - 20 - 200 = 1700 and 1080 - 20 - 100 = 960.
    EXPECT_THAT(BoundsOf("Corner"), IsRect(1700, 960, 200, 100));
    // Without a width the bar fills its parent less the margin on both sides, 1920 - 80 = 1840.
    EXPECT_THAT(BoundsOf("Bar"), IsRect(40, 5, 1840, 80));
    // Plain has no UiRect and hands on the right half of the screen, which starts at x 960. The
    // pivot does not shift the rectangle, which stays centred on y 540.
    EXPECT_THAT(BoundsOf("Half/Plain/Inner"), IsRect(960, 515, 50, 50));
    // Unmirrored it would span x 860 to 1060. Scaled by -1 about its left pivot at 860, it turns
    // over to 660 to 860, and hit tests follow.
    EXPECT_THAT(BoundsOf("Mirror"), IsRect(660, 490, 200, 100));
    EXPECT_TRUE(At("Mirror").ContainsWorldPoint({800, 540}));
    EXPECT_FALSE(At("Mirror").ContainsWorldPoint({900, 540}));
}

TEST_F(UiLayout, TheReferenceAreaShowsWholeAtEveryAspectUnlessASideIsMatched) {
    const Ref<Canvas> canvas = Show(R"("All": {"components": {"UiRect": {}}})")->GetComponent<Canvas>();
    const auto sizeAt = [&](int width, int height) {
        Screen::SetResolution(width, height);
        RunFrames(1);
        EXPECT_THAT(BoundsOf("All"), IsRect(0, 0, width, height));
        // The size in canvas units, wrapped in a rectangle so that IsRect can compare it, while
        // the bounds above are in pixels.
        return RectAt({}, At("All").size());
    };

    // The smaller of the two ratios wins: 960 / 1920 = 0.5 against 720 / 1080 = 0.67, so the
    // canvas is 1920 by 720 / 0.5 = 1440.
    EXPECT_THAT(sizeAt(960, 720), IsRect(0, 0, 1920, 1440));
    EXPECT_THAT(sizeAt(1260, 540), IsRect(0, 0, 2520, 1080));
    canvas->SetMatchHeight(1);
    // With the height matched, the scale is 0.67 and the width only 1440, so the reference area no
    // longer fits whole.
    EXPECT_THAT(sizeAt(960, 720), IsRect(0, 0, 1440, 1080));
}

TEST_F(UiLayout, AMovedTransformBecomesAnOffsetThatSurvivesResizingAndCloning) {
    Show(R"("Target": {"components": {"UiRect": {"size": 10, "offset": [100, 50]}}})",
         R"({"referenceSize": [960, 540]})");
    // Read before the next Show, after which At searches the new canvas. This canvas is scaled by
    // 2, which puts the target at 960 + 200 and 540 + 100.
    const Vector3 target = At("Target").transform().position();
    Show(R"("Cursor": {"active": false, "components": {"UiRect": {"anchor": "TopRight", "size": 10}}})");
    UiRect& cursor = At("Cursor");

    cursor.transform().SetPosition(target);
    cursor.object().SetActive(true);
    EXPECT_THAT(cursor.transform().position(), IsNear({1160, 640, 0}));
    // At rest the cursor's centre is at 1915, 1075, so reaching 1160, 640 takes -755 and -435. The
    // transform was moved while the object was inactive, and the move must not be lost on
    // activation.
    EXPECT_EQ(cursor.offset(), (Vector2{-755, -435}));

    Screen::SetResolution(2520, 1080);
    RunFrames(1);
    // The scale stays 1, but the right edge moves out by 600, and the cursor goes with its anchor.
    EXPECT_THAT(cursor.transform().position(), IsNear({1760, 640, 0}));

    Show(R"("Box": {"components": {"UiRect": {"size": 100}}})");
    EXPECT_EQ(Instantiate(Ref(&cursor), At("Box").transform())->offset(), (Vector2{-755, -435}));
}

TEST_F(UiLayout, ARowSkipsInactiveChildrenAndSharesWhatIsLeft) {
    Show(R"("Row": {"components": {"UiRect": {"anchor": "BottomLeft", "size": [1000, 100]},
                                   "RowLayout": {"spacing": 10, "padding": 20}}, "children": {
        "Back": {"components": {"UiRect": {"ignoresLayout": true}}},
        "Icon": {"components": {"UiRect": {"size": [40, 40]}}},
        "Name": {"components": {"UiRect": {"grow": 2}}},
        "Value": {"components": {"UiRect": {}}}}})");
    EXPECT_THAT(BoundsOf("Row/Back"), IsRect(0, 0, 1000, 100));
    EXPECT_THAT(BoundsOf("Row/Icon"), IsRect(20, 30, 40, 40));
    // Inside the padding 960 is left; less the icon's 40 and two gaps of 10 that makes 900, shared
    // 2 to 1 as 600 and 300. Back ignores the layout and takes no share.
    EXPECT_THAT(BoundsOf("Row/Name"), IsRect(70, 20, 600, 60));
    EXPECT_THAT(BoundsOf("Row/Value"), IsRect(680, 20, 300, 60));

    At("Row/Name").object().SetActive(false);
    At("Row/Value").transform().SetAsFirstSibling();
    RunFrames(1);
    // The inactive child gives up its gap as well: 960 - 40 - 10 = 910.
    EXPECT_THAT(BoundsOf("Row/Value"), IsRect(20, 20, 910, 60));
    EXPECT_THAT(BoundsOf("Row/Icon"), IsRect(940, 30, 40, 40));
}

TEST_F(UiLayout, AGridWrapsItsClonesAndGrowsToHoldThem) {
    Show(R"("Grid": {"components": {"UiRect": {"anchor": "TopLeft", "width": 340, "fit": "Height"},
                                    "GridLayout": {"cellSize": [100, 50], "spacing": 20}},
                     "children": {"Cell": {"active": false, "components": {"UiRect": {}}}}})");
    Ref<UiRect> last;
    for (int index = 0; index < 5; ++index) {
        last = Instantiate(Ref(&At("Grid/Cell")), At("Grid").transform());
        // The template is inactive, and so are its clones until this call. The template itself
        // must not take up a cell.
        last->object().SetActive(true);
    }
    RunFrames(1);

    // Three cells and two gaps fill 340 exactly, so five cells make two rows: 50 + 20 + 50 = 120
    // high. The last one is second in the lower row.
    EXPECT_THAT(BoundsOf("Grid"), IsRect(0, 960, 340, 120));
    EXPECT_THAT(last->worldBounds(), IsRect(120, 960, 100, 50));
}

TEST_F(UiLayout, AColumnFollowsItsWrappedTextInOnePassAndThenRests) {
    Show(R"("Box": {"components": {"UiRect": {"width": 300, "fit": "Height"}, "ColumnLayout": {}}, "children": {
                "Words": {"components": {"UiRect": {"fit": "Height"}, "Text": {"text": "Short", "size": 50}}},
                "Below": {"components": {"UiRect": {"height": 30}}}}},
            "Score": {"components": {"Text": {}}})");
    const float lineHeight = At("Box/Words").height();
    EXPECT_FLOAT_EQ(At("Box").height(), lineHeight + 30);

    const int layoutsBefore = Canvas::layoutCount();
    At<Text>("Box/Words").SetText("Seventeen creatures wrestling");
    RunFrames(1);
    // At this width the text takes three lines, one for each word.
    EXPECT_NEAR(At("Box").height(), 3 * lineHeight + 30, 0.01f);
    EXPECT_NEAR(BoundsOf("Box/Below").y, BoundsOf("Box").y, 0.01f);

    At<Text>("Score").SetText("12");
    At<Text>("Box/Words").SetColor(Color::red);
    At("Box").SetOffset({5, 5});
    RunFrames(10);
    // Only the wrapped text cost a pass. Score's size does not depend on its text, and neither a
    // colour nor an offset changes any size.
    EXPECT_EQ(Canvas::layoutCount(), layoutsBefore + 1);
}

TEST(UiGeometry, RectanglesMeetOnlyWhereTheyShareSomeArea) {
    const Rect square{0, 0, 10, 10};
    EXPECT_TRUE(Meet(square, {9, 9, 5, 5}));
    EXPECT_TRUE(Meet(square, {2, 2, 1, 1})) << "one inside the other";
    EXPECT_FALSE(Meet(square, {10, 0, 5, 10})) << "sides that touch";
    EXPECT_FALSE(Meet(square, {0, 12, 10, 5}));
    EXPECT_FALSE(Meet(square, {3, 3, 0, 4})) << "a line of no width";
}

}  // namespace
}  // namespace zentrox
