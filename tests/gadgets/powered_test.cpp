/*
 * Works powered gadgets through their holder's trigger: bombs, a torch, pile drivers, a chain gun,
 * a tornado wand, a fan and a chainsaw. A tap, a hold and a release are told apart by the steps
 * between them, so the tests run a few steps or some time after each change before they read the
 * gadget's state. Gadgets made for stages are loaded from templates and equipped by Hold, the rest
 * by Arm. Holder and rival stand on different sides, which decides whom a blast, hook or tornado
 * may touch.
 */
#include "battle/stage/water.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "framework/physics/layer_util.h"
#include "gadgets/chains/gadget_chain.h"
#include "gadgets/chains/gadget_chain_hook.h"
#include "gadgets/guns/bullet.h"
#include "gadgets/powered/gadget_bom.h"
#include "gadgets/powered/gadget_chainsaw.h"
#include "gadgets/powered/gadget_fan.h"
#include "gadgets/powered/gadget_pile.h"
#include "gadgets/powered/gadget_pilebunker.h"
#include "gadgets/powered/gadget_psychic.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Powered : public TriggeredGadgetTest {
protected:
    // The orb has no gravity, so it stays where it is put until something sends it off. Its
    // "_lods" entry "." names the orb's own object.
    Ref<BulletFloater> MakeOrb(Vector3 position) {
        const Ref<SceneObject> orb = Spawn(R"({
            "components": {
                "RigidBody": {"useGravity": false},
                "SphereCollider": {"radius": 0.5},
                "MeshRenderer": {},
                "BulletFloater": {"_lods": ["."], "_attackType": "Enter",
                                  "_defaultMaterial": "materials/particles/beam",
                                  "_attackMaterials": ["materials/particles/spark", "materials/particles/fire"]}}})");
        orb->transform().SetPosition(position);
        return orb->GetComponent<BulletFloater>();
    }
};

/// Gadgets that only a stage offers, taken from where it stands them.
class StageGadgets : public TriggeredGadgetTest {
protected:
    template <class T>
    Ref<T> Hold(const char* kind) {
        // The copy is made at the arm's place, so equipping it does not drag it across the stage.
        // The second after that lets arm and gadget come to rest, so the tests can measure from a
        // still pose.
        const Ref<T> bomb = Instantiate(LoadTemplate(std::string("gadgets/stage/") + kind + "/held"),
                                        holder.arms->GetArmBodyPosWorld(0), Quaternion::identity)
                                ->template GetComponent<T>();
        holder.arms->Equip(bomb, 0, false);
        Play(1);
        return bomb;
    }

    // Bullets are found as AttackColi too, so they are taken off to leave the blasts alone. The
    // difference is unsigned and relies on every bullet being in the first count.
    static size_t Blasts() { return Scenes::FindAll<AttackColi>().size() - Scenes::FindAll<Bullet>().size(); }
};

TEST_F(StageGadgets, AWornOutBombBurstsOnceIntoABlastOfItsSideAndIsGone) {
    const Ref<GadgetBom> bomb = Hold<GadgetBom>("bomb");
    ASSERT_TRUE(bomb && bomb->isEquiped());
    // Counted before the burst, so that other objects of this kind already in the scene do not
    // matter.
    const size_t before = Blasts();
    // Damage of 10 only wears the bomb down; the 1000 below is more than it has left and bursts
    // it.
    bomb->AddVelocityDamage(10);
    EXPECT_LT(bomb->energy(), 1);
    EXPECT_FALSE(bomb->isBroken());

    bomb->AddVelocityDamage(1000);
    ASSERT_TRUE(bomb->isBroken());
    // Both ways of bursting are tried again on the broken bomb, and the blast count may still have
    // gone up by just one.
    bomb->Break(true, true);
    bomb->AddVelocityDamage(1000);
    EXPECT_EQ(Blasts(), before + 1) << "a burst bomb ignores what comes after";
    const std::vector<Ref<AttackColi>> blasts = Scenes::FindAll<AttackColi>();
    // The blast must carry the holder's side and lie on that side's explosion layer. One match is
    // enough, since the list can hold other objects.
    EXPECT_TRUE(std::ranges::any_of(blasts, [](const Ref<AttackColi>& blast) {
        return blast->teamId() == eTEAM_ID::P0 && blast->object().layer() == LayerUtil::GetExplLayer(eTEAM_ID::P0);
    }));
    EXPECT_TRUE(PlayUntil([&] { return !bomb; }, 1));
}

