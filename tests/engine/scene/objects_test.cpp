/*
 * Builds objects, scenes and assets from small JSON texts and checks that references, transforms
 * and lifetimes hold together. A few tiny classes stand for the kinds of content: an interface
 * found at different places in its classes, a component with one field of each kind of reference,
 * a data asset, and a counter of moves. The fixture points the asset system at a temporary folder
 * and fills it before a test body runs, so scenes, templates and bundles load by name from there.
 */
#include "engine/assets/bundles.h"
#include "engine/scene/actions.h"
#include "engine/scene/scenes.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct Ringing {
    int rings = 0;

protected:
    // Virtual, so that the type is polymorphic and a cast can lead from it back to the whole
    // component; protected, so that nobody can delete a component through this interface.
    virtual ~Ringing() = default;
};

class Bell : public Component, public Ringing {
protected:
    // Listing the method under a name is what lets an event in JSON call it, with the event's own
    // value or with one written in brackets.
    void ListActions(ActionList& actions) override { actions.Add("Ring", this, &Bell::Ring); }

private:
    void Ring(int times) { rings += times; }
};

/// Its `Ringing` lies ahead of its `Component`, where `Bell` has it behind.
class Chime : public Ringing, public Component {};

/// Counts the moves that it is told of.
class Watcher : public Component {
public:
    int moves = 0;

protected:
    void OnTransformChanged() override { ++moves; }
};

struct Tune : DataAsset {
    void ListFields(FieldList& fields) override { fields.Add("notes", notes); }
    // Runs once the fields are filled: the file's 3, 1, 2 must come out as 1, 2, 3, which shows
    // that the hook ran.
    void OnLoad() override { std::ranges::sort(notes); }

    std::vector<int> notes;
};

class Rope : public Component {
public:
    Ref<Ringing> bell;
    std::vector<Ref<SceneObject>> others;
    AssetRef<Tune> tune;
    BoundEvent<int> onPull;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("bell", bell);
        fields.Add("others", others);
        fields.Add("tune", tune);
        fields.Add("onPull", onPull);
    }
};

// Only classes named in JSON need this; Chime and Watcher are added from code.
REGISTER_COMPONENT(Bell);
REGISTER_COMPONENT(Rope);

// The Loft starts inactive, which hides its Bell from ordinary look-ups until the third action on
// onPull shows it. The text needs a raw string with a delimiter, because "Ring(10)" contains a
// bracket followed by a quote, which would end a plain one.
constexpr std::string_view kTower = R"json({"name": "Tower", "children": {
    "Loft": {"active": false, "components": {"Bell": {}}},
    "Hall": {"components": {"Rope": {"bell": "Loft", "onPull": ["Ring", "Ring(10)", "Loft.SetActive(true)"]}}}}})json";

class ObjectsTest : public EngineTest {
protected:
    ObjectsTest() {
        Assets::SetFolder(dataFolder().path());
        dataFolder().Write("manifest.json", R"({"bundles": {"town": {"town": "town", "Tower": "tower", "Tune": "tune"},
                                                             "field": {"field": "field"}}})");
        dataFolder().Write("tower.template.json", kTower);
        dataFolder().Write("tune.data.json", R"({"notes": [3, 1, 2]})");
        // The Rope's list mixes an object of the scene with a template, which a reference must
        // hold as the template itself and not as a copy in the scene.
        dataFolder().Write("town.scene.json", R"({"objects": {"Well": {"tag": "Water"},
            "Square": {"components": {"Rope": {"others": ["Well", "template:tower"], "tune": "tune"}}}}})");
        dataFolder().Write("field.scene.json", R"({"objects": {"Tree": {}}})");
    }
};

/// Three objects one above the other, a unit apart, with a watcher on the lowest.
class LineTest : public ObjectsTest {
protected:
    // These four members are set up in the order they are declared, each from one before it, so
    // they must not be reordered.
    Transform& top = Spawn(R"({"children": {"Middle": {"position": [0, 1, 0],
                               "children": {"Bottom": {"position": [0, 1, 0]}}}}})")
                         ->transform();
    Transform& middle = *top.Find("Middle");
    Transform& bottom = *top.Find("Middle/Bottom");
    Watcher& watcher = *bottom.object().AddComponent<Watcher>();
};

