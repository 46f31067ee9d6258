/*
 * Follows gadgets from being taken up, through being held and swung, to being dropped and removed.
 * Tests put a gadget in a hand with Give or on the stage with Lay, advance the simulation, and
 * then read its state, its owner and the distance between hand and grip.
 * Physics::stats().worstJointGap is the common measure of whether a hold stays shut under load.
 * The last tests turn to the registry of gadgets on the stage, the catalogue of types and the
 * camera that circles a gadget.
 */
#include "battle/cameras/delta_rotate.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/bounds/dead_altitude.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/scene/object_builder.h"
#include "framework/physics/layer_util.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/chains/spline_chain_long.h"
#include "gadgets/disposed_gadget.h"
#include "gadgets/kinds/gadget_flail.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

using State = Gadget::eSTATE;

class Holding : public GadgetTest {};

class EveryGadget : public GadgetTest, public testing::WithParamInterface<std::tuple<eCreatureType, int>> {};

// One fighter works through the whole catalogue with the same hand, so each pass has to leave that
// hand empty and the dropped gadget destroyed before the next Give.
TEST_P(EveryGadget, IsHeldSwungAndDropped) {
    const auto [kind, hand] = GetParam();
    const Fighter fighter = EnterSettled(kind);
    for (const GadgetDictionary::GadgetInfo& row : GadgetDictionary::Instance()->gadgetInfos()) {
        if (row.gadgetType() == eGadgetType::None) {
            continue;
        }
        SCOPED_TRACE(EnumName(row.gadgetType()));
        const Ref<Gadget> gadget = Give(fighter, row.gadgetType(), hand);
        EXPECT_EQ(gadget->gadgetType(), row.gadgetType());
        EXPECT_FALSE(row.GetName().empty());
        Play(1);

        // Refilled for each row, so that a swing is not weakened by what the earlier gadgets cost
        // the arm.
        fighter.arms->SetArmStamina(hand, 1);
        fighter.input->arms[hand].punches = true;
        // The wait is meant to run out: it lasts the full 0.8 seconds of the swing and returns
        // early only if a joint opens past 0.15.
        EXPECT_FALSE(PlayUntil([] { return Physics::stats().worstJointGap > 0.15f; }, 0.8f));
        fighter.input->arms[hand].punches = false;
        EXPECT_TRUE(gadget->isEquiped());
        EXPECT_LT(fighter.tilt(), 25);

        fighter.arms->Purge(hand, false, false);
        EXPECT_EQ(gadget->state(), State::Purged);
        Play(0.2f);
        DestroyNow(gadget->object());
    }
    EXPECT_EQ(Physics::stats().nonFinite, 0);
}

// Two creatures and two hands make four runs of the whole catalogue.
INSTANTIATE_TEST_SUITE_P(LightestAndHeaviest, EveryGadget,
                         testing::Combine(testing::Values(eCreatureType::RedRock, eCreatureType::Tasmanian),
                                          testing::Values(0, 1)));

TEST_F(Holding, AGadgetWithinReachGlidesIntoTheHandInHalfASecond) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Transform> hand = fighter.arms->GetHandNode(1, eGadgetCategory::Sword);
    // Six units is out of reach, so half a second of holding `takes` must change nothing. The
    // input stays pressed, and the second sword, 1.2 units away, is then taken within 0.2 seconds.
    const Ref<Gadget> far = Lay(eGadgetType::Sword, hand->position() + Vector3{6, 0, 0});
    fighter.input->arms[1].takes = true;
    Play(0.5f);
    EXPECT_FALSE(far->isEquiped());

    const Ref<Gadget> near = Lay(eGadgetType::Sword, hand->position() + Vector3{1.2f, 0, 0});
    ASSERT_TRUE(PlayUntil([&] { return near->isEquiped(); }, 0.2f));
    const float takenAt = Time::now();
    // canPurge turning true marks the end of the glide, so the time since the sword was taken
    // measures the glide itself.
    ASSERT_TRUE(PlayUntil([&] { return near->canPurge(); }, 1));

    EXPECT_NEAR(Time::now() - takenAt, 0.5f, 0.04f);
    EXPECT_THAT(near->transform().position(), IsNear(hand->position(), 0.1f));
    EXPECT_EQ(near->parentArm(), fighter.arms->GetArmPhysics(1));
    EXPECT_EQ(near->object().layer(), Layer::kP0GadgetInner);
}