TEST_F(StageGadgets, ACopyThatAnotherPeerOwnsIsNeverWornOutButBurstsWhenToldTo) {
    const Ref<GadgetBom> bomb = Hold<GadgetBom>("bomb");
    bomb->SetLocal(false, true);
    bomb->AddVelocityDamage(1000);
    EXPECT_FALSE(bomb->isBroken());
    // On a copy that is not local, the second argument decides: with false the call is ignored,
    // with true it bursts the bomb.
    bomb->Break(true, false);
    EXPECT_FALSE(bomb->isBroken()) << "only the owner decides";
    bomb->Break(true, true);
    EXPECT_TRUE(bomb->isBroken());
}

TEST_F(StageGadgets, ATorchSpitsAPuffOfFireEachHalfSecondWhileHeldAndItsFlameGoesOutTwoStepsAfter) {
    const Ref<GadgetBomTorch> torch = Hold<GadgetBomTorch>("torch_bomb");
    ASSERT_TRUE(torch);
    // Counts only bullets that are active in the scene and on the holder's side.
    const auto puffs = [] {
        return std::ranges::count_if(Scenes::FindAll<Bullet>(), [](const Ref<Bullet>& puff) {
            return puff->object().activeInHierarchy() && puff->teamId() == eTEAM_ID::P0;
        });
    };
    HoldTrigger(true);
    // In 1.2 seconds, puffs half a second apart can leave at 0, 0.5 and 1.0, which makes three, or
    // two if the first has to wait.
    Play(1.2f);
    EXPECT_TRUE(torch->isFlaming());
    EXPECT_GE(puffs(), 2);
    EXPECT_LE(puffs(), 3) << "no more than one each half second";
    EXPECT_LT(torch->energy(), 1);

    HoldTrigger(false);
    RunSteps(3);  // the step that lets go of the trigger, and the flame's two
    EXPECT_FALSE(torch->isFlaming());
    const float fuel = torch->energy();
    Play(2);
    // Compared exactly: for two seconds after the flame is out, the fuel may neither rise nor go
    // on falling.
    EXPECT_EQ(torch->energy(), fuel) << "nothing refills it";
}

TEST_F(StageGadgets, APileBunkerRamsOutOnAPressAndIsLockedBackAndReloadedOnTheNext) {
    const Ref<GadgetPilebunker> bunker = Hold<GadgetPilebunker>("pilebunker");
    ASSERT_TRUE(bunker);
    const SceneObject& ramObject = bunker->transform().Find("Ram")->object();
    const Ref<RigidBody> ram = ramObject.GetComponent<RigidBody>();
    const Ref<Collider> cylinder = ramObject.GetComponent<Collider>();
    // Measures the ram along the bunker's own z axis, so movement of the arm that holds it drops
    // out of the result.
    const auto out = [&] { return bunker->transform().PointToLocal(ram->position()).z; };
    const float rest = out();

    Tap();
    ASSERT_TRUE(bunker->isFired());
    Play(0.4f);
    EXPECT_GT(out(), rest + 1);
    // While it is out, the ram weighs next to nothing and its collider is off. Both must come
    // back, to 2 and to enabled, once it is locked in again.
    EXPECT_FLOAT_EQ(ram->mass(), 0.01f);
    EXPECT_FALSE(cylinder->enabled());

    // A press on a fired bunker does not fire it again but starts the way back.
    Tap();
    EXPECT_FALSE(bunker->isFired());
    Play(0.5f);
    EXPECT_NEAR(out(), rest, 0.2f);
    EXPECT_FLOAT_EQ(ram->mass(), 2);
    EXPECT_TRUE(cylinder->enabled());
}

