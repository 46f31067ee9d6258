/*
 * Exercises the services that other components lean on while the game runs: singletons, actions
 * passed to the main thread, caches, batched rays, joint and solver helpers, and objects switched
 * by use or platform. Nearly all of them depend on when something happens within a frame, so the
 * tests run an exact number of frames and count what took place. Referee and Fan are small
 * components that exist only to watch how a scene singleton is created.
 */
#include <numeric>
#include <thread>

#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/caches/frame_cache.h"
#include "framework/caches/time_cache.h"
#include "framework/dispatch/final_update_manager.h"
#include "framework/dispatch/main_thread_manager.h"
#include "framework/physics/physics_util.h"
#include "framework/physics/raycast_manager.h"
#include "framework/physics/solver_settings.h"
#include "framework/settings/platform_specific.h"
#include "framework/singletons/singleton.h"
#include "framework/singletons/unique_resource.h"
#include "framework/util/activators.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Referee : public SingletonBehaviour<Referee> {
public:
    // Counts over all instances, so a rival that was initialized before being removed would show
    // up here.
    static inline int initialized = 0;

protected:
    void Initialize() override { ++initialized; }
};

/// Asks for the referee as it is created.
class Fan : public Component {
public:
    Ref<Referee> referee;

protected:
    // Asks during its own creation, when the scene's referees may not have been created yet.
    void OnCreate() override { referee = Referee::Instance(); }
};

// Registration lets the JSON given to Spawn name these classes as components.
REGISTER_COMPONENT(Referee);
REGISTER_COMPONENT(Fan);

using RuntimeTest = EngineTest;

TEST_F(RuntimeTest, ASceneSingletonIsCreatedEarlyOnDemandAndHasNoRival) {
    // The fan is listed before both referees, so its request has to bring the first one to life
    // early.
    const Ref<SceneObject> scene = Spawn(R"({"children": {"Fan": {"components": {"Fan": {}}},
        "First": {"components": {"Referee": {}}}, "Second": {"components": {"Referee": {}}}}})");
    RunFrames(1);
    EXPECT_EQ(scene->GetComponentInChildren<Fan>()->referee->name(), "First");
    // The rival's component is removed by the end of the frame, and the log names the object it
    // was on.
    EXPECT_EQ(scene->GetComponentsInChildren<Referee>().size(), 1);
    EXPECT_EQ(Referee::initialized, 1);
    EXPECT_EQ(CountLogged("Second deleted"), 1);

    DestroyNow(scene);
    // Once its scene is gone the singleton reads as null, not as the destroyed object, and a new
    // one can take its place.
    EXPECT_FALSE(Referee::Instance());
    const Ref<Referee> next = Make<Referee>();
    EXPECT_EQ(Referee::Instance(), next);
}

TEST_F(RuntimeTest, APersistentSingletonOutlastsItsSceneAndALaterCopy) {
    const Ref<MainThreadManager> first = Make<MainThreadManager>();
    // Loading in Single mode replaces the scene in which the first manager was made.
    Scenes::LoadNow("empty_a", LoadMode::Single);
    const Ref<MainThreadManager> second = Make<MainThreadManager>();
    RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(MainThreadManager::Instance(), first);
}

TEST_F(RuntimeTest, PlainAndResourceSingletonsInitializeOnce) {
    struct Counter : Singleton<Counter> {
        void Initialize() override { ++count; }
        int count = 0;
    };
    Counter::Instance();
    EXPECT_EQ(Counter::Instance().count, 1);

    struct Base : Singleton<Base> {};
    struct Derived : Base {
        void Initialize() override { ++count; }
        int count = 0;
    };
    // Kept only to compare addresses. CastInstance replaces the plain instance with a derived one,
    // so do not read through this pointer afterwards.
    const Base* plain = &Base::Instance();
    Derived& derived = Base::CastInstance<Derived>();
    EXPECT_NE(static_cast<const Base*>(&derived), plain);
    EXPECT_EQ(&Base::Instance(), &derived);
    // A second cast finds the derived instance already in place, so Initialize is not run again.
    EXPECT_EQ(&Base::CastInstance<Derived>(), &derived);
    EXPECT_EQ(derived.count, 1);

    struct Glossary : Glossa::SingletonScriptableObject<Glossary> {
        void ListFields(FieldList&) override {}
        void Init() override { ++count; }
        int count = 0;
    };
    Assets::SetFolder(dataFolder().path());
    EXPECT_EQ(Glossary::Entity(), nullptr);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(" is null!")));
    // Written after a failed lookup, which shows that the failure is not remembered: the next call
    // finds the data.
    dataFolder().Write("resources/words.data.json", "{}");
    Glossary::Entity()->InitIfNeeded();
    // Entity and the explicit InitIfNeeded together run Init just once.
    EXPECT_EQ(Glossary::Entity()->count, 1);
}