TEST_F(ObjectsTest, AClonesInnerReferencesAndBindingsPointIntoTheClone) {
    const Ref<SceneObject> outsider = SceneObject::Create("Outsider");
    const Ref<SceneObject> tower = Spawn(kTower);
    const Ref<Rope> rope = tower->GetComponentInChildren<Rope>();
    rope->others = {outsider, tower};

    const Ref<SceneObject> clone = Instantiate(tower, {1, 2, 3}, Quaternion::identity);
    const Ref<Rope> clonedRope = clone->GetComponentInChildren<Rope>();
    // The reference to the tower itself now points at the clone, while the one to an object
    // outside it is unchanged.
    EXPECT_THAT(clonedRope->others, ElementsAre(outsider, clone));
    EXPECT_THAT(clonedRope->transform().position(), IsNear({1, 2, 3}));
    EXPECT_FALSE(clone->GetComponentInChildren<Ringing>());

    // "Ring" passes on the 2 and "Ring(10)" its own 10, so the clone's bell counts 12 and the
    // original's stays at 0. The third action shows the Loft, so the look-up that failed above now
    // succeeds.
    clonedRope->onPull.Raise(2);
    EXPECT_EQ(clonedRope->bell, clone->GetComponentInChildren<Ringing>());
    EXPECT_EQ(clonedRope->bell->rings, 12);
    EXPECT_EQ(rope->bell->rings, 0);
}

TEST_F(ObjectsTest, BadContentNamesTheObjectAndTheField) {
    // The bad part sits at a different depth in each text, and the message must give the way to
    // it. The sixth case has a Bell, so that the action is found and only its argument is wrong.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"children": {"A": {"components": {"Gong": {}}}}})",
         "Object/A: no component class is registered as \"Gong\""},
        {R"({"components": {"Rope": {"size": 1}}})", "Object: Rope: no field \"size\""},
        {R"({"components": {"Rope": {"bell": "Attic"}}})", "Rope: bell: no Ringing is found at \"Attic\""},
        {R"({"components": {"Rope": {"tune": "dirge"}}})", "Rope: tune: dirge.data.json: there is no such asset"},
        {R"({"components": {"Rope": {"onPull": "Toll"}}})", "onPull: \"Toll\": no component lists this action"},
        {R"json({"components": {"Bell": {}, "Rope": {"onPull": "Ring(loud)"}}})json", "expected a whole number"},
        {R"({"position": [1, 2]})", "Object: position: expected 3 numbers"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_THAT([&] { Spawn(json); }, ThrowsMessage<DataError>(HasSubstr(message)));
    }
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPoseUnderScaledTrees) {
    const Ref<SceneObject> parent = Spawn(R"({"position": [0, 5, 0], "rotation": [0, 90, 0], "scale": 2,
                                              "children": {"First": {"position": [0, 0, 1]}}})");
    // The local (0, 0, 1) is doubled by the scale, turned onto the x axis by the 90 degrees, and
    // then raised by 5.
    EXPECT_THAT(parent->transform().child(0).position(), IsNear({2, 5, 0}));

    Transform& second = Spawn(R"({"name": "Second", "position": [4, 5, 0]})")->transform();
    second.SetParent(parent->transform());
    // The way back: an offset of (4, 0, 0) from the parent is turned to (0, 0, 4) and halved by
    // its scale of 2.
    EXPECT_THAT(second.localPosition(), IsNear({0, 0, 2}));
    EXPECT_THAT(second.worldScale(), IsNear(Vector3::one));
    EXPECT_THAT(second.forward(), IsNear(Vector3::forward));

    second.SetAsFirstSibling();
    EXPECT_EQ(parent->transform().Find("First")->siblingIndex(), 1);
    parent->transform().SetPosition(Vector3::zero);
    EXPECT_THAT(second.position(), IsNear({4, 0, 0}));
}

