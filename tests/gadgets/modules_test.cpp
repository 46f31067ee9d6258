/*
 * Tests the parts that gadgets are put together from: chain links and their bodies, thrust and
 * energy, blade forms, staff sections, effects, thrusters and grips. The link tests run a job on
 * plain data with no scene. The others build objects from JSON or give a gadget to a settled
 * fighter, then act through the fighter's input, since several of these parts do their work only
 * while held. Where a part is stepped by hand, the test calls it before each physics step, as its
 * holder would.
 */
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/joint.h"
#include "engine/render/effects/line_renderer.h"
#include "gadgets/chains/spline_chain_long.h"
#include "gadgets/kinds/gadget_twohand_shuriken.h"
#include "gadgets/modules/anchor_glide.h"
#include "gadgets/modules/power_modules.h"
#include "tests/engine/physics/rigs.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class GadgetModules : public GadgetTest {
protected:
    /// A bare two-hand weapon of that class. `fields` and `children` are JSON members, each with a comma at its end.
    Ref<Gadget> MakeStaff(std::string className, std::string fields, std::string children) {
        // Locks the three motions, so the swinging body cannot shift from its joint. The same
        // settings serve both joints, one for each hand.
        const std::string grip = R"({"xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"})";
        // The given fields go in ahead of "_swingBody" and the children ahead of "Swing". As a
        // member follows in both places, an empty string also leaves valid JSON. The second
        // joint's key ends in "#2" because two equal keys in one object would clash.
        return Spawn(R"({"components": {")" + className + R"(": {)" + fields +
                     R"("_swingBody": "Swing", "_gadgetParam": {"_twoHand": true}}}, "children": {)" + children +
                     R"("Swing": {"components": {"RigidBody": {}, "SixAxisJoint": )" + grip +
                     R"(, "SixAxisJoint#2": )" + grip + "}}}}")
            ->GetComponent<Gadget>();
    }
};

TEST(ChainLinks, FollowTheCurveUnlessTheChainIsStretchedOrWoundIn) {
    // Five links over three curve points put link 2 halfway, right on the sagging middle point.
    // Each link's right axis points on to the next link.
    SplineChainJob job{._chain = std::vector<LocalTransformCache>(5), ._spline = {{0, 0, 0}, {0, -3, 5}, {0, 0, 10}}};
    job.Execute();
    EXPECT_THAT(job._chain[2].localPos, IsNear({0, -3, 5}));
    EXPECT_LT(Angle(job._chain[0].localRot * Vector3::right, job._chain[1].localPos - job._chain[0].localPos), 0.1f);

    // Stretched, the chain ignores the sag and runs straight from end to end. Ten units over five
    // links give two each, with centres at 1, 3, 5, 7 and 9, so link 3 sits at 7.
    job.outLength = true;
    job.Execute();
    EXPECT_THAT(job._chain[3].localPos, IsNear({0, 0, 7}));

    // With a start index equal to the number of links, none is paid out, and even the last one
    // lies at the start.
    job.chainStartIndex = 5;
    job.Execute();
    EXPECT_THAT(job._chain[4].localPos, IsNear({0, 0, 0}));
}

TEST(ChainLinks, LieEvenlyAlongAChainWhoseBodiesWaitBunchedAtItsStart) {
    // Three bodies of a half paid-out chain wait wound in at its start; two hang out along z.
    SplineChainJob job{._chain = std::vector<LocalTransformCache>(8),
                       ._spline = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1.2f}, {0, 0, 2.4f}}};
    // The bunched points add no length, so the eight links share 2.4 units at 0.3 each. Their
    // centres run from 0.15 to 2.25; links shared out by body instead of by length would pile up
    // at the start.
    job.Execute();
    for (int link = 0; link < 8; ++link) {
        EXPECT_THAT(job._chain[link].localPos, IsNear({0, 0, 0.3f * (static_cast<float>(link) + 0.5f)}, 0.02f))
            << "link " << link;
    }
}

