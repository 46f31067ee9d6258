/*
 * The tests place a crate, a frozen prop, a street lamp or another part of a stage, play the world
 * forward and check what is left of it. A Ref turns false once its object is destroyed, so a Ref
 * taken before the break serves as the sign that the whole prop is gone. For that reason
 * references are fetched first, the blow or touch follows, and pieces are looked up afterwards
 * under a root that outlives the break. Most waits carry a time limit, so that a reaction that
 * never comes fails the test instead of hanging it.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "framework/physics/layer_util.h"
#include "gadgets/breakables/breakable.h"
#include "gadgets/kinds/gadget_twohand_light_pole.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Props : public GadgetTest {
protected:
    // Hands back the root and not its Breakable, because the shards are later found under the root
    // when the whole crate is already gone.
    static Ref<SceneObject> PlaceCrate(Vector3 position) {
        return Instantiate(LoadTemplate("props/crate/prop"), position, Quaternion::identity);
    }
};

TEST_F(Props, ACrateThatACreatureWalksIntoBreaksIntoDebris) {
    const Ref<SceneObject> crate = PlaceCrate({0, 0, 7});
    const Ref<Breakable> whole = crate->GetComponentInChildren<Breakable>();
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    ASSERT_TRUE(whole);

    fighter.input->walk = Vector3::forward;
    // The wait ends as soon as the crate breaks, while the shards still fly; a fixed time would
    // let them come to rest before their speed is read.
    ASSERT_TRUE(PlayUntil([&] { return !whole; }, 8));
    const std::vector<Ref<RigidBody>> shards = crate->GetComponentsInChildren<RigidBody>();
    // Has to be an assertion that stops the test, since front() on an empty vector is undefined.
    ASSERT_GT(shards.size(), 3U);
    EXPECT_GT(shards.front()->velocity().magnitude(), 1);
}

TEST_F(Props, ABlastBreaksACrateAndShovesAnEnemyAway) {
    const Ref<Breakable> whole = PlaceCrate({-3, 0, 0})->GetComponentInChildren<Breakable>();
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {3, 0, 0}, -90, eTEAM_ID::P1);

    // The blast goes off at x = 0, with the crate 3 units to one side and the enemy 3 units to the
    // other, so one explosion has to reach both.
    Instantiate(LoadTemplate("effects/explosion"), {0, 1.8f, 0}, Quaternion::identity)->SetLayer(Layer::kP0Explosion);
    Play(1.5f);
    EXPECT_FALSE(whole);
    // The enemy began at x = 3, so it must have been pushed at least 1.5 units straight away from
    // the blast.
    EXPECT_GT(enemy.position().x, 4.5f);
    EXPECT_LT(enemy.body->damageCount(), 8);
}

TEST_F(Props, ShardsThrownOffTheArenaAreGoneOnceBelowItAndThoseOnItStay) {
    constexpr float kTop = 10;  ///< of a pillar whose edge the crate stands by
    // The block is 2 high around y = 9, which puts its top at 10, and its edge at x = 3 lies 1.5
    // units from the crate's middle.
    AddScenery("Ground", {0, kTop - 1, 0}, {6, 2, 6});
    // Stands 5 units below the pillar's top, so a shard that goes over the edge passes this height
    // and one left on top does not.
    Spawn(R"({"position": [0, 5, 0], "components": {"DeadAltitude": {}}})");
    const Ref<SceneObject> crate = PlaceCrate({1.5f, kTop, 0});
    const Ref<Breakable> whole = crate->GetComponentInChildren<Breakable>();
    whole->Break(false, false);
    Play(0.1f);
    // Collected while all eight still exist. The vector keeps its eight entries later on, and
    // those whose shard was destroyed turn false, which is what the count below relies on.
    const std::vector<Ref<RigidBody>> shards = crate->GetComponentsInChildren<RigidBody>();
    ASSERT_EQ(shards.size(), 8U);

    Play(4);
    const auto kept =
        std::ranges::count_if(shards, [](const Ref<RigidBody>& shard) { return static_cast<bool>(shard); });
    EXPECT_GT(kept, 0) << "some lie on the pillar";
    EXPECT_LT(kept, 8) << "some were thrown off it";
    for (const Ref<RigidBody>& shard : shards) {
        if (shard) {
            EXPECT_GT(shard->position().y, kTop - 0.5f) << shard->object().name();
        }
    }
}

TEST_F(Props, AFrozenPropFallsWhenTouchedAndFreezesAgainAtRest) {
    const Ref<RigidBody> prop =
        Spawn(R"({"position": [0, 3, 0], "components": {"BoxCollider": {}, "KinematicTillCollide": {}}})")
            ->GetComponent<RigidBody>();
    Play(1);
    // Exact equality holds because a kinematic body is not moved by gravity; a free one would have
    // fallen several units in this second.
    EXPECT_EQ(prop->position().y, 3);

    const auto ball = Spawn(R"({"position": [0, 5, 0], "components": {"RigidBody": {}, "SphereCollider": {}}})");
    ASSERT_TRUE(PlayUntil([&] { return !prop->isKinematic(); }, 1));
    // Taken away so that the ball neither rests on the prop nor keeps knocking it, either of which
    // could disturb its coming to rest.
    Destroy(ball);
    EXPECT_TRUE(PlayUntil([&] { return prop->isKinematic(); }, 4));
    // A box one unit high that lies flat on a floor at zero has its centre at 0.5.
    EXPECT_NEAR(prop->position().y, 0.5f, 0.05f);
}

TEST_F(Props, AStreetLampBurnsWhileItStandsGoesDarkKnockedLooseAndBurstsWhenWornOut) {
    const Ref<GadgetTwohandLightPole> lamp =
        Instantiate(LoadTemplate("testing/light_pole"), {0, 2, 6}, Quaternion::identity)
            ->transform()
            .Find("Gadget")
            ->object()
            .GetComponent<GadgetTwohandLightPole>();
    ASSERT_TRUE(lamp);
    const Ref<MeshRenderer> globes = lamp->transform().Find("Swing/Model/Lamp")->object().GetComponent<MeshRenderer>();
    // Asks the renderer for its material on each call, so it notices a swapped material as well as
    // a changed value.
    const auto glow = [&] { return globes->sharedMaterial()->GetVector("_Glow").x; };
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    Play(1);
    EXPECT_FALSE(lamp->isLightOff());
    EXPECT_GT(glow(), 0);
    EXPECT_NEAR(lamp->position().y, 2, 0.01f) << "it stands fast until touched";
    EXPECT_EQ(BattleGadgetManager::Instance()->GetNearestStage(lamp->position(), Vector3::forward, 5), lamp);

    fighter.input->walk = Vector3::forward;
    ASSERT_TRUE(PlayUntil([&] { return lamp->isLightOff(); }, 6));
    EXPECT_EQ(glow(), 0);
    // The walk has to end here, or the fighter would go on pushing forward while the lamp is put
    // in its hand.
    fighter.input->walk = {};

    fighter.arms->Equip(lamp, 0, false);
    Play(1);
    EXPECT_FALSE(lamp->isLightOff()) << "held, it has no loose body";
    EXPECT_GT(glow(), 0);

    const float tough = lamp->energy();
    lamp->AddVelocityDamage(10);
    EXPECT_LT(lamp->energy(), tough);
    EXPECT_FALSE(lamp->isBroken());
    // At most 200 blows are struck, so a lamp that never wears out fails the check below rather
    // than looping for ever. No time passes between blows, which is why the lamp can still be
    // asked whether it is broken.
    for (int step = 0; step < 200 && !lamp->isBroken(); ++step) {
        lamp->AddVelocityDamage(1000);
    }
    EXPECT_TRUE(lamp->isBroken());
    EXPECT_TRUE(PlayUntil([&] { return !lamp; }, 1));
}

TEST_F(Props, AStruckStagePartReactsOnceHoweverOftenItIsHit) {
    const Ref<SceneObject> wall = Spawn(R"({
        "components": {"HitReplace": {"_prefab": "Rubble", "_target": "Statue"},
                       "HitObjectSwitch": {"_beforeObjects": ["Lit"], "_afterObjects": ["Dark"]}},
        "children": {"Statue": {}, "Rubble": {"tag": "Rubble"}, "Lit": {}, "Dark": {"active": false}}})");
    // Both hits land before a frame runs, so the reactions themselves must remember that they have
    // already happened.
    for (int hit = 0; hit < 2; ++hit) {
        for (const Ref<IBrokenEffect>& reaction : wall->GetComponents<IBrokenEffect>()) {
            reaction->Effect({});
        }
    }
    RunFrames(1);

    EXPECT_FALSE(wall->transform().Find("Statue"));
    // The child named as the prefab carries the tag too, so one reaction gives 1 + 1 = 2 and a
    // repeated one would give 3.
    EXPECT_EQ(Scenes::FindAllByTag("Rubble").size(), 2U);
    EXPECT_FALSE(wall->transform().Find("Lit")->object().activeSelf());
    EXPECT_TRUE(wall->transform().Find("Dark")->object().activeSelf());
}

TEST_F(Props, AnExplosionsShellSwellsFadesAndStartsAfreshWhenUsedAgain) {
    const Ref<SceneObject> shell = Spawn(R"({"active": false, "components": {"MeshRenderer": {},
        "ScaleExpl": {"_renderer": ".", "_disableMode": "DEACTIVATE"}}})");
    Material& material = *shell->GetComponent<MeshRenderer>()->material();
    // Set once, ahead of both uses. The second round can find 2 again only if the shell puts back
    // the strength that it faded in the first.
    material.SetFloat("_StrengthX", 2);
    for (int use = 0; use < 2; ++use) {
        shell->SetActive(true);
        // Each use is sampled at 0.24, 0.74 and 1.04 seconds: full size and full strength, then
        // full size at half strength, then switched off.
        Play(0.24f);
        EXPECT_NEAR(shell->transform().localScale().x, 10, 1);
        EXPECT_EQ(material.GetFloat("_StrengthX"), 2);
        Play(0.5f);
        EXPECT_NEAR(shell->transform().localScale().x, 10, 1);
        EXPECT_NEAR(material.GetFloat("_StrengthX"), 1, 0.1f);
        Play(0.3f);
        EXPECT_FALSE(shell->activeSelf());
    }
}

TEST_F(Props, AFollowingShapeStaysUprightAndGoesWithItsCreature) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi, {}, 90);
    const auto shape = Spawn(R"({"components": {"ExtrudeCapsule": {}}})", fighter.body->transform());
    TurnOver(fighter);
    // The shape is a child of a body that has just been turned over and would tip with it if it
    // did not right itself.
    EXPECT_THAT(shape->transform().up(), IsNear(Vector3::up));
    EXPECT_THAT(shape->transform().position(), IsNear(fighter.position(), 0.5f));

    Destroy(fighter.body->object());
    Play(0.1f);
    EXPECT_FALSE(shape);
}

}  // namespace
}  // namespace zentrox
