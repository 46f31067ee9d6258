/*
 * Works chained gadgets through a fighter's inputs and checks two things side by side: the mode
 * that the gadget reports and how well its physics holds together. A tap or a hold of the guard
 * input on arm 0 sends a launcher's chain out or winds it in, and lets a strung blade out or folds
 * it. Joint gaps are gathered by PlayWatching into worstGap, which a test reads at its end. A
 * gadget is given half a second in the hand before it is used, so that the pull of being picked up
 * is not taken for a fault of the chain.
 */
#include <limits>

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "gadgets/chains/gadget_chain_hook.h"
#include "gadgets/chains/gadget_chain_launcher.h"
#include "gadgets/chains/gadget_garian.h"
#include "gadgets/chains/spline_chain_long.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Chains : public GadgetTest {
protected:
    // The launcher comes back already settled in the hand and wound in, so a caller may tap
    // straight away.
    Ref<GadgetChainLauncher> GiveLauncher(const Fighter& fighter) {
        const auto launcher = Give(fighter, eGadgetType::Anchor).As<GadgetChainLauncher>();
        Play(0.5f);
        return launcher;
    }
    /// A gadget that a creature held and let go, left to lie loose for `seconds` with its holder well away.
    Ref<Gadget> LaidLoose(eGadgetType type, float seconds) {
        const Fighter holder = EnterSettled(eCreatureType::Zwi);
        const Ref<Gadget> gadget = Give(holder, type);
        // The gadget is properly held before it is dropped, because a gadget let go by a hand can
        // behave differently from one that never had a holder.
        Play(0.5f);
        holder.arms->Purge(0, false, false);
        holder.body->WarpPosition({20, 0, 0});
        Play(seconds);
        return gadget;
    }
    /// Presses and lets go within a tap's time.
    void Tap(const Fighter& fighter) {
        fighter.input->arms[0].guards = true;
        // The press lasts two steps, and one more runs after the release. The gadget has then seen
        // both, so a caller may check its mode at once, and a following tap counts as a new press.
        RunSteps(2);
        fighter.input->arms[0].guards = false;
        RunSteps(1);
    }
    /// Plays on while `condition` is false, and keeps the worst joint gap seen.
    bool PlayWatching(const std::function<bool()>& condition, float seconds) {
        // The gap is sampled before the condition is asked, so the moment that ends the wait is
        // counted too. Steps run through Play, RunSteps or Tap add nothing to worstGap. A
        // condition that returns false throughout turns this into plain watching for the full
        // time, and its result is then of no interest.
        return PlayUntil(
            [&] {
                worstGap = std::max(worstGap, Physics::stats().worstJointGap);
                return condition();
            },
            seconds);
    }
    /// The widest spacing of two neighbouring links of the chain, as a share of their spacing as built.
    static float WidestLinkSpacing(const SplineChain& chain) {
        const std::vector<Ref<Transform>>& links = chain.links();
        // A chain of length 10 with 20 links is built at 0.5 apiece, so neighbours 0.6 apart count
        // as 1.2. With fewer than two links the result is 0.
        const float built = chain.defaultLength() / static_cast<float>(links.size());
        float widest = 0;
        for (size_t link = 1; link < links.size(); ++link) {
            widest = std::max(widest, Distance(links[link - 1]->position(), links[link]->position()) / built);
        }
        return widest;
    }

    // Only ever grows within a test. GoogleTest builds a new fixture for each test, so none
    // inherits the gap of another.
    float worstGap = 0;
};