TEST_F(StageGadgets, APileBunkersRamGoesBackAlongItsTrackBeforeItIsLockedIn) {
    const Ref<GadgetPilebunker> bunker = Hold<GadgetPilebunker>("pilebunker");
    ASSERT_TRUE(bunker);
    const Ref<RigidBody> ram = bunker->transform().Find("Ram")->object().GetComponent<RigidBody>();
    const auto out = [&] { return bunker->transform().PointToLocal(ram->position()).z; };
    const float rest = out();
    Tap();
    Play(0.4f);
    ASSERT_GT(out(), rest + 1);

    // Locked where it stands, the whole stroke would show as the joint's gap.
    float worstGap = 0;
    // Presses for the first two steps and then lets go, which makes one tap. It is spelled out
    // here so that the gap can be read after each single step, including those of the press.
    for (int step = 0; step < 25; ++step) {
        HoldTrigger(step < 2);
        RunSteps(1);
        // Keeps the largest gap seen, since a sudden lock may show for one step only and be gone
        // by the end.
        worstGap = std::max(worstGap, Physics::stats().worstJointGap);
    }
    EXPECT_FALSE(bunker->isFired());
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_NEAR(out(), rest, 0.05f);
    EXPECT_FLOAT_EQ(ram->mass(), 2);

    // A third press shows that the ram came back ready to shoot, and not only to the right place.
    Tap();
    Play(0.4f);
    EXPECT_GT(out(), rest + 1) << "it fires again from where it was drawn back to";
}

TEST_F(StageGadgets, ALoosePileBunkersRamKnockedOutOfItsSleeveIsPutBackAtOnce) {
    const Ref<SceneObject> bunker =
        Instantiate(LoadTemplate("gadgets/stage/pilebunker/held"), Vector3{4, 0.6f, -4}, Quaternion::identity);
    // The bunker is loose here, so its body is left to the physics, and it gets a second to settle
    // before its ram is moved.
    bunker->GetComponent<RigidBody>()->SetKinematic(false);
    Play(1);
    Transform& ram = bunker->transform().Find("Ram")->transform();

    // As one flung across a crowded fight at a hundred units a second, its ram a tenth faster than its sleeve.
    ram.SetPosition(ram.position() + Vector3{0.6f, 1.2f, 1});
    // The shift is about 1.7 units long, the root of 0.36 + 1.44 + 1. A ram still outside after
    // even the first step would show as a gap far above 0.1.
    float worstGap = 0;
    for (int step = 0; step < 10; ++step) {
        RunSteps(1);
        worstGap = std::max(worstGap, Physics::stats().worstJointGap);
    }
    EXPECT_LT(worstGap, 0.1f);
}

