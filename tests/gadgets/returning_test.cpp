/*
 * Throws weapons with a simulated creature and checks that they come back to the claw that threw
 * them, or come to rest when they cannot. The throwing tests share one order: Give arms the
 * creature, Play lets the hold settle, Throw lets go, and PlayUntil steps the simulation until a
 * condition holds or its time limit runs out. The last test leaves flight aside and asks a javelin
 * which effect its parts cause.
 */
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using State = Gadget::eSTATE;

class Returning : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        thrower = EnterSettled(eCreatureType::Zwi);
    }

    Ref<AttackSensorScissor> claw(int right) const { return thrower.arms->GetAttackSensorScissor(right); }
    // Distances are measured to the last body of arm 0, the arm that the weapon is expected back
    // in.
    Vector3 clawPosition() const { return thrower.arms->GetArmPhysics(0)->lastBody()->position(); }

    Fighter thrower;
};

TEST_F(Returning, AJavelinThatMeetsNothingFliesBackAndOnlyItsThrowersClawMayTakeItAtOnce) {
    const Ref<Gadget> javelin = Give(thrower, eGadgetType::Javelin);
    Play(1);
    EXPECT_FALSE(javelin->CanEquip(claw(1)));
    Throw(thrower, Vector3::forward);
    ASSERT_TRUE(PlayUntil([&] { return !javelin->isThrowing(); }, 1.5f));

    const Ref<RigidBody> body = javelin->purgedRigidBody();
    EXPECT_EQ(javelin->state(), State::Purged);
    EXPECT_FALSE(body->useGravity());
    EXPECT_LT(Angle(body->velocity(), clawPosition() - javelin->position()), 5);
    // The speed may be off by a tenth: a minimum of 40 would admit 36 to 44.
    EXPECT_NEAR(body->velocity().magnitude(), javelin->minimumThrowVelocity(), 0.1f * javelin->minimumThrowVelocity());
    EXPECT_TRUE(javelin->CanEquip(claw(0)));
    EXPECT_FALSE(javelin->CanEquip(claw(1)));

    const float away = Distance(javelin->position(), clawPosition());
    Play(1);
    EXPECT_LT(Distance(javelin->position(), clawPosition()), away - 10);
}

TEST_F(Returning, AWeaponThatHitsARivalNearbyIsTakenBackByItsThrowersClawAsItFliesPast) {
    for (const eGadgetType type : {eGadgetType::Shuriken, eGadgetType::Javelin}) {
        SCOPED_TRACE(EnumName(type));
        const Fighter fighter = EnterSettled(eCreatureType::Zwi, {40, 0, 0});
        EnterSettled(eCreatureType::Zwi, {40, 0, 8}, 180, eTEAM_ID::P1);
        const Ref<Gadget> gadget = Give(fighter, type);
        Play(1);
        Throw(fighter, Vector3::forward);
        fighter.input->arms[0].takes = true;
        ASSERT_TRUE(PlayUntil([&] { return !gadget->isThrowing(); }, 1));
        EXPECT_TRUE(PlayUntil([&] { return gadget->isEquiped(); }, 2));
        Play(1);
        EXPECT_EQ(gadget->parentArm(), fighter.arms->GetArmPhysics(0));
    }
}

TEST_F(Returning, AThrownBoomerangComesBackIntoTheClawButADroppedOneStaysDown) {
    const Ref<Gadget> boomerang = Give(thrower, eGadgetType::Boomerang);
    Play(1);
    Throw(thrower, Vector3::forward);
    thrower.input->arms[0].takes = true;
    // Without seeing it get this far away first, a boomerang that never left the claw would pass
    // the catch below.
    EXPECT_TRUE(PlayUntil([&] { return Distance(boomerang->position(), clawPosition()) > 15; }, 1.5f));
    ASSERT_TRUE(PlayUntil([&] { return boomerang->isEquiped(); }, 3));
    Play(1);
    EXPECT_EQ(boomerang->parentArm(), thrower.arms->GetArmPhysics(0));

    thrower.input->arms[0].takes = false;
    thrower.arms->Purge(0, false, false);
    Play(0.3f);
    // Taken after a short fall, with half a unit of slack for settling: from 4 away, 3.5 still
    // passes.
    const float away = Distance(boomerang->position(), clawPosition());
    // The wait is meant to run out: three seconds pass without the claw touching the boomerang.
    EXPECT_FALSE(PlayUntil([&] { return claw(0)->hitGadget == boomerang; }, 3));
    EXPECT_EQ(boomerang->state(), State::Idle);
    EXPECT_GE(Distance(boomerang->position(), clawPosition()), away - 0.5f);
}

TEST_F(Returning, AWeaponWhoseThrowerIsGoneFliesOnAndComesToRest) {
    for (const eGadgetType type : {eGadgetType::Javelin, eGadgetType::Boomerang, eGadgetType::WarHammer}) {
        SCOPED_TRACE(EnumName(type));
        const Fighter fighter = EnterSettled(eCreatureType::Zwi, {0, 0, -30});
        const Ref<Gadget> gadget = Give(fighter, type);
        Play(1);
        Throw(fighter, Vector3::forward);
        Play(0.5f);
        // The thrower goes half a second into the flight, so nothing is left to steer back to.
        DestroyNow(fighter.body->object());
        EXPECT_TRUE(PlayUntil([&] { return gadget->state() == State::Idle; }, 3));
        EXPECT_TRUE(gadget->object().activeInHierarchy());
    }
    // A direction worked out towards a missing thrower could become a NaN and spread through the
    // bodies.
    EXPECT_EQ(Physics::stats().nonFinite, 0);
}

TEST_F(Returning, EachPartOfAJavelinHitsWithItsOwnEffectAndTheRestWithTheWeaponsOwn) {
    const Ref<Gadget> javelin = MakeGadget(eGadgetType::Javelin);
    // An unknown part name gives None, so a renamed head or butt fails its comparison below.
    const auto effectOf = [&](std::string_view part) {
        for (const Ref<Collider>& collider : javelin->GetComponentsInChildren<Collider>()) {
            if (collider->name() == part) {
                return javelin->GetAttackEffect(false, collider);
            }
        }
        return CommonEffets::None;
    };
    EXPECT_EQ(effectOf("Head"), CommonEffets::Slash);
    EXPECT_EQ(effectOf("Butt"), CommonEffets::Impact);
    EXPECT_EQ(effectOf("Handle"), javelin->GetAttackEffect(false, nullptr));
}

}  // namespace
}  // namespace zentrox
