#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/render/mesh_renderer.h"
#include "gadgets/energy/gadget_esword.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// A holder of an energy blade, and a rival a few units before it.
class EnergyBlades : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = EnterSettled(eCreatureType::Zwi);
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 7}, 180, eTEAM_ID::P1);
    }

    template <class T>
    Ref<T> Arm(eGadgetType type) {
        const Ref<T> gadget = Give(holder, type).As<T>();
        Play(1);
        return gadget;
    }

    void HoldTrigger(bool held) {
        holder.arms->SetArmStamina(0, 1);
        holder.input->arms[0].guards = held;
    }

    /// Presses and lets go of the trigger within a tenth of a second.
    void Tap() {
        HoldTrigger(true);
        RunSteps(2);
        HoldTrigger(false);
        RunSteps(2);
    }

    Fighter holder;
    Fighter rival;
};

TEST_F(EnergyBlades, ATapSwitchesTheBeamWhichTakesHalfASecondAndAHoldOrATapWhileItMovesDoesNot) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    const LightSaberModule& saber = sword->lightSaber();
    ASSERT_TRUE(sword->bladeOn()) << "it is lit when it is taken";
    EXPECT_FLOAT_EQ(saber.bladeRatio(), 1);

    HoldTrigger(true);
    Play(0.5f);
    HoldTrigger(false);
    RunSteps(2);
    EXPECT_TRUE(sword->bladeOn()) << "a hold is no tap";

    Tap();
    EXPECT_FALSE(sword->bladeOn());
    EXPECT_GT(saber.bladeRatio(), 0);
    EXPECT_LT(saber.bladeRatio(), 1);
    Tap();
    EXPECT_FALSE(sword->bladeOn()) << "a tap while it shrinks is ignored";
    Play(0.5f);
    EXPECT_FLOAT_EQ(saber.bladeRatio(), 0);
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
    const float before = saber.energy();
    Play(10);
    EXPECT_NEAR(before - saber.energy(), 0.3f, 0.02f) << "about 33 s of beam from a full charge";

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
    holder.arms->Purge(0, false, false);
    RunSteps(1);
    EXPECT_TRUE(sword->bladeOn()) << "letting go sets the beam as it stands by default";
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Purged);
    Play(0.5f);
    EXPECT_FLOAT_EQ(sword->lightSaber().bladeRatio(), 1) << "while it falls the beam is out";
    Play(4);
    ASSERT_EQ(sword->state(), Gadget::eSTATE::Idle);
    EXPECT_FLOAT_EQ(sword->lightSaber().bladeRatio(), 0);
}

TEST_F(EnergyBlades, TheBeamTakesItsHoldersColourAndAnIndexPastTheLastWraps) {
    const Ref<GadgetESword> sword = Arm<GadgetESword>(eGadgetType::Esword);
    const Ref<MeshRenderer> beam = sword->transform().Find("Model/Beam")->GetComponent<MeshRenderer>();
    const auto glow = [&] { return beam->sharedMaterial()->GetColor("_EmissionColor"); };
    const Ref<MaterialReplacer> colours = holder.body->GetComponentInChildren<MaterialReplacer>();
    ASSERT_TRUE(colours);

    sword->lightSaber().ColorChange(0);
    const Color first = glow();
    sword->lightSaber().ColorChange(1);
    EXPECT_NE(glow(), first);
    sword->lightSaber().ColorChange(5);
    EXPECT_EQ(glow(), first) << "five colours: the sixth is the first";

    colours->onChangeColor.Raise(1);
    const Color second = glow();
    EXPECT_NE(second, first) << "it follows the holder's colour";
    holder.arms->Purge(0, false, false);
    RunSteps(1);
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
    RunSteps(1);
    EXPECT_FALSE(twin->bladeOn()) << "the twin keeps its beams as they were";
}

}  // namespace
}  // namespace zentrox
