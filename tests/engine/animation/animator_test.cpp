/*
 * Plays a small set of animation states on a spawned object and checks the values they write to
 * its transform and to a component on its child. The object is built anew for each test, with the
 * animator starting in a state that has no tracks. Tests change state by call, trigger or
 * parameter, run frames, and read the result.
 */
#include "engine/animation/animator.h"

#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

// A target for animated fields: listing them by name lets tracks reach them, and the counter tells
// how often they were written.
class Lamp : public Component {
public:
    float glow = 5;
    std::string label = "off";
    int changeCount = 0;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("glow", glow);
        fields.Add("label", label);
    }

    void OnFieldsChanged() override { ++changeCount; }
};

REGISTER_COMPONENT(Lamp);

class AnimatorTest : public EngineTest {
protected:
    // Must stay the first member, as the two below are initialised from it. Tracks are named as
    // child, component and field, with keys of time in seconds and value.
    Ref<SceneObject> object = Spawn(R"({
        "components": {"Animator": {"animations": {"start": "idle", "states": {
            "idle": {},
            "rise": {"tracks": {"position": [[0, 0], [1, [0, 6, 0]]], "Bulb:Lamp.glow": [[0, 0], [0.5, 1]]}},
            "flash": {"next": "idle", "trigger": "Hit", "tracks": {"Bulb:Lamp.label": [[0, "on"], [0.5, "dim"]]}},
            "spin": {"loop": true, "when": {"busy": 1}, "tracks": {"rotation": [[0, 0], [1, [0, 360, 0]]]}}}}}},
        "children": {"Bulb": {"components": {"Lamp": {}}}}})");
    Ref<Animator> animator = object->GetComponent<Animator>();
    Ref<Lamp> lamp = object->GetComponentInChildren<Lamp>();
};

TEST_F(AnimatorTest, AStateHoldsItsLastKeyWhileItsTimeRunsOn) {
    animator->Play("rise");
    RunSeconds(0.25f);
    // A quarter of the way along the one-second track: 6 * 0.25 = 1.5. The glow track lasts 0.5 s,
    // so it is halfway from 0 to 1.
    EXPECT_THAT(object->transform().position(), IsNear({0, 1.5f, 0}));
    EXPECT_NEAR(lamp->glow, 0.5f, 1e-3);

    RunSeconds(1);
    const int changeCount = lamp->changeCount;
    // Playing the state that already runs does not restart it: 0.25 + 1 + 0.75 seconds make a
    // normalized time of 2. The held values are not written again either.
    animator->Play("rise");
    RunSeconds(0.75f);
    EXPECT_NEAR(animator->normalizedTime(), 2, 1e-3);
    EXPECT_THAT(object->transform().position(), IsNear({0, 6, 0}));
    EXPECT_EQ(lamp->changeCount, changeCount);
}

TEST_F(AnimatorTest, ACrossFadeCarriesPropertiesBackToRest) {
    // Starts at normalized time 1, the end of the state, where glow is 1. Halfway through the fade
    // to its rest value of 5 it is (1 + 5) / 2 = 3.
    animator->Play("rise", 1);
    RunFrames(1);
    animator->CrossFade("idle", 0.5f);
    RunSeconds(0.25f);
    EXPECT_NEAR(lamp->glow, 3, 1e-3);
    RunSeconds(0.3f);
    EXPECT_EQ(lamp->glow, 5);
}

TEST_F(AnimatorTest, TriggersParametersAndExitsChangeState) {
    animator->SetTrigger("Hit");
    RunSeconds(0.4f);
    EXPECT_EQ(lamp->label, "on");
    RunSeconds(0.2f);
    EXPECT_EQ(animator->stateName(), "idle");
    EXPECT_EQ(lamp->label, "off");

    animator->SetBool("busy", true);
    RunSeconds(1.25f);
    // One full turn and a quarter of the next: 360 * 0.25 = 90 degrees about y, which brings
    // forward round to the right.
    EXPECT_THAT(object->transform().forward(), IsNear(Vector3::right));

    object->SetActive(false);
    object->SetActive(true);
    // No frame has run since, so switching the object on again puts it back to its start state by
    // itself.
    EXPECT_EQ(animator->stateName(), "idle");
}

TEST_F(AnimatorTest, OnlyARealTimeAnimatorRunsWhileTheGameIsPaused) {
    const Ref<Animator> menu = Instantiate(animator);
    menu->fieldList().Read(Json::Parse(R"({"realTime": true, "speed": 2})"), {});
    Time::SetScale(0);
    animator->Play("rise");
    menu->Play("rise");
    RunSeconds(0.25f);
    EXPECT_EQ(animator->normalizedTime(), 0);
    // At double speed, 0.25 s of real time covers half of the one-second state.
    EXPECT_NEAR(menu->normalizedTime(), 0.5f, 1e-3);
}

TEST_F(AnimatorTest, ATrackThatNamesNothingIsReportedOnce) {
    Spawn(
        R"({"name": "Sign", "components": {"Animator": {"animations": {"states": {"a": {"tracks": {"Lamp.glow": 1}}}}}}})");
    // Three frames with a single error expected, so the bad track must not be reported again on
    // each frame.
    RunFrames(3);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Sign (Animator) animation: a: Lamp.glow")));
}

}  // namespace
}  // namespace zentrox