TEST_F(RuntimeTest, ActionsFromAnotherThreadRunInOrderForActiveOwnersOnly) {
    const Ref<Component> owner = Make<MainThreadManager>();
    const Ref<Component> asleep = Make<ActivatorCount>();
    asleep->SetEnabled(false);
    std::vector<int> ran;
    // An action whose owner is disabled is dropped, not postponed: enabling the owner further down
    // must not bring the -1 back.
    MainThreadManager::AddAction([&ran] { ran.push_back(-1); }, asleep);
    // The exception is caught and logged, and the actions queued behind it still run.
    MainThreadManager::AddAction([] { throw std::runtime_error("failed"); }, owner);

    std::vector<int> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    std::thread other([&] {
        for (const int number : expected) {
            // The number is captured by value because the action runs after the loop has moved on.
            // Only the main thread touches the vector.
            MainThreadManager::AddAction([&ran, number] { ran.push_back(number); }, owner);
        }
    });
    // These frames overlap with the other thread's additions. The frame after the join picks up
    // whatever was added last.
    RunFrames(50);
    other.join();
    asleep->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(ran, expected);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("failed")));
}

TEST_F(RuntimeTest, CachesHoldThroughTheNextStepAndTimeCachesThroughAPause) {
    const Ref<FinalUpdateManager> hub = Make<FinalUpdateManager>();
    FrameCache<int> perFrame;
    TimeCache<int> perTime;
    hub->lateUpdate.Subscribe([&] {
        // The function is called only when the cache is stale, so the stored frame number tells
        // when it was last refreshed.
        perFrame.Get(Time::frameCount);
        perTime.Get(Time::frameCount);
    });
    RunFrames(1);
    // Subscribed after the first late update, since before that neither cache holds a value. The
    // fixed step comes before the next late update, so it must still see the last values as
    // current.
    hub->fixedUpdate.Subscribe([&] { EXPECT_TRUE(perFrame.isUpToDate() && perTime.isUpToDate()); });
    RunFrames(11);
    Time::SetScale(0);
    RunFrames(8);
    // 1 + 11 frames pass with time running and 8 with it stopped. The frame cache goes on to 20,
    // while the time cache stays at 12.
    EXPECT_EQ(std::pair(perFrame.value(), perTime.value()), std::pair(20, 12));
}

TEST_F(RuntimeTest, ABatchOfRaysIsBoundedAndReadableUntilTheNext) {
    Make<FinalUpdateManager>();
    const Ref<RaycastManager> rays = Make<RaycastManager>();
    Spawn(R"({"position": [0, 0, 5], "components": {"BoxCollider": {}}})");
    RaycastHandle hit;
    RaycastHandle miss;
    RaycastHandle rest;
    rays->RequestRaycast(miss, {}, Vector3::up, 10, kAllLayers);
    rays->RequestRaycast(hit, {}, Vector3::forward, 10, kAllLayers);
    // Two rays are already in the batch, so 28 more are refused and 27 accepted: it holds 29. A
    // refusal gives no rays and leaves the handle invalid.
    EXPECT_TRUE(rays->RequestRaycast(28, rest).empty());
    EXPECT_FALSE(rest.isValid());
    EXPECT_EQ(rays->RequestRaycast(27, rest).size(), 27);
    // The rays are only queued so far; results come once frames have run.
    EXPECT_FALSE(rays->HasResult(hit));

    RunFrames(3);
    Vector3 point;
    EXPECT_TRUE(rays->HasHit(hit, point));
    // The box is one unit wide and centred at 5, so its near face is at 4.5.
    EXPECT_THAT(point, IsNear({0, 0, 4.5f}, 0.01f));
    EXPECT_TRUE(rays->HasResult(miss) && !rays->HasHit(miss));

    // Makes 65536 batches, enough to take a 16-bit version all the way round. Version 0 means an
    // invalid handle, so it must be passed over.
    for (int batch = 0; batch <= UINT16_MAX; ++batch) {
        rays->RequestRaycast(miss, {}, Vector3::up, 1, kAllLayers);
        ASSERT_TRUE(miss.isValid()) << "the version must skip 0";
        RunFrames(1);
    }
    EXPECT_FALSE(rays->HasResult(hit));
}

