/*
 * Drives walking, dashing and wall runs by touch and reads the result from the pad's walk state,
 * the controls and the fighter's height. The tests share a wall built ahead of the first fighter,
 * and differ in whether the finger stays down after the dash begins. The row of walk buttons is
 * the default; two tests swap in a round pad, and one adds a second layout with a walk stick. Pads
 * and sticks are spawned from JSON within the test.
 */
#include "creatures/arms/arm_controller.h"
#include "creatures/legs/leg_controller.h"
#include "engine/physics/shape_colliders.h"
#include "framework/physics/layer_util.h"
#include "tests/touch/touch_fixture.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

using WalkState = UITouchDirectional::State;

// Helpers for the walk tests. All of them need a battle that has begun, except
// TapOnceTowardsAWall, which begins one itself.
class WalkTest : public TouchBattleTest {
protected:
    /// A wall that creatures can run up, across the way from the first fighter to the second.
    void BuildWall(float distance) {
        // Both fighters' present positions set the wall's direction, so it has to be built after
        // Begin and again after they have moved.
        const Vector3 from = fighter(0).cachedPos();
        const Vector3 way = (fighter(1).cachedPos() - from).normalized();
        const Ref<SceneObject> wall = SceneObject::Create("Wall");
        // The tag and the layer mark the box as a stage wall that can be run up.
        wall->SetTag("WalkableWall");
        wall->SetLayer(Layer::kStage);
        // The box is 1 thick, so half a unit is added to bring its near face to the distance asked
        // for: with 3, the middle lies at 3.5 and the face at 3. Its middle at height 10 and its
        // size of 30 make it reach from -5 to 25.
        wall->transform().SetPose(Vector3{from.x, 10, from.z} + way * (distance + 0.5f), Quaternion::Look(way));
        wall->AddComponent<BoxCollider>()->SetSize({30, 30, 1});
    }

    /// Begins a battle with a wall ahead and gives the first tap of a dash towards it. Returns the fighter's height.
    float TapOnceTowardsAWall() {
        Begin({});
        BuildWall(3);
        // Taken before the tap, so that later heights are measured from the ground the fighter
        // stood on.
        const float standing = fighter(0).cachedPos().y;
        Tap(WalkButton(eDirection::UP));
        RunSeconds(0.3f);
        return standing;
    }

    static UITouchDirectional& pad() { return *layout().touchDirectional(); }

    /// Puts a walk pad of four ways round a middle in place of the row, where the row's middle button was.
    Ref<UITouchDirectional> UseRoundPad() {
        constexpr std::string_view kButton = R"({"components": {"Animator": {"animations": {"start": "loop",
            "states": {"loop": {}, "stop": {}, "selected": {}, "active": {}, "deactivate": {}, "stay": {}}}}}})";
        // The text stops inside the children object. The loop appends the five buttons, each led
        // by a comma, and the two closing braces end the children and the root.
        std::string json = R"({"name": "RoundPad", "components": {"UiRect": {"size": 0},
            "UITouchDirectional": {"_directionals": ["Hold", "Up", "Right", "Left", "Down"],
                                   "_wallChangeImage": "WallRun", "_jumpCanvas": "WallRun"}},
            "children": {"WallRun": {"components": {"UiGroup": {"opacity": 0}}})";
        for (const char* name : {"Hold", "Up", "Right", "Left", "Down"}) {
            json += Format(R"(, "{0}": {1})", name, kButton);
        }
        json += "}}";

        const Ref<UITouchDirectional> row = pad();
        const Ref<UITouchDirectional> round = Spawn(json, layout().transform())->GetComponent<UITouchDirectional>();
        round->transform().SetPosition(row->GetButtonPos(ToInt(eDirection::NONE)) + Vector3{0, 200, 0});
        // The round pad takes the row's slot in the layout's own list of sticks, and the row is
        // switched off so that it doesn't answer the same touches.
        auto& widgets = *layout().fieldList().Find("_touchSticks")->As<std::vector<Ref<UITouchStickBase>>>();
        widgets[ToInt(eTouchType::Center)] = round;
        row->object().SetActive(false);
        return round;
    }
};

TEST_F(WalkTest, AFingerThatStaysOnTheDashingWayRunsUpAWall) {
    const float standing = TapOnceTowardsAWall();
    // The second touch of the dash stays down. That is what sets wallChange and, at the wall,
    // turns the dash into a run up it.
    Press(0, WalkButton(eDirection::UP));
    EXPECT_TRUE(RunUntil([] { return pad().WalkState() == WalkState::Dashing; }, 1));
    EXPECT_TRUE(controls().wallChange());
    EXPECT_TRUE(RunUntil([] { return fighter(0).legController()->onWallWalk(); }, 3));
    EXPECT_TRUE(RunUntil([&] { return fighter(0).cachedPos().y > standing + 4; }, 3));

    // Let go, and the run ends with the dash.
    Lift(0, WalkButton(eDirection::UP));
    // Lift has already run a frame, so wallChange must be gone at once, while the walk state gets
    // up to 5 seconds to settle.
    EXPECT_FALSE(controls().wallChange());
    EXPECT_TRUE(RunUntil([] { return pad().WalkState() == WalkState::Walk; }, 5));
}

