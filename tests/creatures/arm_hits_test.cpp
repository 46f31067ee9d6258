/*
 * Feeds made-up contacts to an arm's OnCollision and checks the answer, the effects shown, the
 * damage dealt and the stamina spent. The two creatures stand too far apart to touch, so Strike is
 * the source of the blows and the arm states can be set by hand beforehand. Strike builds the
 * contact from the attacker's right claw, and ShownBy wraps it to collect the effects that appear
 * meanwhile.
 */
#include "battle/effects/particle_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "framework/physics/tag_util.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using ChainState = PhysicsRotationSyncerArm::eState;
using testing::ElementsAre;

/// Two creatures out of reach of each other, with the battle's effects, whose contacts a test makes up.
class ArmHits : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        // Just the effects object is taken from the battle's scene file, because the clashes below
        // need it to show anything.
        ObjectBuilder::Spawn(
            Assets::ReadJson(Assets::PathOf("battle/battle_common", ".scene.json"))["objects"]["Effects"]);
        attacker = EnterSettled(eCreatureType::Zwi);
        // The defender faces the attacker from 16 units away and belongs to another team, so its
        // arms count as an enemy's.
        defender = EnterSettled(eCreatureType::Zwi, {0, 0, 16}, 180, eTEAM_ID::P1);
    }

    /// The right claw of the attacker meets `struck` in a punch, and answers whether that dealt damage.
    bool Strike(Ref<Collider> struck) {
        const Ref<PhysicsRotationSyncerArm> claw = attacker.arms->GetArmPhysics(kRight);
        const Ref<Collider> own = claw->lastBody()->object().GetComponentInChildren<Collider>();
        Collision collision{.ownCollider = own,
                            .otherCollider = struck,
                            .ownBody = claw->lastBody(),
                            .otherBody = struck->body(),
                            .otherObject = struck->body()->object(),
                            .relativeVelocity = Vector3::back * 5,
                            .pointCount = 1};
        // The one contact point lies at the centre of the struck collider's bounds, and it has to
        // agree with the pointCount of 1 above.
        collision.points[0] = {.point = struck->bounds().center(), .normal = Vector3::back};
        return claw->OnCollision(collision, false, nullptr);
    }

    /// The names of the effects that `act` brings on show.
    static std::vector<std::string> ShownBy(const std::function<void()>& act) {
        // Effects are told apart by identity: whatever exists after the act but not before it is
        // new. One that was already in the scene is left out even if the act plays it again.
        const std::vector<Ref<ParticleController>> before = Scenes::FindAll<ParticleController>();
        act();
        std::vector<std::string> names;
        for (const Ref<ParticleController>& effect : Scenes::FindAll<ParticleController>()) {
            if (std::ranges::find(before, effect) == before.end()) {
                names.emplace_back(effect->object().name());
            }
        }
        return names;
    }

    Fighter attacker;
    Fighter defender;
};

TEST_F(ArmHits, APunchThatMeetsAnEnemysArmClashesAndMetalRingsAsMetalWhateverThatArmDoes) {
    struct Case {
        std::string_view name;
        bool onWeapon;
        ChainState enemyArm;
        std::string_view effect;
    };
    const Ref<Gadget> katana = Give(defender, eGadgetType::Katana, kLeft);
    Play(1);
    Ref<Collider> blade;
    for (const Ref<Collider>& part : katana->GetComponentsInChildren<Collider>()) {
        // A gadget has several colliders, and only a hard one counts as the blade. If more than
        // one is hard, the last found is used.
        blade = TagUtil::IsHardGadget(*part) ? part : blade;
    }
    ASSERT_TRUE(blade);
    const Ref<Collider> claw =
        defender.arms->GetArmPhysics(kLeft)->lastBody()->object().GetComponentInChildren<Collider>();

    for (const Case& row : {Case{"a blade at rest", true, ChainState::Default, "guard_metal"},
                            Case{"a blade in a punch", true, ChainState::Punching, "guard_metal"},
                            Case{"a claw in a punch", false, ChainState::Punching, "shockwave"}}) {
        SCOPED_TRACE(row.name);
        // Both arms are put into their states directly, so the row does not depend on the timing
        // of a real punch.
        defender.arms->GetArmPhysics(kLeft)->SetState(row.enemyArm);
        attacker.arms->GetArmPhysics(kRight)->SetState(ChainState::Punching);
        // It starts as true so that the check below fails if the strike never writes its answer.
        bool isHurt = true;
        EXPECT_THAT(ShownBy([&] { isHurt = Strike(row.onWeapon ? blade : claw); }), ElementsAre(row.effect));
        EXPECT_FALSE(isHurt);
        // The arm leaves its punch and a step passes, so the next row begins a punch of its own.
        attacker.arms->GetArmPhysics(kRight)->SetState(ChainState::Default);
        RunSteps(1);
    }
}

TEST_F(ArmHits, AGuardBlocksAPunchOnlyOnceItHasBeenHeldForHalfASecond) {
    const Ref<PhysicsRotationSyncerArm> punching = attacker.arms->GetArmPhysics(kRight);
    const Ref<PhysicsRotationSyncerArm> guarding = defender.arms->GetArmPhysics(kLeft);
    const Ref<Collider> claw = guarding->lastBody()->object().GetComponentInChildren<Collider>();
    std::vector<float> blows;
    defender.body->onDamage.Subscribe(
        [&](float damage, float, Ref<Transform>, const Collision*) { blows.push_back(damage); });
    // Going through Default makes a second call a fresh punch, whatever the last one left behind.
    // Stamina is refilled to 1 because the last check subtracts the cost of a block from exactly
    // that.
    const auto punch = [&] {
        punching->SetStamina(1);
        punching->SetState(ChainState::Default);
        punching->SetState(ChainState::Punching);
        punching->PunchingAttack = true;
        punching->actionMultiply = 1;
        return Strike(claw);
    };

    defender.input->arms[kLeft].guards = true;
    // After 0.3 seconds the controller already reports a guard, yet the arm does not block. The
    // second wait brings it to 0.6 seconds, past the half second it needs.
    Play(0.3f);
    ASSERT_TRUE(defender.arms->IsGuarding(kLeft));
    EXPECT_TRUE(punch()) << "a guard still being raised is struck as a bare arm";
    // A blow to a bare arm does half the damage of a punch.
    EXPECT_THAT(blows, ElementsAre(testing::FloatEq(BattleParam::punchDamage / 2)));
    EXPECT_FALSE(punching->Guarded);

    Play(0.3f);
    ASSERT_TRUE(guarding->isGuarding());
    EXPECT_FALSE(punch());
    // The count is still the one from the first punch, so the blocked one raised no damage event
    // at all.
    EXPECT_EQ(blows.size(), 1u);
    EXPECT_TRUE(punching->Guarded);
    // A block also ends the attacker's punch.
    EXPECT_EQ(punching->State(), ChainState::Default);
    const float endurance = attacker.body->paramH()->endurance();
    // The cost of being blocked shrinks with the root of the attacker's endurance: at an endurance
    // of 4 it would be half of GuardStaminaDamage.
    EXPECT_FLOAT_EQ(punching->stamina(), 1 - BattleParam::GuardStaminaDamage / std::sqrt(endurance));
}

}  // namespace
}  // namespace zentrox