TEST_F(StageGadgets, AChainGunShootsItsLinksOutOnAPressAndEachLaterPressReelsThemIn) {
    const Ref<GadgetChain> gun = Hold<GadgetChain>("chain_gun");
    ASSERT_TRUE(gun);
    // Link7 is the last of the eight links, numbered from 0, and carries the hook at the head of
    // the chain.
    const Ref<GadgetChainHook> hook = gun->transform().Find("Chain/Link7")->object().GetComponent<GadgetChainHook>();
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->teamId(), gun->teamId()) << "the head hooks only the other side";
    EXPECT_FALSE(hook->canHook());
    const auto headOut = [&] { return Distance(hook->transform().position(), gun->position()); };
    const float stowed = headOut();
    // The greatest z of any link as seen from its parent, which tells how far the row has run out
    // whichever link leads.
    const auto farthest = [&] {
        float most = -10;
        for (int link = 0; link < 8; ++link) {
            most = std::max(most, gun->transform().Find("Chain/Link" + std::to_string(link))->localPosition().z);
        }
        return most;
    };

    Tap();
    EXPECT_EQ(gun->chainState(), GadgetChain::eCHAIN_STATE::SHOOTED);
    EXPECT_TRUE(hook->canHook());
    // RELOAD begins once the shot has run out; it is the state in which presses reel in.
    ASSERT_TRUE(PlayUntil([&] { return gun->chainState() == GadgetChain::eCHAIN_STATE::RELOAD; }, 2));
    float reach = 0;
    // Watches 20 steps and keeps the farthest reach, as the links go on moving after the state has
    // changed.
    for (int step = 0; step < 20; ++step) {
        RunSteps(1);
        reach = std::max(reach, farthest());
    }
    EXPECT_GT(reach, 2) << "the row runs out well past the mouth";
    EXPECT_EQ(gun->currentChain(), 0) << "every link has come out";

    Play(1);
    EXPECT_EQ(gun->chainState(), GadgetChain::eCHAIN_STATE::RELOAD) << "it reels in only on presses";
    int presses = 0;
    // Taps until the gun is ready again. The limit of 60 keeps the loop from running forever if it
    // never gets there.
    while (gun->chainState() != GadgetChain::eCHAIN_STATE::READY && presses < 60) {
        Tap();
        ++presses;
    }
    EXPECT_EQ(gun->chainState(), GadgetChain::eCHAIN_STATE::READY);
    EXPECT_GE(presses, 3) << "each press reels in only a little";
    EXPECT_FALSE(hook->canHook());
    // The head must be back where it was stowed, so that the next shot starts from the same place
    // as the first.
    EXPECT_NEAR(headOut(), stowed, 0.05f);
}

TEST_F(StageGadgets, TheComputerReelsTheChainGunInOnceItsHeadHasCaughtARivalOrFlownItsLength) {
    const Ref<GadgetChain> gun = Hold<GadgetChain>("chain_gun");
    ASSERT_TRUE(gun);
    const Ref<GadgetChainHook> hook = gun->transform().Find("Chain/Link7")->object().GetComponent<GadgetChainHook>();
    // Asks the computer for its trigger that many times and counts how often it wants to press.
    // Each ask must also return true, which says that the gun has an answer of its own.
    const auto presses = [&](int asks) {
        int pressed = 0;
        for (int ask = 0; ask < asks; ++ask) {
            bool trigger = false;
            EXPECT_TRUE(gun->GetAiTrigger(trigger, nullptr));
            pressed += trigger;
        }
        return pressed;
    };
    // Taps and waits for the row to come out; false means that it did not within two seconds.
    const auto shoot = [&] {
        Tap();
        return PlayUntil([&] { return gun->chainState() == GadgetChain::eCHAIN_STATE::RELOAD; }, 2);
    };
    EXPECT_EQ(presses(2), 0) << "no rival to shoot at";

    ASSERT_TRUE(shoot());
    ASSERT_TRUE(hook->isHooked()) << "the rival stands within the row's length";
    // The answers alternate between pressed and let go, because the gun reels in on presses and a
    // trigger held down would count as one.
    EXPECT_EQ(presses(4), 2) << "a press on every other ask, to reel the catch in";
    // Real taps reel the catch in, since the asks above only return an answer and do not move the
    // gun.
    for (int tap = 0; tap < 60 && gun->chainState() != GadgetChain::eCHAIN_STATE::READY; ++tap) {
        Tap();
    }
    ASSERT_EQ(gun->chainState(), GadgetChain::eCHAIN_STATE::READY);

    // At 40 units the rival is out of the chain's reach, so this shot has nothing to catch.
    rival.body->WarpPosition({0, 0, 40});
    ASSERT_TRUE(shoot());
    EXPECT_FALSE(hook->isHooked());
    // Without a catch the computer waits at first, so that the head has time to fly its length; a
    // second later it starts to reel in.
    EXPECT_EQ(presses(4), 0) << "the row has only just come out";
    Play(1);
    EXPECT_EQ(presses(4), 2) << "it has missed";
}