TEST_F(Holding, AGadgetCaughtFastStaysInTheClawAsItsHolderIsDraggedOff) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Gadget> shield = Give(fighter, eGadgetType::Shield);
    const Ref<Transform> hand = fighter.arms->GetHandNode(0, eGadgetCategory::Shield);
    Play(1);
    const Ref<Joint> snag = shield->object().AddComponent<SixAxisJoint>();
    // The joint is given no second body and locks all linear motion, which holds the shield where
    // it is while the body is pulled away from it.
    snag->Edit().SetLinearMotion(AxisMotion::Locked);

    float widest = 0;
    for (int step = 0; step < 50; ++step) {
        // Set again before each step, or the caught shield would soon slow the body and the pull
        // would fade.
        fighter.body->mainRigidbody()->SetVelocity(Vector3::back * 40);
        RunSteps(1);
        // Keeps the widest gap of all the steps, since a claw that opened and closed again would
        // pass a check made only at the end.
        widest = std::max(widest, Distance(shield->transform().position(), hand->position()));
    }
    EXPECT_LT(widest, 0.15f);
}

TEST_F(Holding, ADroppedGadgetIsNobodysUntilItLiesIdleUnlessAClawHasReservedIt) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<AttackSensorScissor> left = fighter.arms->GetAttackSensorScissor(0);
    const Ref<AttackSensorScissor> right = fighter.arms->GetAttackSensorScissor(1);
    const Ref<Gadget> sword = Give(fighter, eGadgetType::Sword);
    sword->SetFlag(eGadgetFlags::FixedOwner);
    Play(0.5f);
    fighter.arms->Purge(0, false, false);

    sword->ReservePickup(right);
    // The reservation lets the right claw take the sword straight after the drop, before it has
    // come to rest.
    EXPECT_TRUE(sword->CanEquip(right));
    Play(0.6f);
    // After 0.6 seconds the reservation no longer helps, and neither claw may take the sword for
    // 2.3 more. At 2.9 seconds it still belongs to the team; by 3.1 it lies on the default layer.
    EXPECT_FALSE(PlayUntil([&] { return sword->CanEquip(left) || sword->CanEquip(right); }, 2.3f));
    EXPECT_EQ(sword->teamId(), eTEAM_ID::P0);

    Play(0.2f);
    EXPECT_EQ(sword->object().layer(), Layer::kDefault);
    EXPECT_TRUE(sword->CanEquip(left));
    // With the owner fixed, only the left claw, which held the sword before, may have it again.
    // The earlier reservation gives the right one no claim.
    EXPECT_FALSE(sword->CanEquip(right));
}

TEST_F(Holding, LosingAGadgetInMidGlideMakesNoJointAndBarsItForASecond) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Gadget> sword = Lay(eGadgetType::Sword, {-3, 1, 4});
    sword->RequestEquip(fighter.arms, 0);
    // The glide takes half a second, so the purge at 0.3 seconds catches the sword on its way,
    // before a joint to the hand is due.
    Play(0.3f);
    fighter.arms->Purge(0, false, false);

    Play(0.9f);
    EXPECT_EQ(sword->state(), State::Idle);
    EXPECT_FALSE(sword->equipRigidbody());
    // Asked without naming a claw, so that the answer rests on the gadget's own wait: still barred
    // at 0.9 seconds after the loss, free at 1.1.
    EXPECT_FALSE(sword->CanEquip(nullptr));
    Play(0.2f);
    EXPECT_TRUE(sword->CanEquip(nullptr));
}

