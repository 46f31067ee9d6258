/*
 * Checks that a flame under a thruster component stays off while its holder only walks, lights
 * during a dash once the nozzle has swung round against the walk, and goes out again within two
 * seconds of the dash ending.
 */
#include "gadgets/effects/thruster.h"

#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

using ThrusterTest = CreatureTest;

TEST_F(ThrusterTest, FiresAgainstTheWayOfADashAndOnlyThen) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<SceneObject> nozzle = Spawn(R"({
        "components": {"Thruster": {"_aimDirection": [0, 0, 1], "_angleOfFree": 180, "_objects": ["Flame"]}},
        "children": {"Flame": {"active": false}}})",
                                          fighter.body->transform());
    const SceneObject& flame = nozzle->transform().Find("Flame")->object();
    fighter.input->walk = Vector3::right;
    Play(0.5f);
    EXPECT_FALSE(flame.activeSelf());

    fighter.input->dashes = true;
    // The walk is toward +x, so a forward x below -0.8 means the nozzle points within about 37
    // degrees of -x.
    EXPECT_TRUE(PlayUntil([&] { return nozzle->transform().forward().x < -0.8f; }, 1));
    EXPECT_TRUE(flame.activeSelf());

    fighter.input->dashes = false;
    EXPECT_TRUE(PlayUntil([&] { return !flame.activeSelf(); }, 2));
}

}  // namespace
}  // namespace zentrox