TEST_F(Powered, APileShootsOnATapOnlyFromRestAndItsGaugeFollowsTheRam) {
    const Ref<GadgetPile> pile = Arm<GadgetPile>(eGadgetType::Pile);
    EXPECT_FLOAT_EQ(pile->energy(), 1);

    // A press of one second is too long for a tap, so its release must not shoot either.
    HoldTrigger(true);
    Play(1);
    HoldTrigger(false);
    RunSteps(2);
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::None) << "a held trigger is no tap";

    Tap();
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::Longen);
    EXPECT_LT(pile->energy(), 1);
    // The ram is out within 0.2 seconds and the gauge close to empty, as the gauge shows how far
    // the ram has come back.
    Play(0.2f);
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::Return);
    EXPECT_LT(pile->energy(), 0.1f);
    Play(1.5f);
    const float halfway = pile->energy();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.6f);

    // A tap on the way back changes nothing: the state stays, and the gauge goes on rising instead
    // of dropping as it would for a shot.
    Tap();
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::Return) << "a shot leaves only from rest";
    EXPECT_GT(pile->energy(), halfway);
    Play(2.5f);
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::None);
    EXPECT_FLOAT_EQ(pile->energy(), 1);
}

TEST_F(Powered, AHolderThatIsCountedDownCannotShootThePile) {
    const Ref<GadgetPile> pile = Arm<GadgetPile>(eGadgetType::Pile);
    // The state is set by hand and before the tap, so the pile is at rest and charged, and the
    // holder alone is the reason that it does not shoot.
    holder.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    Tap();
    EXPECT_EQ(pile->pileState(), GadgetPile::ePILE_STATE::None);
}

TEST_F(Powered, ATornadoStartsOnlyFromAFullChargeGrowsWhileHeldAndStopsWhenLetGo) {
    const Ref<GadgetPsychic> wand = Arm<GadgetPsychic>(eGadgetType::Psychic);
    ASSERT_FLOAT_EQ(wand->energy(), 1);
    HoldTrigger(true);
    RunSteps(2);
    EXPECT_TRUE(wand->tractorEnable());
    const float start = wand->length();
    Play(1);
    // At five units a second the length should grow by about five here. Asking for more than three
    // leaves room for the start.
    EXPECT_GT(wand->length(), start + 3) << "it grows by five units a second";
    HoldTrigger(false);
    // Three steps: one to take in the release and two for the tornado to end.
    RunSteps(3);
    EXPECT_FALSE(wand->tractorEnable()) << "it ends within two steps of the release";
    const float held = wand->length();
    Play(0.5f);
    EXPECT_LT(wand->length(), held);
}

TEST_F(Powered, ARunningTornadoRipplesTheStagesWater) {
    const Ref<WaterInputDrawer> water = Make<WaterInputDrawer>();
    const Ref<GadgetPsychic> wand = Arm<GadgetPsychic>(eGadgetType::Psychic);
    Vector3 corner;
    // Adds up the stamps over six frames, with four vertices to a stamp. The corner keeps the
    // first vertex of the last frame that had any, for the check of the place below.
    const auto ripples = [&] {
        int stamps = 0;
        for (int frame = 0; frame < 6; ++frame) {
            RunFrames(1);
            stamps += static_cast<int>(water->vertices().size() / 4);
            if (!water->vertices().empty()) {
                corner = water->vertices().front();
            }
        }
        return stamps;
    };
    // The wand is held but idle, so the water must stay still; the stamps counted later are then
    // the tornado's.
    EXPECT_EQ(ripples(), 0);
    HoldTrigger(true);
    RunSteps(2);
    ASSERT_TRUE(wand->tractorEnable());
    EXPECT_GE(ripples(), 4) << "one for each physics step";
    // The first vertex is the stamp's corner on the low x side. Three units further along x lies
    // its middle, which has to be at the wand.
    EXPECT_NEAR(corner.x + 3, wand->transform().position().x, 0.5f) << "a stamp three units about the wand";
}