TEST_F(Chains, ATapShootsTheChainOutAndOnlyAHeldTriggerWindsItBack) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(fighter);
    EXPECT_EQ(launcher->chainRatio(), 0);

    float widestSpacing = 0;
    // Returns false so that it can stand in front of a real end condition: in "watchLinks() ||
    // done" it is called at each check and never ends the wait itself.
    const auto watchLinks = [&] {
        widestSpacing = std::max(widestSpacing, WidestLinkSpacing(*launcher->spline()));
        return false;
    };
    Tap(fighter);
    (void)PlayWatching(watchLinks, 0.2f);
    EXPECT_EQ(launcher->Mode(), 1);
    // Taken while the chain is still on its way, to show further down that the second tap neither
    // stopped it nor turned it back.
    const float partly = launcher->chainRatio();
    Tap(fighter);
    EXPECT_EQ(launcher->Mode(), 1) << "a tap while the chain is going out changes nothing";
    ASSERT_TRUE(PlayWatching([&] { return watchLinks() || launcher->chainRatio() == 1; }, 1.5f));
    EXPECT_GT(launcher->chainRatio(), partly);
    EXPECT_EQ(launcher->Mode(), 0);
    // The ratio says how much chain has been paid out; this checks that the links really lie
    // stretched over more than half of that length and are not heaped at the muzzle.
    EXPECT_GT(launcher->spline()->realLength(), launcher->spline()->chainLength() * 0.5f);

    fighter.input->arms[0].guards = true;
    // Far longer than a tap, so the press counts as holding the trigger and winds the chain in.
    Play(0.4f);
    fighter.input->arms[0].guards = false;
    RunSteps(2);
    const float let = launcher->chainRatio();
    // The mode stays at winding in after the release; it is the held trigger, not the mode, that
    // moves the chain.
    EXPECT_EQ(launcher->Mode(), -1);
    EXPECT_LT(let, 1);
    Play(0.4f);
    // Compared exactly, because a stopped winch must not change the ratio at all, not even by a
    // small creep.
    EXPECT_EQ(launcher->chainRatio(), let) << "letting go stops the winch";

    fighter.input->arms[0].guards = true;
    ASSERT_TRUE(PlayWatching([&] { return watchLinks() || launcher->chainRatio() == 0; }, 2));
    fighter.input->arms[0].guards = false;
    EXPECT_EQ(launcher->Mode(), 0);
    // Fully wound in, a single joint stays active.
    EXPECT_EQ(launcher->spline()->activeJointCountReloading(), 1);
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_LT(widestSpacing, 1.25f) << "the links going out and coming in stay close enough to meet";
    EXPECT_EQ(Physics::stats().nonFinite, 0);
}

// One pairing of sides and whether the hook is expected to hold.
struct Hooking {
    eTEAM_ID holder;
    eTEAM_ID target;
    bool hooks;
};

class ChainHooking : public Chains, public testing::WithParamInterface<Hooking> {};

TEST_P(ChainHooking, TheHeadCatchesACreatureOfTheOtherSideOnly) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi, {}, 0, GetParam().holder);
    // Stands 6.5 units ahead, facing the holder and in the line of the shot.
    const Fighter target = EnterSettled(eCreatureType::Zwi, {0, 0, 6.5f}, 180, GetParam().target);
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(fighter);
    EXPECT_EQ(launcher->chainHook()->teamId(), GetParam().holder);

    Tap(fighter);
    const bool hooked = PlayWatching([&] { return launcher->chainHook()->isHooked(); }, 1.5f);
    EXPECT_EQ(hooked, GetParam().hooks);
    if (hooked) {
        // Being hooked is not enough: the point held has to be near this target and not somewhere
        // on the arena.
        EXPECT_LT(Distance(launcher->chainHook()->hookPoint(), target.position()), 4);
        target.body->Kill();
        // One step is all that the hook gets to notice the death.
        RunSteps(1);
        EXPECT_FALSE(launcher->chainHook()->isHooked()) << "a dead creature is let go at once";
    }
    EXPECT_LT(worstGap, 0.1f);
}

// The P1 against P1 row shows that the two sides are compared. With the first two rows alone, a
// hook that caught everybody would pass.
INSTANTIATE_TEST_SUITE_P(Teams, ChainHooking,
                         testing::Values(Hooking{eTEAM_ID::P0, eTEAM_ID::P1, true},
                                         Hooking{eTEAM_ID::P1, eTEAM_ID::P0, true},
                                         Hooking{eTEAM_ID::P1, eTEAM_ID::P1, false}));

TEST_F(Chains, AHookLetsGoOfAPointPulledOutOfItsReach) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Fighter target = EnterSettled(eCreatureType::Zwi, {0, 0, 6.5f}, 180, eTEAM_ID::P1);
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(fighter);
    Tap(fighter);
    ASSERT_TRUE(PlayUntil([&] { return launcher->chainHook()->isHooked(); }, 1.5f));
    Play(0.3f);
    ASSERT_TRUE(launcher->chainHook()->isHooked()) << "a hold that stays on its point is kept";

    // The head stays where it is, as when the floor stands between it and the point that it caught.
    launcher->chainHook()->GetComponent<RigidBody>()->SetKinematic(true);
    // The point slips by 0.3, which is kept, and then by a further 0.6, about 0.9 in all, which is
    // not. The reach of the hold therefore lies somewhere between the two.
    target.body->WarpPosition(target.position() + Vector3{0, 0, 0.3f});
    RunSteps(2);
    ASSERT_TRUE(launcher->chainHook()->isHooked()) << "a slight slip is kept";
    target.body->WarpPosition(target.position() + Vector3{0, 0, 0.6f});
    // Both slips get the same two steps, so distance and not time makes the difference.
    RunSteps(2);
    EXPECT_FALSE(launcher->chainHook()->isHooked());
}

