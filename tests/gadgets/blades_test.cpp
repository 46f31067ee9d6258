/*
 * Puts bladed gadgets into a fighter's claw, or lays them loose in the scene, and measures them
 * while the physics runs: how far a shaft turns, how sharp a plate is, how fast water is used up,
 * and whether chains keep together. Arm gives the gadget and lets it settle, so tests start from a
 * gadget at rest. The chain tests lay a link on a rival or push the handle through scenery, and
 * watch the result step by step, since a joint may open only for a moment.
 */
#include "battle/effects/particle_controller.h"
#include "engine/assets/asset.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object_builder.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/blades/gadget_joint.h"
#include "gadgets/blades/gadget_sickle.h"
#include "gadgets/blades/gadget_tonfa.h"
#include "gadgets/blades/gadget_trident.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Blades : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = EnterSettled(eCreatureType::Zwi);
    }

    Ref<Gadget> Arm(eGadgetType type) {
        const Ref<Gadget> gadget = Give(holder, type);
        Play(1);
        return gadget;
    }

    Fighter holder;
};

TEST_F(Blades, APunchWhirlsTheTonfaOverItsPinWhichHoldsFast) {
    const Ref<Gadget> tonfa = Arm(eGadgetType::Tonfa);
    const Ref<Transform> shaft = tonfa->transform().Find("Shaft");
    const Ref<Joint> pin = shaft->object().GetComponent<Joint>();

    // Taken in the tonfa's own frame, so that the movement of the arm that carries it does not
    // count as turning.
    const auto turnAbout = [&] { return tonfa->transform().VectorToLocal(shaft->up()); };
    EXPECT_LT(Angle(turnAbout(), Vector3::up), 5) << "it stands along the claw until a punch";

    float swept = 0;
    float widest = 0;
    holder.arms->SetArmStamina(0, 1);
    holder.input->arms[0].punches = true;
    for (int step = 0; step < 50; ++step) {
        const Vector3 before = turnAbout();
        RunSteps(1);
        // An angle between two directions is at most 180 degrees, so a full turn shows only as a
        // sum of small steps.
        swept += Angle(before, turnAbout());
        // Both anchors are the same point of the pin, one seen from the tonfa and one from the
        // shaft; their distance is how far the joint has come open.
        widest = std::max(widest, Distance(tonfa->transform().PointToWorld(pin->settings().connectedAnchor),
                                           shaft->PointToWorld(pin->settings().anchor)));
    }
    EXPECT_GT(swept, 360);
    EXPECT_LT(widest, 0.06f);
}

TEST_F(Blades, AJointedBladeCutsKeenerTowardsItsPointAndWeighsEachPlateByItsHolder) {
    const Ref<GadgetJoint> blade = Arm(eGadgetType::Wardan).As<GadgetJoint>();
    const float keenness = blade->gadgetParam()._sharpness;
    ASSERT_EQ(blade->segmentCount(), 4);

    Collision touch;
    touch.ownCollider = blade->transform().Find("Model/Handle")->object().GetComponent<Collider>();
    EXPECT_EQ(blade->GetSharpNess(touch), 0) << "the handle";
    for (int plate = 0; plate < 4; ++plate) {
        touch.ownCollider = blade->segment(plate)->GetComponent<Collider>();
        // Sharpness grows in quarters: plate 0 cuts with 1/4 of the gadget's value, plate 3 with
        // all of it.
        EXPECT_FLOAT_EQ(blade->GetSharpNess(touch), keenness * (plate + 1) / 4) << "plate " << plate;
    }

    for (const float ratio : {1.0f, 2.0f}) {
        blade->SetMassRatio(ratio);
        // A plate weighs a fifth of the real mass times the ratio, so a ratio of 2 gives 0.4 of
        // the real mass.
        EXPECT_FLOAT_EQ(blade->segment(3)->mass(), blade->realMass() * ratio * 0.2f);
    }
}

TEST_F(Blades, AForksWaterDrinksHardestAsItComesOnAndStrikesOnlyWhileTheForkHasASide) {
    const Ref<GadgetTrident> fork = Arm(eGadgetType::Trident).As<GadgetTrident>();
    const Ref<SceneObject> water = fork->transform().Find("Model/Water")->object();
    EXPECT_FALSE(fork->bladeOn()) << "it comes dry into the claw";
    EXPECT_EQ(water->layer(), Layer::kP0Explosion);

    fork->lightSaber().SetBladeOn(true);
    Play(0.5f);
    // Consumption starts high and falls back: about 3.5 half a second after the water comes on,
    // and 1 after 1.1 s.
    EXPECT_NEAR(fork->consumeRatio(), 3.5f, 0.1f);
    Play(0.6f);
    EXPECT_FLOAT_EQ(fork->consumeRatio(), 1);

    holder.arms->Purge(0, false, false);
    // The fork loses its side some time after it leaves the claw, and its water has to be off by
    // then.
    ASSERT_TRUE(PlayUntil([&] { return fork->teamId() == eTEAM_ID::UNDEF; }, 5));
    EXPECT_FALSE(water->activeSelf());
}