TEST_F(Holding, ATwoHandWeaponRestsInBothClawsAndCanBeTakenUpAgain) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Gadget> weapon = Give(fighter, eGadgetType::Craymore);
    // Shared by both halves of the test, so the weapon must rest as steadily after being taken up
    // again as it did when first given.
    const auto expectSteady = [&] {
        Play(4);
        const Vector3 tip = weapon->tipPosition();
        // Tip and shaft are recorded half a second before the grips are read, so any sway in
        // between counts against the limits below.
        const Ray shaft{tip, weapon->aimDirection()};
        Play(0.5f);
        EXPECT_LT(Distance(tip, weapon->tipPosition()), 0.5f);
        EXPECT_GT(tip.y, 2);
        for (const int hand : {0, 1}) {
            const Vector3 grip = fighter.arms->GetHandNode(hand, eGadgetCategory::Sword)->position();
            // The length of this cross product is the grip's distance from the line of the shaft,
            // provided the direction has length 1. A hand 2 units down the shaft and 0.2 to the
            // side gives 0.2, within the limit.
            EXPECT_LT(Cross(shaft.direction, grip - shaft.origin).magnitude(), 0.3f);
            EXPECT_EQ(fighter.arms->GetGadgetType(hand), eGadgetType::Craymore);
        }
    };
    expectSteady();

    // Letting go with one hand empties both, as the type read from hand 1 shows.
    fighter.arms->Purge(0, false, false);
    Play(6);
    EXPECT_EQ(fighter.arms->GetGadgetType(1), eGadgetType::None);
    EXPECT_NEAR(weapon->centerPosition().y, 0.3f, 0.4f);
    // The length from origin to tip must survive the hold and the fall; a weapon whose parts had
    // shifted against each other would fail here.
    EXPECT_NEAR(Distance(weapon->transform().position(), weapon->tipPosition()), weapon->Range(), 0.1f);

    // Taken up by the other hand this time, so the hold must not depend on which claw comes first.
    weapon->RequestEquip(fighter.arms, 1);
    expectSteady();
}

TEST_F(Holding, ATwoHandWeaponTakenUpDrawsTheOtherClawToItsGripWithoutTearingEitherOpen) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    for (const eGadgetType type : {eGadgetType::Craymore, eGadgetType::Hammer}) {
        SCOPED_TRACE(EnumName(type));
        const Ref<Gadget> weapon = Give(fighter, type);
        // Watches the gap all through the time in which the second claw is drawn to its grip, when
        // the joints are under most strain.
        EXPECT_LT(WorstJointGapWithin(1.5f), 0.1f) << "given";
        fighter.arms->Purge(0, false, false);
        Play(4);
        weapon->RequestEquip(fighter.arms, 1);
        EXPECT_LT(WorstJointGapWithin(2), 0.1f) << "taken up again";
        for (const int hand : {0, 1}) {
            EXPECT_EQ(fighter.arms->GetGadgetType(hand), type);
        }
        // Both hands must be empty and the old weapon gone before the next type is given to the
        // same fighter.
        fighter.arms->Purge(0, false, false);
        DestroyNow(weapon->object());
        Play(1);
    }
}