TEST_F(Chains, ACorpseSinksPastALooseWinchUnderItAndLeavesItOnTheFloor) {
    const Fighter holder = EnterSettled(eCreatureType::Zwi);
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(holder);
    holder.arms->Purge(0, false, false);
    holder.body->WarpPosition({20, 0, 0});
    Play(3);
    // Read after three seconds of lying loose, when the winch has come to rest, so that any later
    // shift is the corpse's doing.
    const Vector3 lying = launcher->mainRigidbody()->position();
    // Let in 1.5 units above the winch, so that it comes down on top of it.
    const Fighter heavy = Enter(eCreatureType::Tasmanian, lying + Vector3{0, 1.5f, 0});
    Play(1.5f);
    heavy.body->Kill();
    // Taken at the moment of death. The corpse has to sink more than 3 units from here while the
    // winch under it moves less than 0.5.
    const float before = heavy.position().y;
    (void)PlayWatching([] { return false; }, 10);
    EXPECT_LT(heavy.position().y, before - 3) << "the corpse still sinks";
    EXPECT_THAT(launcher->mainRigidbody()->position(), IsNear(lying, 0.5f));
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(Chains, ALinkOfTheWinchsChainPushedThroughTheFloorComesBackOnItsJoint) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(fighter);
    Tap(fighter);
    ASSERT_TRUE(PlayUntil([&] { return launcher->chainRatio() == 1; }, 1.5f));
    // Lets the chain, which has just run out to its end, calm down, so that the displaced link is
    // the one disturbance.
    Play(0.5f);

    // As when a link is paid out inside the scenery and pushed out of its far side.
    Transform& link = launcher->spline()->bodies()[3]->transform();
    // Sets the position outright, 4 units down and through the floor, without the collisions that
    // would stop a moving body.
    link.SetPosition(link.position() + Vector3{0, -4, 0});
    // The step that moves it may still leave the head apart: a jump along the chain takes two steps to follow.
    RunSteps(2);
    (void)PlayWatching([] { return false; }, 0.5f);
    EXPECT_LT(worstGap, 0.15f);
    // Closed joints alone would not do, as the rest of the chain might have followed the link
    // downwards; the link has to be back up near the floor.
    EXPECT_GT(link.position().y, -1);
}