TEST_F(RuntimeTest, JointHelpersAndSolverRequestsChangeOnlyWhatTheyName) {
    const Ref<SceneObject> object = Spawn(R"({"components": {"RigidBody": {"mass": 2}, "DefaultSolver": {},
        "SixAxisJoint": {"highAngularXLimit": 10, "anchor": [0, 1, 0], "autoConnectedAnchor": false, "connectedAnchor": [1, 0, 0]}}})");
    Joint& joint = *object->GetComponent<Joint>();
    SetJointLimit(joint, {-20, 30, -40});
    SetJointLimitDamp(joint, 0.5f);
    const JointSettings& limits = joint.settings();
    // The first angle sets only the low x limit, so the high one keeps its 10, and y and z take
    // the size without the sign. The damping then halves all four: -20, 10, 30 and 40 become -10,
    // 5, 15 and 20.
    EXPECT_THAT(
        (std::array{limits.lowAngularXLimit, limits.highAngularXLimit, limits.angularYLimit, limits.angularZLimit}),
        ElementsAre(-10, 5, 15, 20));
    SafeSetConnectedBody(
        joint,
        *Spawn(R"({"position": [9, 9, 9], "scale": 2, "components": {"RigidBody": {}}})")->GetComponent<RigidBody>());
    // The connected anchor now lies where the joint's own anchor is, at (0, 1, 0), and not at the
    // old (1, 0, 0), although the new body is moved and scaled.
    EXPECT_THAT(GetConnectedAnchorPositionWorld(joint), IsNear({0, 1, 0}));

    RigidBody& body = *joint.body();
    body.SetVelocity({3, 0, 0});
    // Mass times speed squared, without the half: 2 * 9 = 18.
    EXPECT_FLOAT_EQ(Energy(body), 18);

    DefaultSolver& solver = *object->GetComponent<DefaultSolver>();
    // A removal with nothing raised must not take the count below zero, or the raises that follow
    // would be counted wrongly.
    solver.RemoveMod();
    solver.ModIterations(20);
    solver.ModIterations(4);
    solver.RemoveMod();
    // The highest request wins and stays until every raise is given back, so one removal does not
    // lower it to 4.
    EXPECT_EQ(body.solverIterations(), 20);
    solver.RemoveMod();
    EXPECT_EQ(body.solverIterations(), RigidBody::kDefaultSolverIterations);

    // A gadget's body goes while it is held and comes again when it is loose: a hold raised on the old body gives its
    // counts back without it, and the next raise reaches the new one.
    solver.ModVelocityIterations(20);
    // From here on joint, limits and body refer to destroyed components and must not be used.
    DestroyNow(object->GetComponent<Joint>());
    DestroyNow(object->GetComponent<RigidBody>());
    EXPECT_NO_THROW(solver.RemoveVMod());
    const Ref<RigidBody> loose = object->AddComponent<RigidBody>();
    solver.ModIterations(12);
    EXPECT_EQ(loose->solverIterations(), 12);
}

TEST_F(RuntimeTest, SwitchesFollowTheirUsersAndThePlatform) {
    const Ref<SceneObject> panel = Spawn(R"({"children": {
        "Sign": {"active": false, "components": {"ActivatorCount": {}}},
        "User": {"components": {"ActivatorOnEnableCount": {"_target": "Sign"}}},
        "Both": {"components": {"PlatformSpecificObject":
            {"_enablePlatforms": {"_platfroms": ["Desktop"]}, "_disablePlatforms": {"_platfroms": ["Desktop"]}}}}}})");
    const Ref<ActivatorCount> sign = panel->GetComponentInChildren<ActivatorCount>();
    // Desktop is on both lists, and the one that disables wins.
    EXPECT_FALSE(panel->transform().Find("Both")->object().activeSelf());
    sign->AddCount();
    sign->RemoveCount();
    // The user added its own count on being enabled, so an extra count that comes and goes leaves
    // the sign on.
    EXPECT_TRUE(sign->object().activeSelf());

    // Spawned under the panel, where the named user is. Disabling that component takes away the
    // sign's last count, and the sign goes off at once without a frame in between.
    Spawn(R"({"components": {"PlatformSpecificComponent":
        {"_targets": ["User:ActivatorOnEnableCount"], "_disablePlatforms": {"_platfroms": ["Desktop"]}}}})",
          panel->transform());
    EXPECT_FALSE(sign->object().activeSelf());
}

}  // namespace

}  // namespace zentrox