TEST_F(Holding, ABlastBetweenTheClawsNeverPullsATwoHandWeaponsSecondGripOpen) {
    // A blast that meets arms and gadgets alike swells between the claws and carries them apart along the handle.
    constexpr float kMostGripGap = 0.1f;  ///< units
    constexpr float kMostGap = 0.25f;     ///< of a link's length, in any joint
    // Each pass enters its own fighter 20 units further on, at 20, 40 and 60, clear of those left
    // standing from earlier passes.
    float place = 0;
    for (const float along : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(Format("the blast {0} of the way to the second claw", along));
        const Fighter fighter = EnterSettled(eCreatureType::Hishigani, {place += 20, 0, 0});
        const Ref<Gadget> halberd = Give(fighter, eGadgetType::Helberd);
        Play(2);
        const Ref<RigidBody> swing = halberd->transform().Find("Swing")->object().GetComponent<RigidBody>();
        // The second joint on the swing body closes the loop to the other claw. The test relies on
        // that order, and at() throws if there are fewer than two.
        const Ref<Joint> second = swing->object().GetComponents<Joint>().at(1);
        const Vector3 first = fighter.arms->GetHandNode(0, eGadgetCategory::Sword)->position();
        const Vector3 other = fighter.arms->GetHandNode(1, eGadgetCategory::Sword)->position();
        // The blast starts on the straight line between the hands: 0.25 puts it a quarter of the
        // way from hand 0 to hand 1.
        Instantiate(LoadTemplate("effects/explosion"), first + (other - first) * along, Quaternion::identity);

        float gripGap = 0;
        float worst = 0;
        // Shows that the blast took hold at all. Had it missed, both gap limits would be met
        // without proving anything.
        float fastest = 0;  ///< of the weapon or the claw that it closes the loop on
        for (int step = 0; step < 75; ++step) {
            RunSteps(1);
            const JointSettings& grip = second->settings();
            // The two anchors are one point while the grip is shut, so the distance between them
            // is the opening in units. The settings are read afresh in each step, in case the
            // anchors move.
            gripGap = std::max(gripGap, Distance(swing->SimulatedPoint(grip.anchor),
                                                 second->connectedBody()->SimulatedPoint(grip.connectedAnchor)));
            worst = std::max(worst, Physics::stats().worstJointGap);
            fastest =
                std::max({fastest, swing->velocity().magnitude(), second->connectedBody()->velocity().magnitude()});
        }
        // Held shut by both arms, the loop is thrown as one: the weapon no longer whips round at 65 units a second.
        EXPECT_GT(fastest, 12) << "the blast flung the weapon and claws";
        EXPECT_LT(gripGap, kMostGripGap);
        EXPECT_LT(worst, kMostGap);
        for (const int hand : {0, 1}) {
            EXPECT_EQ(fighter.arms->GetGadgetType(hand), eGadgetType::Helberd);
        }
    }
}

TEST_F(Holding, AShortTwoHandWeaponIsHeldToItsFirstClawAsCloseAsAStoutLinkIs) {
    // A gap is measured against a body's longest collider, and the swing body of the three-section staff is its short
    // middle section, 0.36 long. Pressed down by what no claw can hold back, the grip stood a tenth of a unit off its
    // claw, 0.30 of the section's length.
    constexpr float kPressSpeed = 6;  // units a second
    const Fighter fighter = EnterSettled(eCreatureType::Tasmanian);
    const Ref<Gadget> staff = Give(fighter, eGadgetType::ThreeSction);
    Play(2);
    const Ref<RigidBody> swing = staff->transform().Find("Swing")->object().GetComponent<RigidBody>();
    // As heavy as a rival's shell that falls on it, or heavier.
    const Ref<SceneObject> press = SceneObject::Create("Press");
    press->transform().SetPosition(swing->position() + Vector3{0, 1, 0});
    press->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    // Kinematic, so neither the staff nor the claws can slow it; the hold has to give way without
    // opening.
    press->AddComponent<RigidBody>()->SetKinematic(true);
    float worst = 0;
    for (int step = 0; step < 25; ++step) {
        // The lower face starts 0.7 above the middle of the swing body. With steps of 0.02 seconds
        // it would sink 0.12 a step and 3 units in all, well past the staff's starting height.
        press->transform().SetPosition(press->transform().position() +
                                       Vector3{0, -kPressSpeed * Time::kStepSeconds, 0});
        RunSteps(1);
        worst = std::max(worst, Physics::stats().worstJointGap);
    }
    EXPECT_LT(worst, 0.15f);
    for (const int hand : {0, 1}) {
        EXPECT_EQ(fighter.arms->GetGadgetType(hand), eGadgetType::ThreeSction);
    }
}

