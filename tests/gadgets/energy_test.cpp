/*
 * Plays energy blades in a simulated battle: presses go into the holder's input, time runs in
 * steps, and the beam's ratio, energy or charge is read back from the gadget. The first group uses
 * Arm, which hands the blade over and then plays a second, so readings start from a settled grip.
 * The charged sword's group has a set-up of its own, because its holder needs a skill before it
 * can enter hyper mode. Order matters throughout: a state is brought about, time is played, and
 * only then is the result read.
 */
#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/render/mesh_renderer.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/energy/gadget_esword.h"
#include "gadgets/energy/gadget_excalibur.h"
#include "input/ai/vosk_ai.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using EnergyBlades = TriggeredGadgetTest;

TEST_F(EnergyBlades, ATapSwitchesTheBeamWhichTakesHalfASecondAndAHoldOrATapWhileItMovesDoesNot) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    const LightSaberModule& saber = sword->lightSaber();
    ASSERT_TRUE(sword->bladeOn()) << "it is lit when it is taken";
    EXPECT_FLOAT_EQ(saber.bladeRatio(), 1);

    // Half a second is well past the length of Tap, and the two steps after the release let the
    // sword read it, so a switch made on letting go would show too.
    HoldTrigger(true);
    Play(0.5f);
    HoldTrigger(false);
    RunSteps(2);
    EXPECT_TRUE(sword->bladeOn()) << "a hold is no tap";

    Tap();
    EXPECT_FALSE(sword->bladeOn());
    // Tap runs only four steps, so the beam is caught part way: a ratio strictly between 0 and 1
    // shows that it shrinks over time.
    EXPECT_GT(saber.bladeRatio(), 0);
    EXPECT_LT(saber.bladeRatio(), 1);
    Tap();
    EXPECT_FALSE(sword->bladeOn()) << "a tap while it shrinks is ignored";
    Play(0.5f);
    EXPECT_FLOAT_EQ(saber.bladeRatio(), 0);
    // The drawn object is read as well as the module's ratio, since the ratio alone would not show
    // that the scene followed it.
    const Ref<MeshRenderer> beam = sword->transform().Find("Model/Beam")->GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(beam->transform().localScale().y, 0) << "the beam and its collider are gone";

    Tap();
    EXPECT_TRUE(sword->bladeOn());
    Play(0.5f);
    EXPECT_FLOAT_EQ(saber.bladeRatio(), 1);
    EXPECT_GT(beam->transform().localScale().y, 0.9f);
}

TEST_F(EnergyBlades, TheBeamSpendsWhileOutGoesOutWhenSpentAndChargesOnlyWhenWhollyIn) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    LightSaberModule& saber = sword->lightSaber();
    // Arm has already played a second with the beam lit, so the spending is measured from here and
    // not from a full 1.
    const float before = saber.energy();
    Play(10);
    EXPECT_NEAR(before - saber.energy(), 0.3f, 0.02f) << "about 33 s of beam from a full charge";

    // At 0.03 a second this lasts about a third of a second. The beam is then wholly in near 0.83
    // s, so by the 1 s mark it has charged for some 0.17 s, and one more second gives about 0.117,
    // inside the tolerance.
    saber.SetEnergy(0.01f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(saber.energy(), 0);
    EXPECT_FALSE(sword->bladeOn()) << "spent, it goes out by itself";
    Play(0.5f);
    ASSERT_FLOAT_EQ(saber.bladeRatio(), 0);
    Play(1);
    EXPECT_NEAR(saber.energy(), 0.1f, 0.02f) << "it charges 0.1 a second once in";
}

TEST_F(EnergyBlades, ADroppedBeamStaysLitUntilTheSwordLiesStillAndATakerLightsItAgain) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    Tap();
    Play(0.5f);
    ASSERT_FALSE(sword->bladeOn());
    // The beam was switched off first, so only the release can account for its being lit one step
    // later.
    holder.arms->Purge(0, false, false);
    RunSteps(1);
    EXPECT_TRUE(sword->bladeOn()) << "letting go sets the beam as it stands by default";
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Purged);
    Play(0.5f);
    EXPECT_FLOAT_EQ(sword->lightSaber().bladeRatio(), 1) << "while it falls the beam is out";
    // Long enough for the fall and for coming to rest. Idle is asserted first, because the beam
    // goes in only with that state.
    Play(4);
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Idle);
    EXPECT_FLOAT_EQ(sword->lightSaber().bladeRatio(), 0);
}