TEST_F(Powered, ATornadoSpendsOnlyWhilePullingAndCannotStartShortOfAFullCharge) {
    const Ref<GadgetPsychic> wand = Arm<GadgetPsychic>(eGadgetType::Psychic);
    HoldTrigger(true);
    // Waits for the catch before timing, because the cost runs only from then on.
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(wand->trapedTarget()); }, 2));
    Play(0.5f);
    // Half a second at 0.3 a second costs 0.15 and leaves 0.85. That fits only if nothing was
    // spent while the tornado was still reaching for the rival.
    EXPECT_NEAR(wand->energy(), 0.85f, 0.03f) << "0.3 a second while it pulls";
    HoldTrigger(false);
    RunSteps(3);
    ASSERT_FALSE(wand->tractorEnable());
    EXPECT_FALSE(wand->trapedTarget()) << "the end of the tornado lets go";
    // Stops in the narrow stretch between 0.98 and 1. The check after it makes sure that the
    // charge is indeed short of full, or the refused start would prove nothing.
    ASSERT_TRUE(PlayUntil([&] { return wand->energy() > 0.98f; }, 3));
    ASSERT_LT(wand->energy(), 1);
    HoldTrigger(true);
    RunSteps(2);
    EXPECT_FALSE(wand->tractorEnable());
}

TEST_F(Powered, ATornadoCatchesAnEnemyButNeverOneOfItsOwnSide) {
    const Ref<GadgetPsychic> wand = Arm<GadgetPsychic>(eGadgetType::Psychic);
    HoldTrigger(true);
    RunSteps(2);
    // The rival stands in it already; let go of it, and feed the touches by hand.
    wand->TractorStop();
    // The holder's own collider comes first, while nothing is trapped, so an empty target can only
    // mean that it was refused.
    wand->OnTriggerBegin(*holder.body->mainRigidbody()->GetComponentInChildren<Collider>());
    EXPECT_FALSE(wand->trapedTarget());
    const Ref<Collider> enemy = rival.body->mainRigidbody()->GetComponentInChildren<Collider>();
    wand->OnTriggerBegin(*enemy);
    EXPECT_EQ(wand->trapedTarget(), rival.body);
    // A second rival on the enemy side could be caught as well; it is passed over because the
    // first is still held.
    const Fighter other = EnterSettled(eCreatureType::Zwi, {5, 0, 7}, 180, eTEAM_ID::P1);
    wand->OnTriggerBegin(*other.body->mainRigidbody()->GetComponentInChildren<Collider>());
    EXPECT_EQ(wand->trapedTarget(), rival.body) << "one creature at a time";
    // When the trapped creature's collider leaves, the target is cleared.
    wand->OnTriggerEnd(*enemy);
    EXPECT_FALSE(wand->trapedTarget());
}

/// A loose wand has no side and no computer to aim by: an orb that touches it stays as it was.
TEST_F(Powered, AnOrbTouchingATornadoWithoutAComputerOrASideIsLeftAlone) {
    const Ref<GadgetPsychic> loose = Lay(eGadgetType::Psychic, {0, 2, -6}).As<GadgetPsychic>();
    const Ref<BulletFloater> orb = MakeOrb({0, 2.7f, -4});
    Play(0.5f);
    // The touch is passed in by hand, so the result does not depend on whether the two shapes
    // really meet.
    loose->OnTriggerBegin(*orb->GetComponent<Collider>());
    EXPECT_EQ(orb->State(), BulletFloater::eState::Idle);

    Play(0.5f);
    EXPECT_TRUE(orb);

    // Held by a computer with a rival in sight, the wand sends the orb back for its side.
    const Ref<GadgetPsychic> held = Arm<GadgetPsychic>(eGadgetType::Psychic);
    // The same orb and the same call as before: only the holder is new, so the change to Attacking
    // comes from having a side and a rival to aim at.
    held->OnTriggerBegin(*orb->GetComponent<Collider>());
    EXPECT_EQ(orb->State(), BulletFloater::eState::Attacking);
}