TEST_F(WalkTest, ADashWithoutAFingerThatStaysMeetsTheWallAndFallsBack) {
    const float standing = TapOnceTowardsAWall();
    // The same second touch as in the test above, but lifted after a few frames, so the dash
    // starts without wallChange.
    Tap(WalkButton(eDirection::UP));
    EXPECT_TRUE(RunUntil([] { return pad().WalkState() == WalkState::Dashing; }, 1));
    EXPECT_FALSE(controls().wallChange());
    float highest = standing;
    EXPECT_TRUE(RunUntil(
        [&] {
            // The condition also records the highest point on the way, because the fighter may be
            // down again by the time the state is back to Walk.
            highest = std::max(highest, fighter(0).cachedPos().y);
            return pad().WalkState() == WalkState::Walk;
        },
        5));
    EXPECT_LT(highest, standing + 4);
}

TEST_F(WalkTest, TheRoundPadChoosesTheWayByTheFingersSideOfItsMiddle) {
    Begin({});
    const Ref<UITouchDirectional> round = UseRoundPad();
    const Vector2 middle = At(round->transform().position());

    // Offsets of 200 at 1080 high lie inside its reach of 220, and 240 outside.
    const std::vector<std::pair<Vector2, eDirection>> touches{{{0, 200}, eDirection::UP},
                                                              {{200, 40}, eDirection::RIGHT},
                                                              {{-200, -40}, eDirection::LEFT},
                                                              {{30, -200}, eDirection::DOWN},
                                                              {{0, 200}, eDirection::UP}};
    // The larger part of the offset decides the way: {200, 40} is about 204 from the middle,
    // within reach, and goes right, while {30, -200} goes down.
    for (const auto& [offset, way] : touches) {
        Tap(middle + offset);
        EXPECT_EQ(controls().changeFightingRange(), way) << offset.x << ", " << offset.y;
        EXPECT_EQ(round->WalkState(), WalkState::Walk);
    }
    // Within reach this would mean RIGHT. The way stays at UP, left by the last touch in the list,
    // which shows that the pad ignored it, and the touch becomes a punch of arm 1 instead.
    Tap(middle + Vector2{240, 0});
    EXPECT_EQ(controls().changeFightingRange(), eDirection::UP);
    EXPECT_TRUE(RunUntil([] { return fighter(0).armController()->IsPunchingState(1); }, 1));
}

TEST_F(WalkTest, TheRoundPadWalksDashesAndRunsUpAWall) {
    Begin({});
    const Ref<UITouchDirectional> round = UseRoundPad();
    const Vector2 up = At(round->transform().position()) + Vector2{0, 150};
    const auto gap = [] { return Distance(fighter(0).cachedPos(), fighter(1).cachedPos()); };

    const float before = gap();
    Tap(up);
    RunSeconds(1.2f);
    EXPECT_LT(gap(), before - 3);

    // Built only now, since the walk has changed the distance between the fighters.
    BuildWall(3);
    const float standing = fighter(0).cachedPos().y;

    // This press comes 1.2 seconds after the tap, not 0.3 as on the row, and has to start a dash
    // all the same.
    Press(0, up);
    EXPECT_TRUE(RunUntil([&] { return round->WalkState() == WalkState::Dashing; }, 1));
    EXPECT_TRUE(controls().isDash() && controls().wallChange());
    EXPECT_TRUE(RunUntil([&] { return fighter(0).cachedPos().y > standing + 4; }, 3));
    Lift(0, up);
    EXPECT_TRUE(RunUntil([&] { return round->WalkState() == WalkState::Walk; }, 5));
}

TEST_F(WalkTest, AWalkStickLeansToTheSideOfAWallRun) {
    Begin({});
    // A layout of its own, which gives the walk stick to the fingers on the left half.
    const Ref<SceneObject> screen = Spawn(R"({"components": {"Canvas": {"matchHeight": 1},
        "UITouchToStickScreenBase": {"_canvas": ".", "_touchSticks": ["Walk"]}},
        "children": {"Walk": {"components": {"UiRect": {"size": 0},
            "UITouchStickWalk": {"_baseStick": "Ring", "_overStick": "Knob"}},
            "children": {"Ring": {"components": {"UiRect": {}, "Image": {}}},
                         "Knob": {"components": {"UiRect": {}, "Image": {}}}}}}})");
    const Transform& ring = *screen->transform().Find("Walk/Ring");
    const Ref<UITouchStickWalk> stick = screen->GetComponentInChildren<UITouchStickWalk>();
    const auto lean = [&] { return ring.localRotation().eulerAngles().z; };
    BuildWall(3);

    // The row's way to circle left lies on the left half.
    const Vector2 left = WalkButton(eDirection::LEFT);
    // 960 is the middle of the 1920 wide screen; beyond it the touch wouldn't belong to the stick.
    ASSERT_LT(left.x, 960);
    Tap(left);
    RunSeconds(0.3f);
    Press(0, left);
    ASSERT_TRUE(RunUntil([] { return pad().WalkState() == WalkState::Dashing; }, 1));
    ASSERT_TRUE(RunUntil([] { return fighter(0).isDash() && controls().wallChange(); }, 1));
    // One more frame lets the stick turn its ring after wallChange has been set.
    Frame();
    EXPECT_TRUE(stick->isActive());
    // Euler angles are read here from 0 to 360, so a lean of -50 degrees shows as 310.
    EXPECT_NEAR(lean(), 360 - 50, 0.5f);

    Lift(0, left);
    EXPECT_FALSE(stick->isActive());
    Press(0, kLeftHalf);
    Frame();
    // Folds the angle into -180 to 180 first, so a tiny negative lean counts as near zero: 359.8
    // becomes 539.8, wraps to 179.8 and ends as -0.2.
    EXPECT_NEAR(Repeat(lean() + 180, 360) - 180, 0, 0.5f);
}

}  // namespace
}  // namespace zentrox
