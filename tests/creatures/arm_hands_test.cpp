/*
 * Drives one settled creature's arms through its input and checks when a claw drops, throws,
 * guards with, accepts or loses a gadget. Gadgets reach the claws through Hold, or lie nearby for
 * CanPickup to judge. The creature is shared by the rows of a table, so a row empties the claws
 * and restores stamina and state before the next one starts.
 */
#include "creatures/arms/arm_controller.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using eArmState = ArmController::eArmState;
using eAliveState = CreatureBody::eAliveState;

/// One creature, settled, and what its claws do with gadgets.
class ArmHands : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        fighter = EnterSettled(eCreatureType::Zwi);
    }

    /// In the claw and settled there.
    Ref<Gadget> Hold(eGadgetType type, int right) {
        const Ref<Gadget> gadget = Give(fighter, type, right);
        Play(1);
        return gadget;
    }

    Fighter fighter;
};

TEST_F(ArmHands, ADropAtRestLetsGoAtOnceAndAThrowWaitsUntilThePunchIsHalfWayOut) {
    const Ref<Gadget> dropped = Hold(eGadgetType::Katana, kRight);
    fighter.input->arms[kRight].drops = true;
    RunSteps(1);
    // The flag is cleared after one step so that it does not also drop the next katana put into
    // this claw.
    fighter.input->arms[kRight].drops = false;
    EXPECT_FALSE(fighter.arms->GetGadget(kRight));
    EXPECT_FALSE(dropped->wasThrown());
    DestroyNow(dropped->object());

    const Ref<Gadget> thrown = Hold(eGadgetType::Katana, kRight);
    float depthAtRelease = 0;
    eArmState stateAtRelease = eArmState::Default;
    // The depth and state of the punch are recorded inside the event, at the moment of release,
    // because the arm has moved on by the time the wait below returns. Subscribing after the plain
    // drop keeps that one out of the record.
    fighter.arms->onPurge.Subscribe([&](Ref<Gadget>, int right) {
        depthAtRelease = fighter.arms->armSettings(right).punchingRatio;
        stateAtRelease = fighter.arms->GetArmState(right);
    });
    // The throw is armed together with a punch, and the gadget then stays in the claw through the
    // wind-up until the punch carries it out.
    fighter.input->arms[kRight].throws = true;
    fighter.input->arms[kRight].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return fighter.arms->GetArmState(kRight) == eArmState::PREACTION; }, 0.5f));
    EXPECT_TRUE(fighter.arms->armSettings(kRight).throwing) << "armed while winding up";
    EXPECT_EQ(fighter.arms->GetGadget(kRight), thrown);
    fighter.input->arms[kRight].punches = false;

    ASSERT_TRUE(PlayUntil([&] { return !fighter.arms->GetGadget(kRight); }, 1));
    EXPECT_EQ(stateAtRelease, eArmState::PUNCHING);
    EXPECT_GT(depthAtRelease, 0.5f);
    EXPECT_TRUE(thrown->wasThrown());
    // A dot product above 0.9 allows about 26 degrees between the throw and the creature's
    // forward.
    EXPECT_GT(Dot(thrown->throwDirection(), fighter.body->transform().forward()), 0.9f) << "toward the aimed point";
    EXPECT_FALSE(fighter.arms->armSettings(kRight).throwing);
}

TEST_F(ArmHands, AHeldTriggerGuardsUnlessTheGadgetUsesItItself) {
    // The flag describes the second step onwards. The first step is judged apart: an empty claw
    // guards at once, while the katana delays its guard by a step and the jet never gives one.
    struct Case {
        eGadgetType gadget;
        bool guardsFromTheSecondStep;
    };
    for (const Case row :
         {Case{eGadgetType::None, true}, Case{eGadgetType::Katana, true}, Case{eGadgetType::Jet, false}}) {
        SCOPED_TRACE(EnumName(row.gadget));
        const Ref<Gadget> held = row.gadget == eGadgetType::None ? nullptr : Hold(row.gadget, kLeft);
        fighter.input->arms[kLeft].guards = true;
        RunSteps(1);
        EXPECT_EQ(fighter.arms->IsGuarding(kLeft), !held) << "a gadget's first step of a press is its own";
        for (int step = 0; step < 10; ++step) {
            RunSteps(1);
            EXPECT_EQ(fighter.arms->IsGuarding(kLeft), row.guardsFromTheSecondStep) << "step " << step;
        }
        // Letting go for a step ends the press, so that the next row's first step is the start of
        // a new one.
        fighter.input->arms[kLeft].guards = false;
        RunSteps(1);
        EXPECT_FALSE(fighter.arms->IsGuarding(kLeft));
        if (held) {
            // The claw gives the gadget up before the object is destroyed, so the next row finds
            // it empty.
            fighter.arms->Purge(kLeft, false, false);
            DestroyNow(held->object());
        }
    }
}