TEST_F(Powered, AFanOpensAndFoldsOnATapAndUsesItsOpenShapeOnlyWhenWhollyOpen) {
    const Ref<GadgetFan> fan = Arm<GadgetFan>(eGadgetType::Fan);
    // Both shapes are children of the model, and one of them is enabled at a time, according to
    // how far the fan is open.
    const Ref<Collider> folded = fan->transform().Find("Model/Folded")->GetComponent<Collider>();
    const Ref<Collider> open = fan->transform().Find("Model/Open")->GetComponent<Collider>();
    EXPECT_FLOAT_EQ(fan->ratio(), 0);
    EXPECT_EQ(fan->GetAttackEffect(false, folded), CommonEffets::Impact) << "folded it strikes like a club";

    HoldTrigger(true);
    // Held for a whole second, the trigger must not open the fan on release, which tells a hold
    // from the tap below.
    Play(1);
    HoldTrigger(false);
    RunSteps(2);
    EXPECT_FALSE(fan->isSetOpen()) << "a hold is no tap";

    Tap();
    EXPECT_TRUE(fan->isSetOpen());
    EXPECT_GT(fan->ratio(), 0);
    EXPECT_LT(fan->ratio(), 1);
    EXPECT_TRUE(folded->enabled()) << "still opening, it keeps the folded shape";
    EXPECT_FALSE(open->enabled());
    // The rest of the opening fits into 0.3 seconds. Only at a ratio of exactly 1 do the two
    // shapes change places, and from then on the fan cuts.
    Play(0.3f);
    EXPECT_FLOAT_EQ(fan->ratio(), 1);
    EXPECT_TRUE(open->enabled());
    EXPECT_FALSE(folded->enabled());
    EXPECT_EQ(fan->GetAttackEffect(false, open), CommonEffets::Slash);

    // The next tap turns the fan the other way, and the same 0.3 seconds are enough to fold it
    // fully.
    Tap();
    Play(0.3f);
    EXPECT_FLOAT_EQ(fan->ratio(), 0);
}

TEST_F(Powered, AChainsawRunsWhileHeldAndABriefPulseMoreAndItsArmsRecoverOnceDropped) {
    const Ref<GadgetChainsaw> saw = Arm<GadgetChainsaw>(eGadgetType::Chainsaw);
    HoldTrigger(true);
    RunSteps(2);
    EXPECT_TRUE(saw->chainActive());
    // The running saw stops recovery in both arms, although it was equipped to arm 0 alone.
    EXPECT_TRUE(holder.arms->GetArmPhysics(0)->stopRecov);
    EXPECT_TRUE(holder.arms->GetArmPhysics(1)->stopRecov);
    EXPECT_LT(saw->energy(), 1);
    HoldTrigger(false);
    RunSteps(2);
    EXPECT_TRUE(saw->chainActive()) << "it runs on for the steps of its last pulse";
    // Five steps after the release the last pulse is over. Checked after two and after five, the
    // saw is shown to run on, but only briefly.
    RunSteps(3);
    EXPECT_FALSE(saw->chainActive());

    HoldTrigger(true);
    RunSteps(2);
    ASSERT_TRUE(saw->chainActive());
    // The saw is dropped while it runs and the trigger is still down. That is the case in which
    // both arms could be left without recovery, so one step later both flags must be cleared.
    holder.arms->Purge(0, false, false);
    RunSteps(1);
    EXPECT_FALSE(holder.arms->GetArmPhysics(0)->stopRecov);
    EXPECT_FALSE(holder.arms->GetArmPhysics(1)->stopRecov);
}

}  // namespace
}  // namespace zentrox