TEST_F(GadgetModules, AChainThatIsReeledInAndPaidOutHangsAsItWasBuilt) {
    const auto link = [](int z, std::string hangsOn) {
        return R"({"position": [0, 0, )" + std::to_string(z) + R"(], "components": {"RigidBody": {},
            "CapsuleCollider": {"axis": "Z"}, "SixAxisJoint": {"connectedBody": ")" +
               hangsOn + R"("}}})";
    };
    const Ref<SceneObject> launcher =
        Spawn(R"({"position": [0, 20, 0], "components": {"RigidBody": {"kinematic": true},
        "SplineChainVariable": {"_bodies": ["A", "B", "C"]}}, "children": {"A": )" +
              link(1, "..") + R"(, "B": )" + link(3, "A") + R"(, "C": )" + link(5, "B") + "}}");
    SplineChainVariable& chain = *launcher->GetComponent<SplineChainVariable>();
    const Ref<RigidBody> base = launcher->GetComponent<RigidBody>();
    // This one reference is read at all three lengths, so the chain has to change the last body's
    // joint in place and may not replace it.
    const Joint& hook = *chain.GetRigidbody(2)->GetComponent<Joint>();

    // Wound in fully, only the last body is left in the chain, and it hangs straight on the base.
    chain.SetLength(0, *base, launcher->transform());
    EXPECT_EQ(chain.activeJointCountReloading(), 1);
    EXPECT_EQ(hook.connectedBody(), base);

    // A sixth of three links is half a link. The last body then skips B and hangs on A, and half
    // of the two-unit spacing puts its anchor at z = 1.
    chain.SetLength(1.0f / 6, *base, launcher->transform());
    EXPECT_EQ(hook.connectedBody(), chain.GetRigidbody(0));
    EXPECT_THAT(hook.settings().connectedAnchor, IsNear({0, 0, 1}));

    chain.SetLength(1, *base, launcher->transform());
    EXPECT_EQ(chain.activeJointCountReloading(), 3);
    EXPECT_EQ(hook.connectedBody(), chain.GetRigidbody(1));
    // At full length the anchor is back at the spacing the bodies were built with: C at 5 less B
    // at 3 makes 2.
    EXPECT_THAT(hook.settings().connectedAnchor, IsNear({0, 0, 2}));
}

TEST_F(GadgetModules, ThrustPullsTheHolderAlongAndTheArmPaysOnceTheEnergyIsGone) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Gadget> gadget = MakeGadget(eGadgetType::Mace);
    GadgetModuleThrust thrust;
    GadgetEnegyConsume energy;
    thrust.Setup(gadget);
    energy.Setup(gadget, 0.5f, true);
    // A gadget that nobody holds has no one to pull, so the thrust reports false until it is
    // equipped.
    EXPECT_FALSE(thrust.FixedUpdateThrust(1));
    fighter.arms->Equip(gadget, 0, false);

    int steps = 0;
    // Runs until the module's own energy is gone and the arm starts to pay, which takes about 100
    // steps. The limit of 200 ends the loop if that never happens.
    for (; energy.staminaWastePerSec() == 0 && steps < 200; ++steps) {
        energy.Step();
        // The order matters: thrust is tried only after the energy for it has been granted.
        ASSERT_TRUE(energy.Consume(1) && thrust.FixedUpdateThrust(0.5f));
        RunSteps(1);
    }
    EXPECT_NEAR(steps, 100, 2);
    EXPECT_GT(fighter.position().magnitude(), 4);

    // With both the module's energy and the arm's stamina at zero, there is nothing left to pay
    // with and the request is refused. A step after that refusal already restores some energy.
    fighter.arms->SetArmStamina(0, 0);
    EXPECT_FALSE(energy.Consume(1));
    energy.Step();
    EXPECT_GT(energy.Energy(), 0);
    DestroyNow(gadget->object());
}

TEST_F(GadgetModules, OnlyATapChangesABladesForm) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const auto blade = MakeStaff("GadgetTwoHandBardiche", R"("_anim": "Blade", "_animState": ["shut", "open"],)",
                                 R"("Blade": {"components": {"Animator": {"animations":
                                     {"start": "shut", "states": {"shut": {}, "open": {}}}}}},)")
                           .As<GadgetTwohandShurikenTr>();
    fighter.arms->Equip(blade, 0, false);
    // Waits half a second before each press to keep it apart from the one before, and a moment
    // after the release, because the form is judged only once the length of the press is known.
    const auto formAfterPress = [&](float seconds) {
        Play(0.5f);
        fighter.input->arms[0].guards = true;
        Play(seconds);
        fighter.input->arms[0].guards = false;
        Play(0.1f);
        return blade->form();
    };

    EXPECT_EQ(formAfterPress(0.1f), 1);
    // Held for 0.4 seconds the press is too long for a tap, so the form stays at 1; the next short
    // one turns it back to 0.
    EXPECT_EQ(formAfterPress(0.4f), 1);
    EXPECT_EQ(formAfterPress(0.1f), 0);
}

TEST_F(GadgetModules, AStaffInSectionsKeepsItsEndsAsItAppearsAndSpinsWhenThrown) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<Gadget> staff = MakeStaff("GadgetTwohandTwinThree", R"("_main": "Swing", "_chains": ["End"],)",
                                        R"("End": {"position": [0, 2, 0]},)");
    const Transform& end = *staff->transform().Find("End");
    fighter.arms->Equip(staff, 0, false);
    RunFrames(5);
    // The end was built two units from the middle, and five frames after the staff jumps to the
    // hand it must still be about there, not left behind where the staff was spawned.
    EXPECT_NEAR(Distance(end.position(), staff->mainRigidbody()->position()), 2, 0.3f);

    Play(1);
    Throw(fighter, {0, 1, 1});
    Play(0.5f);
    const RigidBody& flight = *staff->mainRigidbody();
    // The spin is turned into the staff's own axes first, so the check holds whichever way the
    // staff points in flight.
    EXPECT_GT(flight.transform().DirectionToLocal(flight.angularVelocity()).x, 5);
}

