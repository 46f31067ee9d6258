/*
 * Checks the debugging helpers: time freezing with a step key, marks painted where the mouse hits,
 * a frame rate label, a debug screen with its button, and a physics gizmo. The components are
 * spawned from JSON as a scene would hold them, then driven by queued input and passing frames.
 * Results are read from the clock, a material's arrays, a text or the line renderers.
 */
#include "framework/debug/debug_components.h"

#include "engine/platform/screen.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "framework/debug/gizmos.h"
#include "framework/dispatch/final_update_manager.h"
#include "tests/support/menu_fixture.h"

namespace zentrox {
namespace {

using testing::MatchesRegex;

using DebugComponentsTest = MenuTest;

TEST_F(DebugComponentsTest, AFrozenGameRunsOnlyWhileTheStepKeyIsHeld) {
    Spawn(R"({"components": {"DeltaTimeSet": {"_timeScale": 0.5}}})");
    RunFrames(2);
    const auto frozenAt = Time::now();
    RunSeconds(1);
    EXPECT_EQ(Time::now(), frozenAt);

    Hold(Key::N, 1);
    RunSeconds(1);
    // One second with the key held, at a time scale of 0.5, moves the game clock by half a second.
    EXPECT_NEAR(Time::now() - frozenAt, 0.5, 0.05);
}

TEST_F(DebugComponentsTest, AClickMarksTheHitPointAndTheEleventhMarkTakesTheFirstSlot) {
    Spawn(R"({"tag": "MainCamera", "components": {"Camera": {}}})");
    Spawn(R"({"position": [0, 0, 5], "components": {"BoxCollider": {}}})");
    // The component paints into this same loaded material, which is why its marks can be read
    // here.
    const AssetRef<Material> material = Assets::Load<Material>("materials/metal");
    const Ref<RaycastMousePoint> painter =
        Spawn(R"({"components": {"RaycastMousePoint": {"_targetMaterial": "materials/metal"}}})")
            ->GetComponent<RaycastMousePoint>();

    const Vector2 centre = Screen::size() / 2;
    QueueInput(input_events::MouseMoved{centre, {}});
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, true});
    // The first mark waits for a tenth of a second after the start.
    RunFrames(8);
    QueueInput(input_events::MouseButtonChanged{MouseButton::Left, false});
    RunFrames(2);
    // Reads the array afresh at each call, as marks are added between the checks.
    const auto points = [&material] { return material->Find("_Points")->elements; };
    ASSERT_EQ(points().size(), 10);
    // The ray along z meets the box's front at z 4.5. The mark is kept relative to the box's
    // centre at 5, hence -0.5.
    EXPECT_EQ(points()[0], (Vector4{0, 0, -0.5f, 0.98f}));
    EXPECT_EQ(material->Find("_Data")->elements[0], (Vector4{1, 1, 1, 0}));
    // The button was held for several frames, yet only one mark was made.
    EXPECT_EQ(points()[1], Vector4{});

    // The click holds slot 0, so marks 1 to 9 fill slots 1 to 9 and mark 10 wraps round to slot 0.
    for (int mark = 1; mark <= 10; ++mark) {
        painter->AddPoint({static_cast<float>(mark), 0, 0}, 0.5f, 0, 0, 0, 1);
    }
    EXPECT_EQ(points()[0], (Vector4{10, 0, 0, 0.5f}));
    EXPECT_EQ(points()[1], (Vector4{1, 0, 0, 0.5f}));
    EXPECT_EQ(material->Find("_Data")->elements[0], (Vector4{0, 0, 0, 1}));
}

TEST_F(DebugComponentsTest, TheFrameRateLabelHidesAsItStartsAndThenShowsFramesPerSecond) {
    const Ref<SceneObject> label = SpawnOnCanvas(R"({"components": {"Text": {}, "DispFps": {"_text": "."}}})");
    // The label has switched off its own object on starting, so it must be activated again before
    // it can count.
    EXPECT_FALSE(label->activeSelf());

    label->SetActive(true);
    const double start = Time::realNow();
    int frames = 0;
    // The loop runs past one second so that the label has had time to write a rate.
    while (Time::realNow() - start < 1.2) {
        RunFrames(1);
        ++frames;
    }
    const std::string shown = label->GetComponent<Text>()->text();
    ASSERT_THAT(shown, MatchesRegex("[0-9]+\\.[0-9]"));
    EXPECT_GT(std::stod(shown), 0);
    // A rate taken over a full second cannot exceed the frames counted here over 1.2 seconds; at
    // 60 a second that would be 60 against about 72.
    EXPECT_LE(std::stod(shown), frames / 1.0);
}

TEST_F(DebugComponentsTest, TheDebugScreenHidesItsButtonAndAGizmoRingsTheCentreOfMass) {
    const Ref<SceneObject> debug = Spawn(R"({"components": {"StaticDebug": {"_screen": "Screen", "_button": "Button"}},
        "children": {"Screen": {"active": false}, "Button": {}}})");
    RunFrames(1);
    EXPECT_FALSE(debug->transform().Find("Button")->object().activeSelf());
    EXPECT_FALSE(StaticDebug::Instance()->IsEnabled());
    StaticDebug::Instance()->SetIsEnabled(true);
    EXPECT_TRUE(debug->transform().Find("Screen")->object().activeSelf());

    // Kinematic, so that gravity does not pull the body away from the centre the ring is measured
    // against.
    Spawn(R"({"position": [0, 2, 0], "components": {"RigidBody": {"kinematic": true}, "PhysicsGizmos": {}}})");
    // A gizmo lasts until the end of its frame.
    std::vector<Vector3> ring;
    FinalUpdateManager::Instance()->endofFrameUpdates.Subscribe([&ring] {
        // This gathers the points of every line in the scene, so another line renderer in this
        // test would break the distance check.
        for (const Ref<LineRenderer>& line : Scenes::FindAll<LineRenderer>()) {
            ring.insert(ring.end(), line->points().begin(), line->points().end());
        }
    });
    RunFrames(1);
    // Without this, a gizmo that drew nothing would pass, as the loop below would have no points
    // to check.
    ASSERT_FALSE(ring.empty());
    for (const Vector3 point : ring) {
        EXPECT_NEAR((point - Vector3{0, 2, 0}).magnitude(), 0.3f, 1e-4f);
    }
}

}  // namespace
}  // namespace zentrox
