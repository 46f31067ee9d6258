/*
 * Checks small helpers one by one, mostly on objects spawned from a few lines of JSON: text and
 * flag handling, searches through the scene tree, materials, followers, cached poses, debug lines,
 * resource paths and the call counter. Components that work once a frame need RunFrames between a
 * change and its check, while enabling, disabling and direct calls show their result at once.
 */
#include "engine/physics/shape_colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_rect.h"
#include "framework/assets/resource_loader.h"
#include "framework/caches/transform_caches.h"
#include "framework/debug/call_count_checker.h"
#include "framework/debug/gizmos.h"
#include "framework/settings/builtin_settings.h"
#include "framework/util/csv_reader.h"
#include "framework/util/flags.h"
#include "framework/util/object_extensions.h"
#include "framework/util/util.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

using UtilitiesTest = EngineTest;

TEST_F(UtilitiesTest, CsvQuotesShelterCommasQuotesAndLineBreaks) {
    CsvReader csv;
    // Three rows: the blank line adds none, the quoted line break does not split its row, and the
    // quote left open still ends with the text. The empty field in the first row is passed over,
    // so say "hi" is value 1 of a, not 2.
    csv.ReadText("a,\"x,y\",,\"say \"\"hi\"\"\"\r\n\n,,b,\"two\nlines\"\nc,\"open");
    EXPECT_EQ(csv.Count(), 3);
    EXPECT_EQ(csv.Get("a", 0), "x,y");
    EXPECT_EQ(csv.Get("a", 1), "say \"hi\"");
    EXPECT_EQ(csv.Get(1, 1), "two\nlines");
    // An index past the last row gives an empty string.
    EXPECT_EQ(csv.Get(5, 0), "");
    EXPECT_EQ(csv.Get("b", 1), "");
    EXPECT_EQ(CountLogged("key:b is Not Fonund"), 1);

    // The second a is an error, and reading ends there: the count stays at 1, without the row for
    // b.
    csv.ReadText("a,1\na,2\nb,3");
    EXPECT_EQ(csv.Count(), 1);
    EXPECT_EQ(TakeErrors().size(), 1);
}

TEST_F(UtilitiesTest, TreeSearchesGoDepthFirstAndChainsStopShortOfTheTop) {
    const Transform& root =
        Spawn(R"({"children": {"A": {"active": false, "children": {"B": {"children": {"Tip": {}}}}}, "Tip": {}}})")
            ->transform();
    // Two objects are called Tip. The search goes down through A, although A is inactive, before
    // it looks at A's sibling, so it finds the deeper one.
    const Ref<Transform> tip = FindByName(root, "Tip");
    EXPECT_EQ(tip, root.Find("A/B/Tip"));
    // The chain runs upwards from the tip and leaves out both the root and the root's own child A,
    // which leaves Tip and B. For A itself nothing is left, yet that is an empty chain and not a
    // failure.
    EXPECT_THAT(Util::GetTransformChain(root, tip), Optional(ElementsAre(tip, tip->parent())));
    EXPECT_THAT(Util::GetTransformChain(root, root.Find("A")), Optional(IsEmpty()));
    // No value at all, because this start is not an ancestor of the tip.
    EXPECT_FALSE(Util::GetTransformChain(*root.Find("Tip"), tip));
}

TEST_F(UtilitiesTest, SizesDigestsAndViewportsMatchKnownValues) {
    const Ref<SceneObject> shapes = Spawn(
        R"({"components": {"BoxCollider": {"size": [1, 2, 3]}, "CapsuleCollider": {"radius": 0.5, "height": 4}}})");
    EXPECT_EQ(Util::Radius(*shapes->GetComponent<BoxCollider>(), Vector3::one), 3);
    EXPECT_EQ(Util::Radius(*shapes->GetComponent<CapsuleCollider>(), {4, 2, 1}), 6);
    EXPECT_EQ(VqUtil::CalcMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // In UTF-8 this letter takes two bytes.
    EXPECT_FALSE(Util::isOneByteChar("é"));

    Screen::SetResolution(1920, 1080);
    // The second of two views side by side. Half the width needs half the height to keep the
    // screen's proportions, and (1 - 0.5) / 2 = 0.25 centres it.
    EXPECT_EQ(VqUtil::GetScrennRectRate(1, 2), (Rect{0.5f, 0.25f, 0.5f, 0.5f}));

    Flags flags;
    // Numbers wrap at 32 bits: 33 sets bit 1, worth 2, and 31 sets the sign bit, so the value is
    // INT32_MIN + 2.
    flags.SetEnum(33);
    flags.SetEnum(31);
    EXPECT_EQ(flags.val(), INT32_MIN + 2);
    EXPECT_TRUE(flags.Is(int64_t{1} << 31));
    // Bit 40 lies outside the 32 that are kept, so it must read as unset and not wrap round as
    // SetEnum does.
    EXPECT_FALSE(flags.Is(int64_t{1} << 40));
}

TEST_F(UtilitiesTest, ReplacingMaterialsSparesRadarMarks) {
    const Ref<SceneObject> model =
        Spawn(R"({"components": {"MeshRenderer": {"materials": ["materials/wood", "materials/stone"]}},
        "children": {"Blip": {"tag": "Radar", "components": {"MeshRenderer": {"materials": ["materials/wood"]}}}}})");
    const AssetRef<Material> metal = Assets::Load<Material>("materials/metal");
    VqUtil::SetMaterial(*model, metal, true);
    const auto renderers = model->GetComponentsInChildren<MeshRenderer>();
    // Each material slot is replaced, not just the first; the child tagged Radar keeps its own.
    EXPECT_THAT(renderers[0]->sharedMaterials(), ElementsAre(metal, metal));
    EXPECT_EQ(renderers[1]->sharedMaterial()->id(), "materials/wood");
}