TEST_F(Chains, ALooseFlailsHandlePressedIntoTheFloorKeepsItsChainOnIt) {
    const Ref<Gadget> flail = LaidLoose(eGadgetType::Nunchaku, 3);

    // Something that the floor cannot stop, as a growing blast, bears down on the handle alone.
    Transform& handle = flail->transform();
    const Ref<SceneObject> press = SceneObject::Create("Press");
    // The box takes the handle's rotation, so its longer side of 1.4 runs along the handle. Raised
    // by 0.8, with half a side of 0.5, it starts about 0.3 clear of a handle that lies flat.
    press->transform().SetPose(handle.PointToWorld({0, 0.4f, 0}) + Vector3{0, 0.8f, 0}, handle.rotation());
    press->AddComponent<BoxCollider>()->SetSize({1, 1.4f, 1});
    // Kinematic, so neither the floor nor the handle can hold it up.
    press->AddComponent<RigidBody>()->SetKinematic(true);
    RunSteps(1);
    constexpr float kPressSpeed = 2;  // units a second
    (void)PlayWatching(
        [&] {
            // The condition doubles as the drive: each check lowers the press by one step's worth
            // of travel. Over the half second that makes 2 * 0.5 = 1 unit.
            press->transform().SetPosition(press->transform().position() +
                                           Vector3{0, -kPressSpeed * Time::kStepSeconds, 0});
            return false;
        },
        0.5f);
    // Confirms that the press really got the handle below the floor, without which the small gap
    // checked next would prove nothing.
    EXPECT_LT(handle.PointToWorld({0, 0.4f, 0}).y, -0.3f) << "the handle is pressed into the floor";
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(Chains, ALooseSectionedStaffGainsNoEnergyFromItsOwnSections) {
    const Ref<Gadget> staff = LaidLoose(eGadgetType::ThreeSction, 3.5f);
    ASSERT_EQ(staff->state(), Gadget::eSTATE::Idle);
    const Ref<RigidBody> root = staff->purgedRigidBody();
    ASSERT_TRUE(root);

    // The root and the loose sections; the swing body rides frozen on the root.
    std::vector<Ref<RigidBody>> loose;
    for (const Ref<RigidBody>& body : staff->GetComponentsInChildren<RigidBody>()) {
        if (body->frozenAxes() != FrozenAxes::All) {
            loose.push_back(body);
        }
    }
    ASSERT_EQ(loose.size(), 3u);
    // Kinetic energy of the three bodies: half of mass times speed squared, plus the same for the
    // spin. The spin is first turned into the body's own axes, because the inertia is given along
    // those. A body of mass 2 that moves at 3 without spinning adds 9.
    const auto energy = [&] {
        float sum = 0;
        for (const Ref<RigidBody>& body : loose) {
            const Vector3 spin = body->transform().DirectionToLocal(body->angularVelocity());
            sum += body->mass() * body->velocity().sqrMagnitude() / 2 + Dot(Scale(body->inertia(), spin), spin) / 2;
        }
        return sum;
    };
    // The sum of mass times height. Multiplied by gravity it is the energy of position, so a drop
    // in it is energy that the staff may rightly turn into motion.
    const auto height = [&] {
        float sum = 0;
        for (const Ref<RigidBody>& body : loose) {
            sum += body->mass() * body->worldCenterOfMass().y;
        }
        return sum;
    };
    // Kicked along and spun, as a creature's foot sends it. The sections that it drags after it, and any that then
    // press on it, take what they gain from the root's own motion.
    root->SetVelocity({6, 0, 0});
    root->SetAngularVelocity({0, 8, 0});
    RunSteps(1);
    // Measured one step after the kick, when the joints have already passed part of it on to the
    // other sections.
    const float kicked = energy();
    // Starts at the lowest float, so the first step sets it even where energy was lost.
    float worst = -std::numeric_limits<float>::max();
    for (int step = 0; step < 100; ++step) {
        const float before = energy();
        const float lift = height();
        RunSteps(1);
        // Gravity's y is negative, hence the sign. If the summed mass times height falls by 0.1
        // under a gravity of 9.81, then 0.98 of new kinetic energy is allowed in that step.
        const float fall = -Physics::gravity().y * (lift - height());
        worst = std::max(worst, energy() - before - fall);
    }
    // Contacts that push the sections out of the floor may give back a little; sections dragged after the root for
    // nothing would add a third to the staff's energy in a step.
    EXPECT_LT(worst, 0.05f * kicked) << "of kinetic energy gained in a step beyond what the staff fell";
}

TEST_F(Chains, AHookInAClimbableWallWeighsTheChainDownAndWindsTheHolderUpToIt) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    // One unit thick around z = 10.5, so the face towards the holder is at z = 10, and it rises
    // from the floor to a height of 8.
    AddScenery("WalkableWall", {0, 4, 10.5f}, {30, 8, 1});
    const Ref<GadgetChainLauncher> launcher = GiveLauncher(fighter);
    const Ref<RigidBody> link = launcher->spline()->GetRigidbody(1);
    // Read before the shot, since the hold changes it.
    const float mass = link->mass();

    Tap(fighter);
    ASSERT_TRUE(PlayWatching([&] { return launcher->chainHook()->hookOnGround(); }, 1.5f));
    // The added weight shows in the step after the hook catches, not at the catch itself.
    RunSteps(1);
    EXPECT_FLOAT_EQ(link->mass(), mass * 50);

    const float before = fighter.position().z;
    fighter.input->arms[0].guards = true;
    Play(2);
    // The hook stays in the wall, so winding in drags the holder at least 3 units towards it.
    EXPECT_GT(fighter.position().z, before + 3);
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(Chains, AHolderThrownBackFromAHookInAWallIsStoppedByItsChain) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    AddScenery("WalkableWall", {0, 4, 10.5f}, {30, 8, 1});
    const Ref<GadgetChainHook> hook = GiveLauncher(fighter)->chainHook();
    Tap(fighter);
    ASSERT_TRUE(PlayWatching([&] { return hook->hookOnGround(); }, 1.5f));
    Play(0.2f);
    // Checked before the throw as well, so that a gap found later can be put down to the throw.
    ASSERT_LT(worstGap, 0.1f);

    // Thrown back in one step by less than half the chain's length, as by a blast: the hook holds, and the chain
    // stops the holder rather than standing open along its length and the holder's arm.
    const float before = fighter.position().z;
    fighter.body->WarpPosition(fighter.body->transform().position() + Vector3{0, 0, -2});
    PlayWatching([] { return false; }, 0.3f);
    EXPECT_TRUE(hook->hookOnGround());
    // Thrown back by 2 units, the holder must be pulled in again by at least 1.5 within 0.3
    // seconds.
    EXPECT_GT(fighter.position().z, before - 0.5f);
    EXPECT_LT(worstGap, 0.1f);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

using State = GadgetGarian::State;

TEST_F(Chains, ATapLetsTheStrungBladeOutIntoAWhipAndAnotherDrawsItIn) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const auto blade = Give(fighter, eGadgetType::Garian).As<GadgetGarian>();
    Play(0.5f);
    ASSERT_EQ(blade->longMode(), State::Idle);
    const Ref<SplineChain> chain = blade->GetComponentInChildren<SplineChain>();
    // The length at rest, against which both the stretched and the refolded chain are measured.
    const float folded = chain->sumLength();

    Tap(fighter);
    EXPECT_EQ(blade->longMode(), State::Logen);
    Play(0.5f);
    // The spacing is 1 when folded and gains about 0.75 in this half second, a rate of roughly 1.5
    // a second.
    EXPECT_NEAR(blade->anchorRatio(), 1.75f, 0.05f);
    Tap(fighter);
    EXPECT_EQ(blade->longMode(), State::Logen) << "a tap while it lengthens changes nothing";
    ASSERT_TRUE(PlayWatching([&] { return blade->longMode() == State::Long; }, 1));
    // Exact, because the spacing must stop on its limit and not a fraction past it.
    EXPECT_EQ(blade->anchorRatio(), GadgetGarian::LogRatio);
    // The spacing only gives the chain room. The punch carries the blade forward so that the chain
    // is drawn out into it before its length is read.
    fighter.input->arms[0].punches = true;
    Play(1);
    fighter.input->arms[0].punches = false;
    EXPECT_GT(chain->sumLength(), folded * 2);

    Tap(fighter);
    EXPECT_EQ(blade->longMode(), State::Short);
    ASSERT_TRUE(PlayWatching([&] { return blade->longMode() == State::Idle; }, 1.2f));
    EXPECT_EQ(blade->anchorRatio(), 1);
    // The mode is back to Idle as soon as the spacing is 1 again; the bodies need a little longer
    // to close up before their length can be compared.
    Play(0.5f);
    EXPECT_NEAR(chain->sumLength(), folded, folded * 0.05f);
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(Chains, AStrungBladeLetOutShowsItsCableWholeFromTheHilt) {
    constexpr float kLinkLength = 0.35f;  // units, of one link of the cable's look
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const auto blade = Give(fighter, eGadgetType::Garian).As<GadgetGarian>();
    Play(0.5f);
    const std::vector<Ref<Transform>>& links = blade->GetComponentInChildren<SplineChain>()->links();
    // Folded, the cable starts where the first section sits on the hilt.
    const Vector3 hilt = blade->transform().PointToLocal(links.front()->position());

    Tap(fighter);
    ASSERT_TRUE(PlayUntil([&] { return blade->longMode() == State::Long; }, 1.2f));
    fighter.input->arms[0].punches = true;
    Play(0.5f);
    EXPECT_LT(Distance(blade->transform().PointToLocal(links.front()->position()), hilt), kLinkLength);
    float widest = 0;
    for (size_t link = 1; link < links.size(); ++link) {
        // Neighbours farther apart than one drawn link would leave a visible hole in the cable.
        widest = std::max(widest, Distance(links[link - 1]->position(), links[link]->position()));
    }
    EXPECT_LT(widest, kLinkLength) << "the links stand apart";
}

TEST_F(Chains, ADroppedStrungBladeFoldsUp) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const auto blade = Give(fighter, eGadgetType::Garian).As<GadgetGarian>();
    Play(0.5f);
    Tap(fighter);
    Play(1.2f);
    ASSERT_EQ(blade->longMode(), State::Long);
    fighter.arms->Purge(0, false, false);
    // No step runs in between, so dropping the blade must itself order the folding and not leave
    // it to a later update.
    EXPECT_EQ(blade->longMode(), State::Short);
    Play(1.1f);
    EXPECT_EQ(blade->longMode(), State::Idle);
}

