#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/joint.h"
#include "framework/math/math.h"
#include "gadgets/vehicles/gadget_jet.h"
#include "gadgets/vehicles/gadget_rider_scooter.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

float FlatSpeed(const RigidBody& body) {
    const Vector3 velocity = body.velocity();
    return Vector3{velocity.x, 0, velocity.z}.magnitude();
}

class Vehicles : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        rider = EnterSettled(eCreatureType::Zwi);
    }

    Ref<GadgetRiderScooter> Mount(int right = 0) {
        const Ref<GadgetRiderScooter> scooter = Give(rider, eGadgetType::Scooter, right).As<GadgetRiderScooter>();
        Play(0.5f);
        return scooter;
    }

    Fighter rider;
};

TEST_F(Vehicles, AScooterCarriesItsRiderInEitherHandAndLetsGoOnADrop) {
    for (const int right : {0, 1}) {
        SCOPED_TRACE(right);
        const Ref<GadgetRiderScooter> scooter = Mount(right);
        ASSERT_TRUE(scooter);
        const auto flag = right == 1 ? CreatureBody::BodyFlags::RideonR : CreatureBody::BodyFlags::RideonL;
        EXPECT_TRUE(rider.body->HasBodyFlag(flag));
        EXPECT_TRUE(rider.body->isRideon());
        Play(1);
        EXPECT_TRUE(scooter->isOnGround());
        EXPECT_TRUE(rider.body->isOnGround()) << "the rider stands where its vehicle does";
        EXPECT_GT(scooter->transform().PointToLocal(rider.position()).y, 1) << "the rider stands on the deck";

        rider.arms->Purge(right, false, true);
        Play(0.2f);
        EXPECT_FALSE(rider.body->isRideon());
        EXPECT_FALSE(scooter->rider());
        Destroy(scooter->object());
        Play(1);
    }
}

TEST_F(Vehicles, AScooterDrivesOnTheStickButNeverFasterThanItsLimit) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    const Vector3 start = rider.position();
    rider.input->walk = {0, 0, 1};
    float fastest = 0;
    for (int step = 0; step < 300; ++step) {
        RunSteps(1);
        fastest = std::max(fastest, FlatSpeed(*scooter->mainRigidbody()));
    }
    const Vector3 travelled = rider.position() - start;
    EXPECT_GT(Vector3(travelled.x, 0, travelled.z).magnitude(), 5);
    EXPECT_LE(fastest, scooter->maxSpeed + 0.01f);
    EXPECT_TRUE(rider.body->isRideon());
}

TEST_F(Vehicles, APunchOpensTheThrottleOnceAndRidingIsFreeAtFirst) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    rider.arms->SetArmStamina(0, 1);
    rider.input->walk = {0, 0, 1};
    Play(1);
    EXPECT_EQ(scooter->ridingStaminaDamage(), 0) << "no cost in the grace after mounting";

    rider.input->arms[0].punches = true;
    EXPECT_TRUE(PlayUntil([&] { return scooter->dashTime() > 0; }, 1));
    const float dash = scooter->dashTime();
    Play(0.3f);
    EXPECT_LT(scooter->dashTime(), dash) << "a punch held on does not restart it";
    rider.input->arms[0].punches = false;
    EXPECT_TRUE(PlayUntil([&] { return scooter->dashTime() == 0; }, GadgetRiderScooter::kDashSeconds));
}

TEST_F(Vehicles, ACreatureCountingDownCannotMount) {
    const Ref<Gadget> scooter = Lay(eGadgetType::Scooter, rider.position() + Vector3{0, 0, 3});
    const Ref<AttackSensorScissor> claw = rider.arms->armSettings(0).scissors;
    ASSERT_TRUE(claw);
    EXPECT_TRUE(scooter->CanEquip(claw));
    rider.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    EXPECT_FALSE(scooter->CanEquip(claw));
}

TEST_F(Vehicles, AHeldRocketBurnsOnTheTriggerDragsItsHolderAndGoesOutWhenLetGo) {
    const Ref<GadgetJet> jet = Give(rider, eGadgetType::Jet).As<GadgetJet>();
    ASSERT_TRUE(jet);
    Play(1);
    const Vector3 start = rider.position();
    rider.input->arms[0].guards = true;
    RunSteps(2);
    EXPECT_TRUE(jet->isJetPlaying());
    EXPECT_GT(jet->startWeight(), 0.9f) << "a fresh press costs more";
    Play(1);
    EXPECT_TRUE(jet->isJetPlaying());
    EXPECT_EQ(jet->startWeight(), 0);
    EXPECT_LT(jet->energy(), 1);
    EXPECT_GT(Distance(rider.position(), start), 1) << "the flame drags its holder";

    rider.input->arms[0].guards = false;
    Play(0.2f);
    EXPECT_FALSE(jet->isJetPlaying());
}

TEST_F(Vehicles, ARocketDoesNotBurnForACreatureThatIsDown) {
    const Ref<GadgetJet> jet = Give(rider, eGadgetType::Jet).As<GadgetJet>();
    Play(1);
    rider.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    EXPECT_TRUE(jet->TriggerStayAction());
    EXPECT_FALSE(jet->isJetPlaying());
}

}  // namespace
}  // namespace zentrox