TEST_F(Blades, ASecondForkInTheOtherClawChangesHowFastTheWaterDrinksAndRefills) {
    const Ref<GadgetTrident> fork = Arm(eGadgetType::Trident).As<GadgetTrident>();
    // Over a second, once the water has run wholly out or in and its first thirst is over.
    const auto rates = [&] {
        LightSaberModule& water = fork->lightSaber();
        water.SetBladeOn(false);
        Play(1);
        // Half full, so that a second of refilling can be measured before the water reaches its
        // limit.
        water.SetEnergy(0.5f);
        Play(1);
        const float refill = water.energy() - 0.5f;
        water.SetBladeOn(true);
        // Outlasts the raised consumption at the start, so that the second measured next runs at
        // the steady rate. The energy is filled up again first.
        Play(1.5f);
        water.SetEnergy(1);
        Play(1);
        return std::pair{1 - water.energy(), refill};
    };

    const auto [alone, refillAlone] = rates();
    // The ratios below divide by these two.
    ASSERT_GT(alone, 0);
    ASSERT_GT(refillAlone, 0);
    Give(holder, eGadgetType::Trident, 1);
    Play(1);
    const auto [paired, refillPaired] = rates();
    // With a second fork the water runs out 1.4 times as fast and refills at 0.7 of the rate.
    EXPECT_NEAR(paired / alone, 1.4f, 0.02f);
    EXPECT_NEAR(refillPaired / refillAlone, 0.7f, 0.02f);
}

/// A holder with a tether hook, and a rival a little way off.
class Sickle : public Blades {
protected:
    void SetUp() override {
        Blades::SetUp();
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 5}, 180, eTEAM_ID::P1);
        sickle = Arm(eGadgetType::Sickle).As<GadgetSickle>();
    }

    void HoldTrigger(bool held) {
        // Stamina is filled up at each call, so a long hold is not cut short for want of it.
        holder.arms->SetArmStamina(0, 1);
        holder.input->arms[0].guards = held;
    }

    /// Lays that link of the chain on the rival's shell, and lets the step that follows find the touch.
    void Touch(int link) {
        // The last link is the weight, which has a name of its own; those before it are Body0,
        // Body1 and so on.
        LayOn(
            *sickle->transform().Find(link < sickle->linkCount() - 1 ? Format("Chain/Body{0}", link) : "Chain/Weight"),
            rival);
        RunSteps(2);
    }

    Fighter rival;
    Ref<GadgetSickle> sickle;
};

// A blast once pressed a loose sickle's handle down through a table's top, and its first link, lying on the top, stayed
// there, its joint some four units open for the rest of the fight.
TEST_F(Blades, ASicklesChainFollowsAHandlePressedThroughTheFloorThatHoldsItsFirstLink) {
    constexpr float kTop = 6;          ///< of a table's top over the ground
    constexpr float kThickness = 3;    ///< of the top, as the kitchen table's
    constexpr float kSinking = 0.05f;  ///< units a step, as the blast pressed the handle
    constexpr float kMostGap = 0.1f;   ///< of a link
    AddScenery("Ground", {20, kTop - kThickness / 2, 0}, {12, kThickness, 12});
    // Laid a unit above the top and given a second to fall, so that the chain is really lying
    // there when the pressing begins.
    const Ref<Gadget> sickle = Lay(eGadgetType::Sickle, {20, kTop + 1, 0});
    const Ref<Transform> firstLink = sickle->transform().Find("Chain/Body0");
    Play(1);
    ASSERT_GT(firstLink->position().y, kTop) << "the chain lies on the top";

    float worst = 0;
    while (sickle->position().y > kTop - kThickness - 1) {
        // The handle is placed and not pushed, so the table cannot stop it. From the top to one
        // unit below the underside is 4 units, which takes about 80 steps.
        sickle->transform().SetPosition(sickle->position() + Vector3::down * kSinking);
        RunSteps(1);
        worst = std::max(worst, Physics::stats().worstJointGap);
    }
    // The half second after the pressing counts as well, while the chain is still catching up.
    worst = std::max(worst, WorstJointGapWithin(0.5f));
    EXPECT_LT(worst, kMostGap);
    EXPECT_LT(firstLink->position().y, kTop - kThickness) << "it came through after its handle";
}

