/*
 * Spawns colliders with an AttackColiExplode and checks how long they stay on and how they grow. A
 * sphere swells to its authored radius over its time, while a box keeps its size. The objects
 * start inactive, so a test can set the time scale before the blast begins.
 */
#include "creatures/attacks/attack_coli_explode.h"
#include "engine/core/time.h"
#include "engine/physics/shape_colliders.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

class Blast : public EngineTest {
protected:
    // The time scale outlives a test, so it is put back even when a check has failed.
    void TearDown() override { Time::SetScale(1); }

    /// Held back until the test enables it.
    Ref<SceneObject> Make(const char* shape, float coliTime) {
        const std::string json = std::string(R"({"active": false, "components": {)") + shape +
                                 R"(, "AttackColiExplode": {"_coliTime": )" + std::to_string(coliTime) + "}}}";
        return Spawn(json);
    }
};

TEST_F(Blast, ASphereGrowsOnRealTimeEvenInSlowMotionAndThenSwitchesOff) {
    const Ref<SceneObject> blast = Make(R"("SphereCollider": {"radius": 4})", 0.5f);
    const Ref<SphereCollider> sphere = blast->GetComponent<SphereCollider>();
    Time::SetScale(0.25f);
    blast->SetActive(true);
    EXPECT_TRUE(sphere->enabled());
    EXPECT_NEAR(sphere->radius(), 0, 0.2f);

    // Half of the 0.5 seconds gives half of the radius, 4 * 0.25 / 0.5 = 2. Counted in game time
    // at a quarter speed it would be only 0.5.
    RunSeconds(0.25f);
    EXPECT_NEAR(sphere->radius(), 2, 0.2f);
    EXPECT_TRUE(sphere->enabled());
    RunSeconds(0.3f);
    EXPECT_FALSE(sphere->enabled());

    blast->SetActive(false);
    blast->SetActive(true);
    EXPECT_TRUE(sphere->enabled()) << "each enabling is a blast of its own";
}

TEST_F(Blast, ABoxKeepsItsSizeForItsTimeOfGameTimeAndNoTimeKeepsItOn) {
    const Ref<SceneObject> box = Make(R"("BoxCollider": {"size": [2, 2, 2]})", 0.5f);
    const Ref<BoxCollider> collider = box->GetComponent<BoxCollider>();
    box->SetActive(true);
    EXPECT_TRUE(collider->enabled());
    RunSeconds(0.4f);
    EXPECT_TRUE(collider->enabled());
    RunSeconds(0.2f);
    EXPECT_FALSE(collider->enabled());

    // With a time of 0 there is neither growth nor an end: the sphere has its full radius and
    // keeps it.
    const Ref<SceneObject> lasting = Make(R"("SphereCollider": {"radius": 3})", 0);
    lasting->SetActive(true);
    RunSeconds(2);
    const Ref<SphereCollider> sphere = lasting->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->enabled());
    EXPECT_EQ(sphere->radius(), 3);
}

}  // namespace
}  // namespace zentrox