TEST_F(UtilitiesTest, AFollowerTracksItsTargetEvenWhileThatIsHidden) {
    const Transform& canvas = Spawn(R"({"components": {"Canvas": {}}, "children": {
        "Target": {"active": false, "components": {"UiRect": {"size": 10, "offset": [5, 6]}}},
        "Follower": {"components": {"UiRect": {"size": 10}, "RectTransformSyncer": {"_target": "Target", "_anchorDiff": [100, 0]}}}}})")
                                  ->transform();
    RunFrames(2);
    const Ref<UiRect> follower = canvas.Find("Follower")->GetComponent<UiRect>();
    // The target's offset (5, 6) plus the difference (100, 0). The follower is hidden by a scale
    // of zero, not by switching it off, so it can go on following.
    EXPECT_EQ(follower->offset(), (Vector2{105, 6}));
    EXPECT_EQ(follower->transform().localScale(), Vector3::zero);
}

TEST_F(UtilitiesTest, AnInvokerRunsItsBindingsAndACacherKeepsTheWorldPose) {
    const Transform& panel = Spawn(R"json({"children": {"Sign": {"active": false}, "Invoker": {"active": false,
        "components": {"EventsInvoker": {"_onEnableEvent": "Sign.SetActive(true)",
                                         "_onDisableEvent": "Sign.SetActive(false)"}}}}})json")
                                 ->transform();
    SceneObject& invoker = panel.Find("Invoker")->object();
    const SceneObject& sign = panel.Find("Sign")->object();
    // Both objects start inactive, so this is a true enabling. No frame runs before the check: the
    // binding acts within SetActive.
    invoker.SetActive(true);
    EXPECT_TRUE(sign.activeSelf());
    invoker.SetActive(false);
    EXPECT_FALSE(sign.activeSelf());

    const Ref<SceneObject> arm = Spawn(R"({"position": [1, 0, 0], "rotation": [0, 90, 0],
        "children": {"Hand": {"position": [0, 0, 2], "components": {"TransformCacher": {}}}}})");
    const Ref<TransformCacher> hand = arm->GetComponentInChildren<TransformCacher>();
    // A turn of 90 degrees about y takes the hand's local (0, 0, 2) to (2, 0, 0), and the arm
    // stands at x = 1.
    EXPECT_THAT(hand->position(), IsNear({3, 0, 0}));
    arm->transform().SetPosition({1, 5, 0});
    // The cached pose is brought up to date by the frame, not by the move.
    RunFrames(1);
    EXPECT_THAT(hand->position(), IsNear({3, 5, 0}));
    EXPECT_THAT(hand->rotation() * Vector3::forward, IsNear(Vector3::right));
}

TEST_F(UtilitiesTest, GizmosLastOneFrame) {
    // A rotation of all zeros is no rotation, and nothing is drawn for it.
    GizmosUtil::DrawAxis({}, {0, 0, 0, 0});
    EXPECT_FALSE(Scenes::Find<LineRenderer>());
    GizmosUtil::DrawAxis({0, 1, 0}, {});
    EXPECT_THAT(Scenes::Find<LineRenderer>()->points(), ElementsAre(Vector3{0, 1, 0}, Vector3{4, 1, 0}));
    RunFrames(1);
    EXPECT_FALSE(Scenes::Find<LineRenderer>());
}

TEST_F(UtilitiesTest, TheLoaderAnswersOnlyPathsUnderResources) {
    const auto request = ResourceLoader::LoadAtPath<BuiltinSettings>("Resources/BuiltinSettings");
    ASSERT_TRUE(request);
    ASSERT_TRUE(RunUntil([&] { return request->isDone(); }, 1));
    EXPECT_TRUE(request->GetAsset());
    // The asset exists, as the request above shows, but a path without the Resources folder gets
    // no request at all.
    EXPECT_FALSE(ResourceLoader::LoadAtPath<BuiltinSettings>("BuiltinSettings"));
    EXPECT_FALSE(ResourceLoader::LoadAtPathSync<BuiltinSettings>("Resources/Missing"));
}

TEST(CallCountCheckerTest, WaitsUntilTheOldestOfTenCallsHasExpired) {
    CallCountChecker checker;
    int frames = 0;
    for (; !checker.IsWait(); ++frames) {
        checker.Add();
        checker.Update();
    }
    EXPECT_EQ(frames, 10);
    // Only Update runs from here on, and the count goes on from 10. The total comes to 30 seconds,
    // so the wait is measured from the first call and not from the tenth.
    for (; checker.IsWait(); ++frames) {
        checker.Update();
    }
    EXPECT_NEAR(frames, 30 * Time::kFramesPerSecond, 1);
}

}  // namespace

}  // namespace zentrox