TEST_F(Blades, ABlastOverALooseSickleShovesItButNeverPressesItIntoTheTable) {
    constexpr float kTop = 6;               ///< of a table's top over the ground
    constexpr float kThickness = 3;         ///< of the top, as the kitchen table's
    constexpr float kBlastHeight = 1.2f;    ///< over the blade, where a grenade went off over a sickle
    constexpr float kMostPressedIn = 0.1f;  ///< units, twice what the scenery pushes out at once
    AddScenery("Table", {20, kTop - kThickness / 2, 0}, {12, kThickness, 12});
    const Ref<Gadget> sickle = Lay(eGadgetType::Sickle, {20, kTop + 1, 0});
    // Made free to move, or the blast could not shove it.
    sickle->SetKinematic(false);
    const Ref<Collider> blade = sickle->transform().Find("Model/Head")->object().GetComponent<Collider>();
    Play(1);
    ASSERT_NEAR(blade->bounds().min.y, kTop, 0.05f) << "it lies loose on the top";

    const Vector3 before = blade->bounds().center();
    Instantiate(LoadTemplate("effects/explosion"), before + Vector3::up * kBlastHeight, Quaternion::identity)
        ->SetLayer(Layer::kP0Explosion);
    // Starts at the table's top, so only what goes below it changes the value. It is updated after
    // each step, because a blade pressed in for a moment may be out again at the end.
    float lowest = kTop;
    for (int step = 0; step < 75; ++step) {
        RunSteps(1);
        lowest = std::min(lowest, blade->bounds().min.y);
    }
    EXPECT_GT(lowest, kTop - kMostPressedIn);
    EXPECT_GT(blade->bounds().max.y, kTop) << "it is still on the table";
    EXPECT_GT(Distance(blade->bounds().center(), before), 0.5f) << "the blast shoved it";
}

TEST_F(Sickle, OnlyALinkBeyondTheFirstTwoCatchesWhileTheTriggerIsHeld) {
    struct Case {
        int link;
        bool trigger;
        bool hooks;
    };
    // Links 0 and 1 must not catch even with the trigger held. Link 2 is tried both ways, which
    // shows that the trigger makes the difference.
    for (const Case& touch : {Case{4, true, true}, Case{0, true, false}, Case{1, true, false}, Case{2, false, false},
                              Case{2, true, true}}) {
        SCOPED_TRACE(Format("link {0}, trigger {1}", touch.link, touch.trigger));
        HoldTrigger(touch.trigger);
        RunSteps(2);
        Touch(touch.link);
        ASSERT_EQ(sickle->IsHooked(touch.link), touch.hooks);
        if (touch.hooks) {
            EXPECT_EQ(sickle->HookedBody(touch.link)->GetComponentInParent<CreatureBody>(), rival.body);
        }
        HoldTrigger(false);
        // One step more than the three allowed. Letting go also frees the sickle for the next
        // case.
        RunSteps(4);
        EXPECT_FALSE(sickle->hasJoint()) << "letting go of the trigger frees it within three steps";
        Play(1);
    }
}

TEST_F(Sickle, AHookGlintsWhereItHoldsAsTheRivalIsDraggedAndTheGlintGoesBackWithTheHook) {
    constexpr int kLink = 3;
    constexpr float kMostOff = 0.05f;  ///< units from the point of the shell that was caught
    // The pools and the battle's effects have to exist before the hook catches, or there would be
    // no glint to show.
    Make<PoolManager>();
    ObjectBuilder::Spawn(Assets::ReadJson(Assets::PathOf("battle/battle_common", ".scene.json"))["objects"]["Effects"]);
    const auto glints = [&] {
        std::vector<Ref<ParticleController>> shown = sickle->GetComponentsInChildren<ParticleController>();
        // Glints that are switched off may still hang below the sickle, so only the active ones
        // count.
        std::erase_if(shown, [](const Ref<ParticleController>& glint) { return !glint->object().activeInHierarchy(); });
        return shown;
    };
    HoldTrigger(true);
    RunSteps(2);
    Touch(kLink);
    ASSERT_TRUE(sickle->IsHooked(kLink));
    RunFrames(1);
    ASSERT_EQ(glints().size(), 1u);
    const Ref<ParticleController> glint = glints().front();
    const Transform& shell = sickle->HookedBody(kLink)->transform();
    // The point is kept in the shell's own coordinates, so it can be found again wherever the
    // rival is dragged or turned.
    const Vector3 caught = shell.PointToLocal(glint->transform().position());

    const Vector3 from = rival.position();
    // The rival stands at positive z, so walking this way pulls the chain tight and drags it
    // along.
    holder.input->walk = {0, 0, -1};
    for (int frame = 0; frame < 150; ++frame) {
        // Repeated each frame, because it also fills up the stamina that holding uses.
        HoldTrigger(true);
        RunFrames(1);
        EXPECT_LT(Distance(glint->transform().position(), shell.PointToWorld(caught)), kMostOff) << "frame " << frame;
    }
    ASSERT_TRUE(sickle->IsHooked(kLink));
    EXPECT_GT(Distance(rival.position(), from), 0.5f) << "the rival came along";

    HoldTrigger(false);
    holder.input->walk = {};
    RunSteps(4);
    EXPECT_FALSE(sickle->hasJoint());
    EXPECT_TRUE(glints().empty());
    // The glint is switched off, not destroyed, so the reference taken earlier can still be asked.
    EXPECT_FALSE(glint->object().activeSelf()) << "back in its pool";
}

}  // namespace
}  // namespace zentrox
