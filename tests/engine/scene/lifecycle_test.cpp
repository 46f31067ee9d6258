/*
 * Records the hooks that the engine calls on components and compares the record with the order
 * expected. Tracers append "name.hook" to one shared list, and a test may plant a reaction under
 * such a name to hide, disable or destroy objects from inside that very hook. Creating and
 * enabling happen at once in Make, while starting waits for a frame, so tests run frames before
 * they read the list.
 */
#include "engine/scene/scenes.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> calls;
/// What a tracer does in a hook, by "name.hook".
std::map<std::string, std::function<void(Component&)>> reactions;

// Leaves the list empty, so that the next expectation sees only what came after.
std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

class Tracer : public Component {
protected:
    void OnCreate() override { Trace("create"); }
    void OnEnable() override { Trace("enable"); }
    void OnStart() override { Trace("start"); }
    void OnFrame() override { Trace("frame"); }
    void OnDisable() override { Trace("disable"); }
    void OnDestroy() override { Trace("destroy"); }

    void Trace(const std::string& hook) {
        calls.push_back(name() + "." + hook);
        // Taking the reaction out before running it makes it fire once, and lets it set off
        // further hooks or change the map without destroying the function that is running.
        if (const auto reaction = reactions.extract(calls.back())) {
            reaction.mapped()(*this);
        }
    }
};

class EarlyTracer : public Tracer {
public:
    // The lower number goes first, so this one starts and runs ahead of a plain Tracer made before
    // it.
    static constexpr int kPriority = -1;

private:
    void OnStep() override { Trace(Format("step {0} {1}", Time::now(), Time::delta())); }
    void OnLateFrame() override { Trace("late"); }
};

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, HooksRunInFrameOrderAndByPriority) {
    Make<Tracer>("a");
    Make<EarlyTracer>("b");
    RunFrames(2);
    // Steps are 0.02 s apart and a frame lasts a sixtieth of a second, so the first frame has no
    // step and the second has one, ahead of its frame hooks.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("a.create", "a.enable", "b.create", "b.enable", "b.start", "a.start", "b.frame", "a.frame",
                            "b.late", "b.step 0.02 0.02", "b.frame", "a.frame", "b.late"));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreListed) {
    EXPECT_EQ(ComponentClass::Of<Transform>().hooks, 0);
    EXPECT_TRUE(ComponentClass::Of<Tracer>().Has(Hook::Frame));
    EXPECT_FALSE(ComponentClass::Of<Tracer>().Has(Hook::Step));
}

// Steps follow scaled time: one second at a scale of 0.1 is 0.1 s, or 5 steps of 0.02 s, and at 0
// there are none, while the unscaled clock runs on.
TEST_F(LifecycleTest, TimeScaleSetsThePaceOfSteps) {
    RunSeconds(1);
    EXPECT_EQ(Time::stepCount(), 50);
    Time::SetScale(0.1f);
    RunSeconds(1);
    EXPECT_EQ(Time::stepCount(), 55);
    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_EQ(Time::stepCount(), 55);
    EXPECT_EQ(Time::delta(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledNow(), 3);
}

TEST_F(LifecycleTest, AnObjectMayHideItselfWhileItIsCreatedOrStarted) {
    const auto hide = [](Component& tracer) { tracer.object().SetActive(false); };
    reactions = {{"a.create", hide}, {"b.start", hide}};
    const Ref<Tracer> a = Make<Tracer>("a");
    const Ref<Tracer> b = Make<Tracer>("b");
    RunFrames(1);
    // Hidden while it is created, "a" is never enabled, so its start is still owed when it is
    // shown later. Hidden in its start, "b" is disabled before its first frame hook and does not
    // start again.
    EXPECT_THAT(TakeCalls(), ElementsAre("a.create", "b.create", "b.enable", "b.start", "b.disable"));

    a->object().SetActive(true);
    b->object().SetActive(true);
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("a.enable", "b.enable", "a.start", "b.frame", "a.frame"));
}

TEST_F(LifecycleTest, AComponentDisabledAtCreationStartsWhenFirstEnabled) {
    reactions["a.create"] = [](Component& tracer) { tracer.SetEnabled(false); };
    const Ref<Tracer> tracer = Make<Tracer>("a");
    RunFrames(2);
    tracer->SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("a.create", "a.enable", "a.start", "a.frame"));
}

TEST_F(LifecycleTest, TheListOfHooksMayChangeWhileItIsWalked) {
    Make<Tracer>("a");
    const Ref<Tracer> b = Make<Tracer>("b");
    RunFrames(1);
    TakeCalls();
    // Although "a" leaves and rejoins during the walk, it must not run twice in that frame, and
    // "b", destroyed before its turn, must not run at all.
    reactions["a.frame"] = [&](Component& tracer) {
        tracer.object().SetActive(false);
        tracer.object().SetActive(true);
        DestroyNow(b->object());
    };
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("a.frame", "a.disable", "a.enable", "b.disable", "b.destroy", "a.frame"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameOrItsDelay) {
    const Ref<Tracer> parent = Make<Tracer>("parent");
    const Ref<Tracer> child = Make<Tracer>("child", parent->transform());
    const Ref<Tracer> delayed = Make<Tracer>("delayed");
    reactions["parent.destroy"] = [&](Component&) { EXPECT_TRUE(child); };
    Destroy(parent->object());
    // Given a component, Destroy removes that alone, so its object outlives it. After 29 frames,
    // about 0.48 s, it is still there; after 31 it is gone.
    Destroy(delayed, 0.5f);
    EXPECT_TRUE(parent);

    RunFrames(29);
    EXPECT_FALSE(parent || child);
    EXPECT_THAT(calls, testing::Not(testing::Contains("parent.start")));
    const Ref<SceneObject> holder = delayed->object();
    RunFrames(2);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(holder);
}

TEST_F(LifecycleTest, ADestroyHookMayDestroyAnAncestor) {
    const Ref<Tracer> parent = Make<Tracer>("parent");
    const Ref<Tracer> child = Make<Tracer>("child", parent->transform());
    // The parent's destruction comes back to the child that is already being destroyed, whose hook
    // must still run only once.
    reactions["child.destroy"] = [&](Component&) { DestroyNow(parent->object()); };
    DestroyNow(child->object());
    RunFrames(1);
    EXPECT_EQ(std::ranges::count(calls, "child.destroy"), 1);
    EXPECT_THAT(Scenes::FindAll<Tracer>(true), IsEmpty());
}

TEST_F(LifecycleTest, ADeadReferenceLogsOneErrorAndTheGameGoesOn) {
    const Ref<SceneObject> gone = SceneObject::Create("gone");
    DestroyNow(gone);
    Make<Tracer>("a", SceneObject::Create("Arena")->transform());
    Make<Tracer>("b");
    // Using the dead reference cuts this hook short, but "b" still gets both its frames. The
    // reaction is spent by then, so the second frame adds no error.
    reactions["a.frame"] = [&](Component&) { gone->SetActive(true); };
    RunFrames(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Arena/a (Tracer) OnFrame")));
    EXPECT_EQ(std::ranges::count(calls, "b.frame"), 2);
}

}  // namespace
}  // namespace zentrox