TEST_F(Chains, AStrungBladeLetOutOfARivalsShellKeepsItsPointOnItsJoint) {
    const Fighter fighter = EnterSettled(eCreatureType::Hair);
    const Fighter rival = EnterSettled(eCreatureType::Hair, {0, 0, 8}, 180, eTEAM_ID::P1);
    const auto blade = Give(fighter, eGadgetType::Garian).As<GadgetGarian>();
    Play(0.5f);
    // Folded, the blade is a stiff sword that goes wherever the claw puts it, here into the rival's shell; let loose,
    // its point is pushed out of the shell while the chain holds it in.
    const Vector3 point = blade->GetComponentInChildren<SplineChain>()->bodies().back()->position();
    // Puts the rival around the blade's point while keeping its own height, so that it is neither
    // lifted nor sunk into the floor.
    rival.body->WarpPosition({point.x, rival.position().y, point.z});
    Play(0.3f);
    Tap(fighter);
    (void)PlayWatching([] { return false; }, 1);
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(Chains, AStrungBladeDroppedFoldedOrHalfOutGoesOnFromWhereItsSpacingStands) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const auto blade = Give(fighter, eGadgetType::Garian).As<GadgetGarian>();
    Play(0.5f);
    fighter.arms->Purge(0, false, false);
    (void)PlayWatching([] { return false; }, 1);
    // Dropping a blade that is out orders it to shorten; with nothing to shorten, no such order
    // may remain.
    EXPECT_EQ(blade->longMode(), State::Idle) << "a folded blade stays folded";

    blade->RequestEquip(fighter.arms, 0);
    Play(1);
    Tap(fighter);
    Play(0.3f);
    // At about 1.5 a second the spacing is now near 1.45, well short of its limit.
    const float halfOut = blade->anchorRatio();
    fighter.arms->Purge(0, false, false);
    RunSteps(1);
    // The way back has to begin at this spacing. Folding that began from the full length would
    // first make the blade jump longer.
    EXPECT_LE(blade->anchorRatio(), halfOut);
    (void)PlayWatching([] { return false; }, 1.2f);
    EXPECT_EQ(blade->longMode(), State::Idle);
    EXPECT_LT(worstGap, 0.1f);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(Chains, APhysicsChainBringsAnOverstretchedInnerBodyBackAndLeavesItsEndsAlone) {
    // Builds one row member at the given x, 20 units up and free of gravity, so that nothing but
    // the chain moves it.
    const auto body = [](int x) {
        return R"({"position": [)" + std::to_string(x) +
               R"(, 20, 0], "components": {"RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.2}}})";
    };
    // The four bodies stand at x = 0, 1, 2 and 3, which makes the built length between neighbours
    // 1. A and D are the ends, B and C the inner ones.
    const Ref<SceneObject> row =
        Spawn(R"({"components": {"PhysicsChain": {"_rigidBodies": ["A", "B", "C", "D"]}}, "children": {"A": )" +
              body(0) + R"(, "B": )" + body(1) + R"(, "C": )" + body(2) + R"(, "D": )" + body(3) + "}}");
    RunSteps(1);
    const auto at = [&](const char* name) { return row->transform().Find(name)->position(); };
    const Vector3 end = at("D");
    // Moves C straight out from B to a distance of 6, six times the built length.
    row->transform().Find("C")->SetPosition({1, 20, 6});
    RunSteps(1);
    // One step has to bring 6 down below 1.5, so C is set back in one go and not drawn in little
    // by little.
    EXPECT_LT(Distance(at("B"), at("C")), 1.5f) << "more than twice its length apart, it is put back";
    EXPECT_THAT(at("D"), IsNear(end)) << "an end is never moved by the chain";
    EXPECT_THAT(at("A"), IsNear(Vector3{0, 20, 0}));
}

}  // namespace
}  // namespace zentrox