TEST_F(ObjectsTest, LookUpsFindInterfacesWhereverEachClassKeepsThem) {
    const Ref<SceneObject> tower = SceneObject::Create("Tower");
    const Ref<Bell> bell = tower->AddComponent<Bell>();
    tower->AddComponent<Rope>();
    const Ref<Chime> chime = tower->AddComponent<Chime>();
    bell->rings = 1;
    chime->rings = 2;
    const Ref<SceneObject> loft = SceneObject::Create("Loft", tower->transform());

    // The second pass repeats the same look-ups, which must give the same answers again.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Ref<Ringing>> ringing = tower->GetComponents<Ringing>();
        ASSERT_EQ(ringing.size(), 2);
        EXPECT_EQ(ringing[0]->rings, 1);
        EXPECT_EQ(ringing[1]->rings, 2);
        EXPECT_EQ(ringing[1].As<Chime>(), chime);
        EXPECT_EQ(loft->GetComponentInParent<Ringing>()->rings, 1);
        EXPECT_EQ(tower->GetComponentInChildren<Chime>(), chime);
        EXPECT_FALSE(loft->GetComponent<Ringing>());
    }

    const Ref<Ringing> chimeRinging = tower->GetComponents<Ringing>()[1];
    // Destroys the component alone. The reference held through the interface must go dead with it,
    // while the object keeps its Bell.
    DestroyNow(Ref<Component>(chime));
    EXPECT_FALSE(chimeRinging);
    EXPECT_EQ(tower->GetComponents<Ringing>().size(), 1);
}

TEST_F(LineTest, AQuietMoveTellsNobodyButStillMovesAllBelow) {
    const uint32_t version = bottom.version();

    top.SetPoseQuietly({5, 0, 0}, Quaternion::identity);
    top.SetPoseQuietly({7, 0, 0}, Quaternion::identity);
    middle.SetPoseQuietly({7, 3, 0}, Quaternion::identity);
    EXPECT_EQ(watcher.moves, 0);
    // The version is compared before the position is asked for, so the quiet moves themselves must
    // have changed it, without help from a read.
    EXPECT_NE(bottom.version(), version);
    EXPECT_THAT(bottom.position(), IsNear({7, 4, 0}));

    top.SetPoseQuietly({0, 0, 0}, Quaternion::identity);
    // The quiet move just before has already made the bottom stale, yet this one must still be
    // told. The middle kept its local height of 3, so the bottom lies at 3 + 1 = 4.
    top.SetPosition({1, 0, 0});
    EXPECT_EQ(watcher.moves, 1) << "a move that is told reaches those that a quiet one left stale";
    EXPECT_THAT(bottom.position(), IsNear({1, 4, 0}));
}

TEST_F(LineTest, AWatcherHearsOnceOfMovesAboveItUntilItsPoseIsWorkedOutAgain) {
    // Works the pose out first, because a watcher is told only when a pose that was up to date
    // becomes stale.
    bottom.position();

    // An arm laid out link by link, as a solver does it, and the one above worked out in between.
    top.SetPosition({1, 0, 0});
    middle.SetLocalPosition({0, 2, 0});
    middle.position();
    // The middle was read and is made stale again, but the bottom was not read since the first
    // move, so its watcher stays at 1.
    top.SetPosition({2, 0, 0});
    EXPECT_EQ(watcher.moves, 1);
    EXPECT_THAT(bottom.position(), IsNear({2, 3, 0}));

    middle.SetLocalPosition({0, 3, 0});
    EXPECT_EQ(watcher.moves, 2) << "a pose that was worked out is stale again, and its watchers hear of it";
    EXPECT_THAT(bottom.position(), IsNear({2, 4, 0}));
}