TEST_F(EnergyBlades, TheBeamTakesItsHoldersColourAndAnIndexPastTheLastWraps) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    const Ref<MeshRenderer> beam = sword->transform().Find("Model/Beam")->GetComponent<MeshRenderer>();
    // Fetches the material at each call, so a swapped material is noticed as well as an edited
    // one.
    const auto glow = [&] { return beam->sharedMaterial()->GetColor("_EmissionColor"); };
    const Ref<MaterialReplacer> colours = holder.body->GetComponentInChildren<MaterialReplacer>();
    ASSERT_TRUE(colours);

    sword->lightSaber().ColorChange(0);
    const Color first = glow();
    // Changing to another colour in between makes the return to the first one a real change, not a
    // call that did nothing.
    sword->lightSaber().ColorChange(1);
    EXPECT_NE(glow(), first);
    sword->lightSaber().ColorChange(5);
    EXPECT_EQ(glow(), first) << "five colours: the sixth is the first";

    colours->onChangeColor.Raise(1);
    const Color second = glow();
    EXPECT_NE(second, first) << "it follows the holder's colour";
    holder.arms->Purge(0, false, false);
    RunSteps(1);
    // Colour 0 differs from the one now worn, so a blade that still listened would visibly change.
    colours->onChangeColor.Raise(0);
    EXPECT_EQ(glow(), second) << "let go, it no longer follows";
}

TEST_F(EnergyBlades, TheTwinSwitchesAndHidesBothBeamsAndKeepsThemAsTheyWereWhenLetGo) {
    const Ref<GadgetESwordTwin> twin = Arm<GadgetESwordTwin>(eGadgetType::EswordTwin);
    ASSERT_TRUE(twin->bladeOn());
    const Ref<Transform> up = twin->transform().Find("Swing/Model/BeamUp");
    const Ref<Transform> down = twin->transform().Find("Swing/Model/BeamDown");
    Tap();
    Play(0.6f);
    EXPECT_FALSE(twin->bladeOn());
    EXPECT_FALSE(up->object().activeSelf()) << "an empty beam is hidden";
    EXPECT_FALSE(down->object().activeSelf());
    holder.arms->Purge(0, false, false);
    // The same single step in which the plain sword's beam relights after a release.
    RunSteps(1);
    EXPECT_FALSE(twin->bladeOn()) << "the twin keeps its beams as they were";
}

/// A holder that can go into hyper mode, for the charged sword.
class ChargedSword : public EnergyBlades {
protected:
    // As the direct parent's set-up is skipped, holder and rival must both be filled here; Arm and
    // HoldTriggers read holder. A failed ASSERT in set-up keeps the test body from running.
    void SetUp() override {
        // Its holder enters in hyper mode, in place of the one that the triggered gadgets' fixture settles.
        GadgetTest::SetUp();  // NOLINT(bugprone-parent-virtual-call)
        holder = Enter(eCreatureType::Zwi);
        hyper = SetUpSkills(holder, eSkillFlags::HYPER);
        ASSERT_TRUE(hyper);
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 7}, 180, eTEAM_ID::P1);
    }

    void EnterHyperMode() { GadgetTest::EnterHyperMode(holder); }

    // Refills both arms once, whatever the triggers do, so tiredness cannot be why a charge fails.
    // A test that wants a tired arm must lower its stamina after this call.
    void HoldTriggers(bool left, bool right) {
        holder.arms->SetArmStamina(0, 1);
        holder.arms->SetArmStamina(1, 1);
        holder.input->arms[0].guards = left;
        holder.input->arms[1].guards = right;
    }

    Ref<HyperMode> hyper;
    // Left unset by SetUp; each test that needs it arms it, and the last one here arms another
    // blade.
    Ref<GadgetExcalibur> sword;
};

