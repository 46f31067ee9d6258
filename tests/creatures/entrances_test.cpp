#include "battle/effects/particle_controller.h"
#include "creatures/entrances/creature_starter.h"
#include "creatures/entrances/dragon.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "gadgets/disposed_gadget.h"
#include "gadgets/gadget.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

class EntranceTest : public CreatureTest {
protected:
    /// The inactive template named "Entrance", among the children of a stage object.
    Ref<CreatureStarter> Stage(const std::string& children) {
        const Ref<SceneObject> stage = Spawn(R"({"children": )" + children + "}");
        return stage->transform().Find("Entrance")->GetComponent<CreatureStarter>();
    }

    Fighter EnterBy(Ref<CreatureStarter> entrance, Vector3 position = {}) {
        entrance->SpawnPositionMod(position);
        const Fighter fighter = Enter(eCreatureType::Zwi, position);
        RunFrames(3);
        Instantiate(entrance, fighter.body->lookTarget())->object().SetActive(true);
        RunFrames(1);
        return fighter;
    }

    static bool IsHeld(const Fighter& fighter) {
        return fighter.body->mainRigidbody()->frozenAxes() == FrozenAxes::RotationX;
    }
};

TEST_F(EntranceTest, TheGlowFadesInASecondAndTheStagesGadgetIsTakenUp) {
    const Fighter fighter = EnterBy(Stage(R"({
        "Rack": {"position": [9, 1, 0], "components": {"DisposedGadget": {"_gadget": "Sword"}}},
        "Entrance": {"active": false,
                     "components": {"CreatureStarterEquip": {"_disposedGadget": "Rack", "_right": 1}}}})"));
    const AssetRef<Material> shell = fighter.body->GetComponent<Renderer>()->sharedMaterial();

    Play(0.5f);
    EXPECT_TRUE(IsHeld(fighter));
    EXPECT_NEAR(shell->GetColor("_EmissionColor").r, 1.4f, 0.15f);

    Play(0.6f);
    EXPECT_FALSE(IsHeld(fighter));
    EXPECT_EQ(shell->GetColor("_EmissionColor").r, 0);
    EXPECT_TRUE(PlayUntil([&] { return static_cast<bool>(fighter.arms->GetGadget(1)); }, 2));
}

TEST_F(EntranceTest, ABuriedCreatureRisesToTheHeightOfTheEffect) {
    const Ref<CreatureStarter> entrance = Stage(R"({
        "Dust": {"active": false, "position": [0, 3, 0],
                 "components": {"ParticleEmitter": {"loop": true}, "ParticleController": {}}},
        "Entrance": {"active": false, "components": {"CreatureStarterUnderGround": {"_effects": "Dust"}}}})");
    EXPECT_FALSE(entrance->needCast());
    const Fighter fighter = EnterBy(entrance, {7, 0, 0});
    const float depth = 3 - fighter.position().y;

    Play(depth / 5 - 0.2f);
    EXPECT_TRUE(IsHeld(fighter));
    Play(0.4f);
    EXPECT_FALSE(IsHeld(fighter));

    Play(2);
    EXPECT_GT(fighter.position().y, 0);
    EXPECT_NEAR(fighter.position().x, 7, 1);
}

TEST_F(EntranceTest, TheDragonsRiderStartsAtItsJoint) {
    const Fighter fighter = EnterBy(Stage(R"({
        "Dragon": {"components": {"Dragon": {"_joint": "Saddle"}},
                   "children": {"Saddle": {"position": [20, 30, 0],
                                           "components": {"RigidBody": {"kinematic": true}, "SixAxisJoint": {}}}}},
        "Entrance": {"active": false, "components": {"CreatureStarterDragon": {"_dragon": "Dragon"}}}})"));
    EXPECT_THAT(fighter.position(), IsNear(Vector3(20, 30, 0), 4));
    EXPECT_EQ(Scenes::Find<Dragon>()->master(), fighter.body);
}

}  // namespace
}  // namespace zentrox