TEST_F(ObjectsTest, AMoveReachesEveryChildAgainOnceOneOfThemWasWorkedOut) {
    Transform& root = Spawn(R"({"children": {"Left": {"position": [-1, 0, 0], "children": {"Hand": {}}},
                                              "Right": {"position": [1, 0, 0]}}})")
                          ->transform();
    Transform& hand = *root.Find("Left/Hand");
    Transform& right = *root.Find("Right");
    Watcher& handWatcher = *hand.object().AddComponent<Watcher>();
    Watcher& rightWatcher = *right.object().AddComponent<Watcher>();
    // Both poses must be up to date before the first move, or the counts below would start from a
    // stale state.
    hand.position();
    right.position();

    // Each child is stale after the first move; working one out must not leave the other behind at the next.
    root.SetPosition({0, 0, 5});
    EXPECT_THAT(right.position(), IsNear({1, 0, 5}));
    root.SetPosition({0, 0, 9});
    EXPECT_THAT(hand.position(), IsNear({-1, 0, 9}));
    EXPECT_THAT(right.position(), IsNear({1, 0, 9}));
    EXPECT_EQ(rightWatcher.moves, 2);
    EXPECT_EQ(handWatcher.moves, 1) << "the hand was not worked out between the moves, so once is enough";

    // A child adopted under a parent whose children were all stale moves with it.
    Transform& stray = SceneObject::Create("Stray")->transform();
    stray.position();
    root.SetPosition({0, 0, 1});
    // With false the local position is kept, not the one in the world, so the stray sits exactly
    // on the root and must follow it to z = 2.
    stray.SetParent(&root, false);
    root.SetPosition({0, 0, 2});
    EXPECT_THAT(stray.position(), IsNear({0, 0, 2}));
}

TEST_F(ObjectsTest, ASceneWaitsToBeActivatedAndReplacesAllButPersistentObjects) {
    Scenes::LoadNow("field", LoadMode::Single);
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    // Without this the Single load below would remove the object along with the Tree.
    Scenes::MakePersistent(*kept);

    const std::shared_ptr<SceneLoad> load = Scenes::Load("town", LoadMode::Single);
    // Holds the load after reading: progress stops at kReadProgress and the old scene stays,
    // however many frames pass, until activation is allowed.
    load->SetAllowActivation(false);
    RunFrames(5);
    EXPECT_EQ(load->progress(), SceneLoad::kReadProgress);
    EXPECT_TRUE(Scenes::FindByName("Tree"));

    load->SetAllowActivation(true);
    RunFrames(1);
    EXPECT_TRUE(load->isDone() && kept);
    EXPECT_FALSE(Scenes::FindByName("Tree"));
    EXPECT_EQ(Scenes::activeName(), "town");

    const Ref<Rope> rope = Scenes::Find<Rope>();
    EXPECT_EQ(rope->others[0], Scenes::FindByTag("Water"));
    EXPECT_TRUE(rope->others[1]->isTemplate());
    EXPECT_THAT(rope->tune->notes, ElementsAre(1, 2, 3));

    // Additive leaves the town in place, so for a moment both scenes are loaded, and unloading the
    // town must take the Rope but not the new Tree.
    Scenes::LoadNow("field", LoadMode::Additive);
    Scenes::Unload("town");
    EXPECT_FALSE(rope);
    EXPECT_TRUE(Scenes::FindByName("Tree"));
}

TEST_F(ObjectsTest, ABundleKeepsItsAssetsUntilTheLastReferenceGoes) {
    // Weak, so that watching the asset does not keep it alive. The handle ends with the inner
    // block for the same reason, which leaves the bundle as its holder.
    std::weak_ptr<Tune> tune;
    {
        const auto load = Bundles::LoadAssetAsync<Tune>("town", "Tune");
        EXPECT_FALSE(load.IsDone());
        RunFrames(1);
        tune = load.GetAsset();
    }
    // Loading the asset already took one reference to the bundle and this takes a second, so the
    // first unload must keep the asset and the second lets it go.
    Bundles::LoadAssetBundle("town");
    Bundles::UnloadAssetBundle("town");
    EXPECT_FALSE(tune.expired());
    Bundles::UnloadAssetBundle("town");
    EXPECT_TRUE(tune.expired());

    // The manifest lists no such name for the town. The error is logged by the call itself, before
    // another frame runs, and nothing is thrown.
    Bundles::LoadTemplateAsync("town", "Castle");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"Castle\" in a bundle \"town\"")));
}

}  // namespace
}  // namespace zentrox