TEST_F(Holding, AStandAloneHolderGripsItsGadgetForThePlayersSideAsItStarts) {
    // The stick starts about 2.2 units from its holder. After 0.1 seconds it must be within 0.5,
    // too soon for the half-second glide into a creature's hand.
    const Ref<SceneObject> holder =
        Spawn(R"({"position": [3, 1, 0], "components": {"TestEquipGadget": {"_gadget": "Stick"}},
        "children": {"Stick": {"position": [0, 1, 2], "components": {"RigidBody": {}, "BoxCollider": {}, "Gadget": {}}}}})");
    const Ref<Gadget> stick = holder->GetComponentInChildren<Gadget>();
    ASSERT_TRUE(stick);
    Play(0.1f);
    EXPECT_EQ(stick->state(), State::Equiped);
    EXPECT_EQ(stick->teamId(), eTEAM_ID::P0);
    EXPECT_LT(Distance(stick->transform().position(), holder->transform().position()), 0.5f)
        << "held at once, without the glide into a hand";
}

TEST_F(Holding, APunchDrivesTheFlailsBallRoundWithinItsChainsLength) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<GadgetFlail> flail = Give(fighter, eGadgetType::Frail).As<GadgetFlail>();
    const Ref<SplineChainLong> chain = flail->GetComponentInChildren<SplineChainLong>();
    Play(2);

    float swept = 0;
    float longest = 0;
    fighter.input->arms[0].punches = true;
    for (int step = 0; step < 60; ++step) {
        const Vector3 before = chain->chainVector();
        RunSteps(1);
        // Adds up the turn of each step whatever its direction, so the limit asks for three
        // quarters of a turn in total, not for one clean circle.
        swept += Angle(before, chain->chainVector());
        longest = std::max(longest, flail->chainDistance());
    }
    EXPECT_GT(swept, 270);
    // The chain may stretch by 8 percent: one 3 units long may reach 3.24.
    EXPECT_LT(longest, chain->length() * 1.08f);
}

// A flail that lies on the stage rests its ball on the ground; one held high from the start, as in the claw of a
// creature that rides a rock down, keeps its chain whole.
TEST_F(Holding, AFlailRestsItsBallOnTheGroundUnlessAClawHoldsIt) {
    // Entered high up and not settled, so the flail is made far above the ground. One step is
    // enough to show whether the ball starts within the chain's length or is left behind.
    const Fighter fighter = Enter(eCreatureType::Zwi, {0, 12, 0});
    const Ref<GadgetFlail> held = Give(fighter, eGadgetType::Frail).As<GadgetFlail>();
    RunSteps(1);
    EXPECT_LT(Physics::stats().worstJointGap, 0.15f);
    EXPECT_LT(held->chainDistance(), held->GetComponentInChildren<SplineChainLong>()->length() * 1.08f);

    const Ref<GadgetFlail> laid = MakeGadget(eGadgetType::Frail, {6, 1, 0}).As<GadgetFlail>();
    RunSteps(1);
    // A negative height means the ball lies lower than the handle end of the chain after a single
    // step.
    EXPECT_LT(laid->GetComponentInChildren<SplineChainLong>()->chainVector().y, 0);
}