TEST_F(ArmHands, AClawTakesAGadgetOnlyIfItIsFreeRestedUpAndNotKeptFromItByATwoHandGadget) {
    // The defaults describe a creature that is rested, upright and empty-handed, and a refusal, so
    // a row names only what differs from that.
    struct Case {
        std::string_view name;
        eGadgetType offered;
        eGadgetType inOtherClaw = eGadgetType::None;
        float stamina = 1;
        eAliveState alive = eAliveState::NORMAL;
        bool takes = false;
    };
    for (const Case& row : {
             Case{.name = "free", .offered = eGadgetType::Sword, .takes = true},
             Case{.name = "beside a gadget",
                  .offered = eGadgetType::Sword,
                  .inOtherClaw = eGadgetType::Katana,
                  .takes = true},
             Case{.name = "tired", .offered = eGadgetType::Sword, .stamina = 0.5f},
             Case{.name = "down", .offered = eGadgetType::Sword, .alive = eAliveState::DOWN},
             Case{.name = "two hands wanted", .offered = eGadgetType::Craymore, .inOtherClaw = eGadgetType::Katana},
             Case{.name = "both hands taken", .offered = eGadgetType::Sword, .inOtherClaw = eGadgetType::Craymore},
         }) {
        SCOPED_TRACE(row.name);
        // The other gadget goes into the left claw and the question is asked of the right one. A
        // two-hand gadget therefore blocks in both directions: it is refused while the left claw
        // is full, and it keeps the right claw from taking a sword.
        const Ref<Gadget> other = row.inOtherClaw == eGadgetType::None ? nullptr : Hold(row.inOtherClaw, kLeft);
        const Ref<Gadget> offered = Lay(row.offered, fighter.position() + Vector3{0, 0, 3});
        Play(0.2f);
        // Stamina and state are set after the wait and right before the question, so that no
        // simulation step can change them in between.
        fighter.arms->SetArmStamina(kRight, row.stamina);
        fighter.body->SetAliveState(row.alive);
        EXPECT_EQ(fighter.arms->CanPickup(offered, kRight), row.takes);

        fighter.body->SetAliveState(eAliveState::NORMAL);
        fighter.arms->SetArmStamina(kRight, 1);
        DestroyNow(offered->object());
        if (other) {
            fighter.arms->Purge(kLeft, false, false);
            DestroyNow(other->object());
        }
    }
}

TEST_F(ArmHands, AtTheEndOfItsCountACreatureDropsOnlyWhatIsMeantToGoAndInDeathItDropsAll) {
    const Ref<Gadget> shield = Hold(eGadgetType::Shield, kLeft);
    const Ref<Gadget> katana = Hold(eGadgetType::Katana, kRight);
    // The two gadgets have to differ in this flag, or the event below could not show that it
    // chooses between them.
    ASSERT_TRUE(shield->purgeOnDown());
    ASSERT_FALSE(katana->purgeOnDown());

    // The event is raised by hand, which spares the test from turning the creature over and
    // waiting out its count.
    fighter.body->onZeroCount.Raise();
    EXPECT_FALSE(fighter.arms->GetGadget(kLeft));
    EXPECT_EQ(fighter.arms->GetGadget(kRight), katana);

    // The katana that outlasted the count is still held here, so this shows that death does not
    // ask for the flag.
    fighter.arms->OnDead();
    EXPECT_FALSE(fighter.arms->GetGadget(kRight));
    EXPECT_FALSE(fighter.arms->GetCrawClose(kRight)) << "the claws open";
}

}  // namespace
}  // namespace zentrox
