#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// A bare claw, and a rival that faces it with a sword.
class Parrying : public GadgetTest {
protected:
    static constexpr int kHand = 0;

    void SetUp() override {
        GadgetTest::SetUp();
        parrier = Enter(eCreatureType::Zwi);
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 16}, 180, eTEAM_ID::P1);
        sword = Give(rival, eGadgetType::Sword, kHand);
        claw = parrier.arms->GetAttackSensorScissor(kHand);
        Play(2);
    }

    /// Moves the rival so that the blade lies `within` the tips of the jaws.
    void OfferBlade(float within = 0.2f) {
        const auto parts = claw->GetComponentsInChildren<Transform>();
        const Transform& tip = **std::ranges::find(parts, "JawTip", [](auto part) { return part->name(); });
        const Vector3 gap = tip.position() - tip.forward() * within - sword->centerPosition();
        rival.body->WarpPosition(rival.position() + gap);
    }

    /// Whether the claw feels the blade within a few steps.
    bool FeelsBlade() {
        return PlayUntil([&] { return claw->castHit == AttackSensorScissor::eScissorHit::Gadget; }, 0.1f);
    }

    void SnapOnBlade() {
        OfferBlade();
        parrier.input->arms[kHand].bites = true;
        ASSERT_TRUE(FeelsBlade());
        Play(0.1f);
    }

    /// Whether the parrier's arm and the blade collide.
    bool BladeMeetsArm() const {
        for (const Ref<Collider>& own : parrier.arms->GetArmPhysics(kHand)->colliders()) {
            for (const Ref<Collider>& blade : sword->GetComponentsInChildren<Collider>()) {
                if (own->Ignores(*blade)) {
                    return false;
                }
            }
        }
        return true;
    }

    Fighter parrier;
    Fighter rival;
    Ref<Gadget> sword;
    Ref<AttackSensorScissor> claw;
};

TEST_F(Parrying, ASnapWrenchesAWeaponFromATiredArmAndKeepsItForTheClaw) {
    rival.arms->SetArmStamina(kHand, sword->parryRatio() / 2);
    SnapOnBlade();
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Catched);
    EXPECT_FALSE(rival.arms->GetGadget(kHand));
    EXPECT_FALSE(BladeMeetsArm()) << "the jaws that hold it close on it without striking it";

    parrier.input->walk = Vector3::back;
    Play(1);
    EXPECT_LT(Distance(sword->centerPosition(), claw->scissorPosition()), 2.5f);

    parrier.input->walk = {};
    parrier.input->arms[kHand].bites = false;
    ASSERT_TRUE(PlayUntil([&] { return !claw->isCatchingGadgets(); }, 0.2f));
    EXPECT_TRUE(BladeMeetsArm()) << "let go, it meets the arm again";
    EXPECT_FALSE(sword->CanEquip(rival.arms->GetAttackSensorScissor(kHand)));
    parrier.input->arms[kHand].takes = true;
    EXPECT_TRUE(PlayUntil([&] { return parrier.arms->GetGadget(kHand) == sword; }, 1));
}

TEST_F(Parrying, ABladeSnappedJustBeyondTheJawsIsDrawnInWithoutTearingTheClaw) {
    rival.arms->SetArmStamina(kHand, sword->parryRatio() / 2);
    OfferBlade(-0.1f);
    parrier.input->arms[kHand].bites = true;
    ASSERT_TRUE(FeelsBlade());
    const float worst = WorstJointGapWithin(0.5f);
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Catched);
    EXPECT_LT(worst, 0.05f);
}

TEST_F(Parrying, AClawThatOpensAtOnceHoldsTheWeaponNoLonger) {
    // The hold is taken late in a frame, and let go as the next step begins while the parrier is carried off: held
    // through that step, the weapon would be torn after a claw that is already open.
    rival.arms->SetArmStamina(kHand, sword->parryRatio() / 2);
    OfferBlade();
    parrier.input->arms[kHand].bites = true;
    ASSERT_TRUE(PlayUntil([&] { return claw->isCatchingGadgets(); }, 0.1f));
    parrier.input->arms[kHand].bites = false;
    parrier.body->WarpPosition(parrier.position() + Vector3::left * 4);
    RunSteps(1);

    ASSERT_FALSE(claw->isCatchingGadgets());
    EXPECT_LT(Physics::stats().worstJointGap, 0.1f) << "let go, nothing holds it to the claw";
}

TEST_F(Parrying, AFreshArmKeepsItsWeaponAndPaysOnceForEachSnap) {
    SnapOnBlade();
    EXPECT_EQ(rival.arms->GetGadget(kHand), sword);
    EXPECT_NEAR(rival.arms->GetArmStamina(kHand), 1 - sword->parryRatio(), 0.1f);

    parrier.input->arms[kHand].bites = false;
    RunSteps(3);
    SnapOnBlade();
    EXPECT_EQ(sword->state(), Gadget::eSTATE::Catched);
}

TEST_F(Parrying, AClawThatClosedEarlierTakesNothing) {
    parrier.input->arms[kHand].bites = true;
    Play(0.2f);
    rival.arms->SetArmStamina(kHand, sword->parryRatio() / 2);
    SnapOnBlade();
    EXPECT_EQ(rival.arms->GetGadget(kHand), sword);
}

}  // namespace
}  // namespace zentrox