TEST_F(Holding, AStagesGadgetSurvivesAWaveAndLeavesTheRegistryWhenItFallsOut) {
    // Has to exist before anything falls, as it is what removes the mace at the end.
    Make<DeadAltitude>();
    const auto marker = Spawn(R"({"position": [0, 1, 0], "components": {"DisposedGadget": {"_gadget": "Mace"}}})");
    Spawn(R"({"components": {"DisposedGadget": {"_gadget": "StageObj"}}})");  // a type that has no row
    const Ref<Gadget> dropped = Lay(eGadgetType::Knife, {3, 1, 0});
    Play(1.2f);

    BattleGadgetManager& registry = *BattleGadgetManager::Instance();
    const Ref<Gadget> offered = marker->GetComponent<DisposedGadget>()->gadgetInstance;
    // The knife is 1 unit from this point and the mace 2. The stage search still returns the mace,
    // so it passes over gadgets that no marker offers.
    EXPECT_EQ(registry.GetNearest({2, 1, 0}, 5), dropped);
    EXPECT_EQ(registry.GetNearestStage({2, 1, 0}, Vector3::right, 5), offered);
    EXPECT_FALSE(registry.GetNearest({5, 1, 0}, 2));

    // Neither gadget is held, yet only the knife goes: one offered by a marker is spared. The
    // frames that follow let the removal take effect before the references are tested.
    registry.DestoryElseEquiped();
    RunFrames(2);
    EXPECT_FALSE(dropped);
    ASSERT_TRUE(offered);

    // Freed to move and set far below the stage, to be removed as a gadget that fell out. The
    // registry must then be empty, and a search of 100 units must not find a stale entry.
    offered->SetKinematic(false);
    offered->transform().SetPosition({0, -30, 0});
    Play(0.1f);
    EXPECT_FALSE(offered);
    EXPECT_TRUE(registry.allGadgets().empty());
    EXPECT_FALSE(registry.GetNearestStage({}, Vector3::right, 100));
}

TEST_F(Holding, TheCatalogueWrapsRoundAndReadsOnlyRealItemIds) {
    const GadgetDictionary& catalogue = *GadgetDictionary::Instance();
    const eGadgetType last = catalogue.gadgetInfos().back().gadgetType();
    // The list is a ring that starts at None: one step past the last type leads to None, and one
    // step back from None leads to the last. An invalid type gets the row of None, not a null.
    EXPECT_EQ(catalogue.NextGadget(last, 1), eGadgetType::None);
    EXPECT_EQ(catalogue.NextGadget(eGadgetType::None, -1), last);
    EXPECT_EQ(catalogue.GetGadgetInfo(eGadgetType::Invalid)->gadgetType(), eGadgetType::None);

    EXPECT_EQ(GadgetDictionary::ItemIdToType(catalogue.GetGadgetInfo(eGadgetType::Nunchaku)->itemId()),
              eGadgetType::Nunchaku);
    // Text that matches no row reads as None, whether it is cut short or carries an unknown name.
    for (const char* text : {"", "Gad", "Gadget", "GadgetSpoon"}) {
        EXPECT_EQ(GadgetDictionary::ItemIdToType(text), eGadgetType::None) << text;
    }
}

TEST_F(GadgetTest, AGadgetCameraCirclesItsMiddleFromFurtherAwayTheLongerItIs) {
    const auto rig = Make<DeltaRotateGadgetCamera>();
    const auto scaleFor = [&](eGadgetType type, Vector3 position) {
        const Ref<Gadget> gadget = Lay(type, position);
        // The same rig serves both gadgets, which lie 20 units apart, so it has to let go of the
        // first target and move to the second. Three frames give it time to follow.
        rig->SetTarget(gadget);
        RunFrames(3);
        EXPECT_THAT(rig->transform().position(), IsNear(gadget->centerPosition(), 0.01f));
        return rig->transform().localScale().x;
    };
    const float forKnife = scaleFor(eGadgetType::Knife, {10, 5, 0});
    // Rules out a scale that was never set, which would make the comparison with the sword too
    // easy to pass.
    EXPECT_GT(forKnife, 0);
    EXPECT_GT(scaleFor(eGadgetType::Sword, {-10, 5, 0}), forKnife);
}

}  // namespace
}  // namespace zentrox