TEST_F(ChargedSword, ChargesOnlyInHyperModeWithBothTriggersAndLoosesItsBeamOnAPunchUntilTheChargeDrains) {
    sword = Arm<GadgetExcalibur>(eGadgetType::Excalibur);
    HoldTriggers(true, true);
    Play(1);
    EXPECT_FLOAT_EQ(sword->chargingRatio(), 0) << "outside hyper mode it does not charge";

    EnterHyperMode();
    HoldTriggers(true, false);
    Play(1);
    EXPECT_FLOAT_EQ(sword->chargingRatio(), 0) << "on a pad one trigger is not enough";

    HoldTriggers(true, true);
    Play(1.5f);
    // Half after 1.5 s means about 3 s for a full charge, so the 2 s allowed next leave a margin.
    EXPECT_NEAR(sword->chargingRatio(), 0.5f, 0.05f);
    EXPECT_EQ(sword->ExcaliburState(), GadgetExcalibur::eState::Normal);
    ASSERT_TRUE(PlayUntil([&] { return sword->ExcaliburState() == GadgetExcalibur::eState::Charged; }, 2));
    EXPECT_TRUE(sword->canAiPunch());

    HoldTriggers(false, false);
    holder.input->arms[0].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return sword->ExcaliburState() == GadgetExcalibur::eState::Emission; }, 1));
    holder.input->arms[0].punches = false;
    EXPECT_TRUE(hyper->consumed());
    // Read as the state turns, so whatever the punch itself took is left out of the drain measured
    // next.
    const float loosed = sword->chargingRatio();
    EXPECT_GT(loosed, 0.1f);
    Play(1);
    EXPECT_NEAR(sword->chargingRatio(), loosed - 0.3f, 0.02f) << "the beam drains 0.3 a second";
    ASSERT_TRUE(PlayUntil([&] { return sword->ExcaliburState() == GadgetExcalibur::eState::Normal; }, 4));
    EXPECT_FLOAT_EQ(sword->chargingRatio(), 0);
}

TEST_F(ChargedSword, TheComputerChargesInHyperModeWhileBothArmsHaveTheStamina) {
    sword = Arm<GadgetExcalibur>(eGadgetType::Excalibur);
    bool trigger = false;
    // The return value says whether the sword decides the trigger at all; the reference receives
    // what it decides.
    EXPECT_FALSE(sword->GetAiTrigger(trigger, holder.body->voskAi()));
    EnterHyperMode();
    HoldTriggers(false, false);
    ASSERT_TRUE(sword->GetAiTrigger(trigger, holder.body->voskAi()));
    EXPECT_TRUE(trigger);
    holder.arms->SetArmStamina(1, 0.2f);
    ASSERT_TRUE(sword->GetAiTriggerOtherSide(trigger, holder.body->voskAi()));
    EXPECT_FALSE(trigger);
}

TEST_F(ChargedSword, TheBeamBurnsARivalThatItPassesThrough) {
    sword = Arm<GadgetExcalibur>(eGadgetType::Excalibur);
    EnterHyperMode();
    HoldTriggers(true, true);
    ASSERT_TRUE(PlayUntil([&] { return sword->ExcaliburState() == GadgetExcalibur::eState::Charged; }, 4));
    HoldTriggers(false, false);
    holder.input->arms[0].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return sword->ExcaliburState() == GadgetExcalibur::eState::Emission; }, 1));
    holder.input->arms[0].punches = false;

    const Ref<Transform> reach = sword->transform().Find("Swing/Model/Reach");
    ASSERT_TRUE(reach);
    const float before = rival.body->damageCount();
    const float own = holder.body->damageCount();
    // Sword and direction are read afresh each round, which keeps the rival on the beam's line
    // while the arm moves. Reach gives the direction only: the distance is 9 units, however far
    // off Reach is.
    for (int step = 0; step < 10; ++step) {
        const Vector3 from = sword->transform().position();
        rival.body->WarpPosition(from + (reach->position() - from).normalized() * 9);
        RunSteps(2);
    }
    EXPECT_GT(rival.body->damageCount(), before) << "it burns what lies in the beam";
    const Ref<Transform> beam = sword->transform().Find("Swing/Model/Beam");
    ASSERT_TRUE(beam);
    EXPECT_TRUE(beam->object().activeInHierarchy());
    EXPECT_GT(beam->GetComponent<LineSegmentBeam>()->particleCount(), 3) << "and it shows";
    EXPECT_GT(beam->GetComponent<LineSegmentRenderer>()->points.size(), 3u);
    EXPECT_FLOAT_EQ(holder.body->damageCount(), own) << "and never its own holder";
}

TEST_F(ChargedSword, ABeamSpendsNothingInItsHoldersHyperMode) {
    const Ref<GadgetESword> blade = Arm<GadgetESword>(eGadgetType::Esword);
    ASSERT_TRUE(blade->bladeOn());
    const float before = blade->energy();
    // Shows that the blade had been spending; otherwise an unchanged energy later would prove
    // nothing.
    EXPECT_LT(before, 1);
    EnterHyperMode();
    // Read again because time passes on the way into hyper mode, and the beam may spend during it.
    const float inHyper = blade->energy();
    Play(3);
    EXPECT_FLOAT_EQ(blade->energy(), inHyper);
    EXPECT_FLOAT_EQ(blade->lightSaber().energyConsumePerSec(), 0);
}

}  // namespace
}  // namespace zentrox