TEST_F(GadgetModules, EffectsShowWhileAGadgetIsInUseAndShortLivedOnesRemoveThemselves) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<SceneObject> torch = Spawn(R"({
        "components": {"Gadget": {}, "EffectOnGadget": {"_prefab": "Flame", "_effectTransform": [{"localPos": [0, 2, 0]}]}},
        "children": {"Flame": {"active": false}}})");
    const auto line = Spawn(R"({"components": {"LineRenderer": {}, "LineFadeout": {"_lifeTime": 1}}})");
    const auto puff = Spawn(R"({"components": {"DeadTime2Pool": {"_time": 1}}})");
    Play(0.5f);
    // Child 0 is the flame that serves as the pattern and stays inactive. Child 1 is the copy made
    // from it, and that is the one to watch.
    const SceneObject& flame = torch->transform().child(1).object();
    EXPECT_FALSE(flame.activeSelf());
    // Half of the one-second life is over, so the colour has faded to half.
    EXPECT_NEAR(line->GetComponent<LineRenderer>()->startColor().r, 0.5f, 0.05f);
    EXPECT_TRUE(puff);

    fighter.arms->Equip(torch->GetComponent<Gadget>(), 0, false);
    // Together with the 0.5 seconds above this makes 1.1, just past the one-second life of both
    // the line and the puff.
    Play(0.6f);
    EXPECT_TRUE(flame.activeSelf());
    EXPECT_FALSE(line);
    EXPECT_FALSE(puff);
}

TEST_F(GadgetModules, AThrusterFiresOnlyDuringADash) {
    const Fighter fighter = Enter(eCreatureType::Zwi);
    // The nozzle is spawned under the fighter's body, because it has to find out from the body
    // above it whether a dash is on.
    const auto nozzle = Spawn(R"({"components": {"Thruster": {"_objects": ["Jet"]}}, "children": {"Jet": {}}})",
                              fighter.body->transform());
    const SceneObject& jet = nozzle->transform().child(0).object();
    Play(2);
    EXPECT_FALSE(jet.activeSelf());

    fighter.input->walk = Vector3::forward;
    fighter.input->dashes = true;
    EXPECT_TRUE(PlayUntil([&] { return jet.activeSelf(); }, 1));
    fighter.input->dashes = false;
    EXPECT_TRUE(PlayUntil([&] { return !jet.activeSelf(); }, 2));
}

TEST_F(GadgetModules, AGripBegunOnAFastBodyIsShutWhereTheSimulationHasIt) {
    // A parry's catch or a second grip is made during the frame, while a fast weapon is shown up to a step behind
    // where the simulation has it; it must close the joint there, not on the screen.
    float place = 0;
    // Each round stands 20 units further along x. Both values of onConnected are tried because the
    // glide may work from either body, and the two anchors must meet in both cases.
    for (const bool onConnected : {false, true}) {
        const Ref<RigidBody> claw = rigs::MakeBall({place += 20, 5, 0});
        const Ref<RigidBody> weapon = rigs::MakeCrate({place, 5, 1.5f}, {0.3f, 0.3f, 2});
        for (const Ref<RigidBody>& body : {claw, weapon}) {
            body->SetUseGravity(false);
            body->SetInterpolate(true);
        }
        claw->SetVelocity({-3, 0, 0});
        weapon->SetVelocity({27, 0, 0});
        weapon->SetAngularVelocity({0, 6, 0});
        Play(0.1f);
        // Goes on until the frame falls well between two steps. Only then do the shown and the
        // simulated place of a body moving at 27 units a second differ enough to tell which one
        // was used.
        for (int frame = 0; frame < 30 && Time::stepFraction() < 0.4f; ++frame) {
            RunFrames(1);
        }
        ASSERT_GT(Time::stepFraction(), 0.4f);
        ASSERT_GT(Distance(weapon->transform().position(), weapon->position()), 0.1f) << "the weapon is shown behind";

        const Ref<Joint> joint = weapon->object().AddComponent<FixedJoint>();
        // The joint must not work out the connected anchor by itself, or the match measured below
        // would be its doing and not the glide's.
        joint->Edit().autoConnectedAnchor = false;
        joint->Edit().anchor = {0, 0, -1};
        joint->SetConnectedBody(claw);
        AnchorGlide glide;
        glide.Begin(*joint, onConnected, {});
        const JointSettings& grip = joint->settings();
        // Both anchors are turned into world points by the simulated poses. By the shown poses, a
        // wrong grip could look closed.
        EXPECT_LT(Distance(weapon->SimulatedPoint(grip.anchor), claw->SimulatedPoint(grip.connectedAnchor)), 0.01f)
            << "on connected " << onConnected;

        DestroyNow(claw->object());
        DestroyNow(weapon->object());
    }
}

}  // namespace
}  // namespace zentrox
