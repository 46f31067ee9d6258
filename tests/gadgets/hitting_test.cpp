/*
 * Plays out blows, clashes and throws between two creatures and checks the damage, stamina and
 * flight that follow. Some tests press the attacker's inputs and let the simulation find the
 * contact. Others go through Touch, which builds a Collision by hand and passes it to the gadget,
 * so that the speed and the leading side are exact. Throw tests launch with Throw and then follow
 * the gadget's purgedRigidBody. ShieldReturn builds on the same fixture and repeats one throw for
 * three states of the rival's arm.
 */
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "framework/math/math.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// Two creatures that face each other, out of reach.
class Hitting : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        attacker = Enter(eCreatureType::Zwi);
        victim = EnterSettled(eCreatureType::Zwi, {0, 0, 16}, 180, eTEAM_ID::P1);
    }

    // Gives the first collider of that name among the gadget's children, or null if there is none.
    // Callers use the result at once, so the name must exist on the gadget they pass.
    static Ref<Collider> PartOf(const Gadget& gadget, std::string_view name) {
        for (const Ref<Collider>& collider : gadget.GetComponentsInChildren<Collider>()) {
            if (collider->name() == name) {
                return collider;
            }
        }
        return nullptr;
    }

    /// In a step of its own, reports that the gadget's head has met `other`. `side` is the one of the gadget that
    /// leads.
    void Touch(Gadget& gadget, Ref<Collider> other, Vector3 side, float speed) {
        RunSteps(1);
        const Ref<Collider> head = PartOf(gadget, "Head");
        // `side` is in the gadget's own axes and becomes the world direction of travel. The
        // relative velocity and the normal both point against it: with a speed of 20 the relative
        // velocity is 20 units a second backwards along the travel.
        const Vector3 travel = gadget.transform().DirectionToWorld(side);
        Collision collision{.ownCollider = head,
                            .otherCollider = other,
                            .ownBody = head->body(),
                            .otherBody = other->body(),
                            .otherObject = other->body()->object(),
                            .relativeVelocity = -travel * speed,
                            .pointCount = 1};
        collision.points[0] = {.point = gadget.centerPosition(), .normal = -travel};

        // The blow is measured by how much it slows the gadget.
        const Vector3 velocity = head->body()->velocity();
        // During the call the head's body moves as if the contact had already taken `speed` off
        // it; a head at rest touched at 20 shows 20 backwards. The old velocity is put back
        // afterwards, so that the made-up blow leaves the rest of the motion alone.
        head->body()->SetVelocity(velocity - travel * speed);
        gadget.OnContactBegin(collision);
        head->body()->SetVelocity(velocity);
    }

    Ref<Collider> shell() const { return victim.body->colliders().front(); }

    Fighter attacker;
    Fighter victim;
};

TEST_F(Hitting, ASwordCutsFromFurtherAwayThanAClawReaches) {
    // Nine units is beyond the claw but within the sword. The bare punch goes first and must leave
    // the count at 0, so that the damage read at the end can only come from the armed swing.
    victim.body->WarpPosition({0, victim.position().y, 9});
    attacker.input->target = victim.body->transform();
    Play(1);
    Punch(attacker);
    ASSERT_EQ(victim.body->damageCount(), 0);

    Give(attacker, eGadgetType::Sword);
    Play(2);
    Punch(attacker);
    EXPECT_GT(victim.body->damageCount(), BattleParam::punchDamage);
}

TEST_F(Hitting, AHalberdSwungAtARivalOutOfClawReachStrikesItWithItsHead) {
    // The head rides at the far end of a long pole that the claws hold rising; swung level, it has to come round low
    // enough to meet a shell of the same height, not pass over it.
    for (const float distance : {9.0f, 11.0f}) {
        SCOPED_TRACE(distance);
        victim.body->WarpPosition({0, victim.position().y, distance});
        attacker.input->target = victim.body->transform();
        const Ref<Gadget> halberd = Give(attacker, eGadgetType::Helberd);
        int headHits = 0;
        // Counts what the halberd itself feels, not the damage to the victim. The callback refers
        // to a counter that lives for one pass, and the halberd is destroyed before that pass
        // ends.
        halberd->onTakeDamage.Subscribe(this, [&headHits] { ++headHits; });
        Play(2);

        attacker.input->arms[kLeft].punches = true;
        Play(1);
        // The second after release still counts, so a head that comes round late in the swing is
        // not missed.
        attacker.input->arms[kLeft].punches = false;
        Play(1);
        EXPECT_GE(headHits, 1);
        DestroyNow(halberd->object());
        Play(1);
    }
}

TEST_F(Hitting, AnEdgeHurtsButNeitherItsBackNorAGraze) {
    const Ref<Gadget> katana = Give(attacker, eGadgetType::Katana);
    Play(2);

    // Each touch fails on one condition alone: the first is fast but led by the back, the second
    // is led by the edge but slow. The third touch below joins edge and speed, and only then does
    // the count rise.
    Touch(*katana, shell(), Vector3::back, 20);
    Touch(*katana, shell(), Vector3::forward, 2);
    EXPECT_EQ(victim.body->damageCount(), 0);

    Touch(*katana, shell(), Vector3::forward, 20);
    EXPECT_GT(victim.body->damageCount(), 3);
    EXPECT_EQ(victim.posture->bodyStamina(), 1);
}

TEST_F(Hitting, AClubWindsItsVictimByItsBluntness) {
    const Ref<Gadget> club = Give(attacker, eGadgetType::Crawbar);
    Play(2);

    Touch(*club, shell(), Vector3::back, 20);
    // The stamina lost is the square of the bluntness. A sharpness of 0.2 would cost 0.8 squared,
    // 0.64, and leave 0.36.
    EXPECT_NEAR(victim.posture->bodyStamina(), 1 - Square(1 - club->gadgetParam()._sharpness), 0.01f);
}

TEST_F(Hitting, AHeavyBlowKeepsShovingForHalfASecond) {
    const Ref<Gadget> mace = Give(attacker, eGadgetType::Mace);
    Play(2);
    // The arm is still punching when the touch comes, 0.12 seconds into the swing. It is released
    // before the last wait, so that no new blow keeps the victim moving.
    attacker.input->arms[0].punches = true;
    Play(0.12f);

    Touch(*mace, shell(), Vector3::forward, 40);
    EXPECT_EQ(victim.posture->bodyStamina(), 0);
    EXPECT_TRUE(PlayUntil([&] { return victim.velocity().magnitude() > 2; }, 0.5f));
    attacker.input->arms[0].punches = false;
    Play(6);
    EXPECT_LT(victim.velocity().magnitude(), 0.5f);
}

TEST_F(Hitting, WeaponsPressedTogetherClashOnceUntilTheyHaveParted) {
    const Ref<Gadget> sword = Give(attacker, eGadgetType::Sword);
    const Ref<Collider> other = PartOf(*Give(victim, eGadgetType::Sword), "Head");
    Play(2);
    const auto costOfTouch = [&] {
        // Refilling the arm before each touch makes the result the cost of that touch alone, not
        // the sum of all so far.
        attacker.arms->SetArmStamina(0, 1);
        Touch(*sword, other, Vector3::forward, 10);
        return 1 - attacker.arms->GetArmStamina(0);
    };

    EXPECT_GT(costOfTouch(), 0.05f);
    // Five touches 0.3 seconds apart span 1.5 seconds without a cost, yet a pause of 0.6 seconds
    // afterwards is enough for a new clash. The wait therefore runs from the latest touch, not
    // from the first clash.
    for (int touch = 0; touch < 5; ++touch) {
        Play(0.3f);
        EXPECT_EQ(costOfTouch(), 0);
    }
    Play(0.6f);
    EXPECT_GT(costOfTouch(), 0.05f);
    EXPECT_EQ(victim.body->damageCount(), 0);
}

TEST_F(Hitting, AShieldTakesTheBlowAndTiresTheStriker) {
    const Ref<Gadget> sword = Give(attacker, eGadgetType::Sword);
    const Ref<Collider> plate = PartOf(*Give(victim, eGadgetType::Shield), "Plate");
    Play(2);

    Touch(*sword, plate, Vector3::forward, 30);
    EXPECT_EQ(victim.body->damageCount(), 0);
    EXPECT_LT(attacker.arms->GetArmStamina(0), 0.8f);
}

TEST_F(Hitting, AThrowFliesStraightAndAddsItsBonusOnce) {
    int bonuses = 0;
    // Only damage of exactly the punch value counts as the bonus; the knife's other damage passes
    // through here uncounted.
    victim.body->onDamage.Subscribe([&](float damage, float, Ref<Transform>, const Collision*) {
        bonuses += damage == BattleParam::punchDamage ? 1 : 0;
    });
    victim.input->arms = {{{.aim = {0, 0.5f}}, {.aim = {1, 0.5f}}}};
    const Ref<Gadget> knife = Give(attacker, eGadgetType::Knife);
    Play(1);

    Throw(attacker, victim.position() + Vector3::up * 0.5f - knife->centerPosition());
    const RigidBody& flight = *knife->purgedRigidBody();
    EXPECT_NEAR(flight.velocity().magnitude(), 15, 0.01f);
    Play(0.4f);
    // Under earth's gravity 0.4 seconds of fall would add about 3.9 units a second downwards and
    // tilt a flight of 15 by some 15 degrees, so a limit of 3 rules out a free fall.
    EXPECT_LT(Angle(flight.velocity(), knife->throwDirection()), 3);

    // At 15 units a second, 0.4 and 0.6 seconds cover about 15 units, enough from the outstretched
    // hand to a victim 16 away. The three seconds after that give a repeated bonus time to show.
    ASSERT_TRUE(PlayUntil([&] { return !knife->isThrowing(); }, 0.6f));
    Play(3);
    EXPECT_EQ(bonuses, 1);
}

TEST_F(Hitting, AThrownShieldComesBackToItsOwnSideAlone) {
    const Ref<Gadget> shield = Give(attacker, eGadgetType::Shield);
    const Ref<AttackSensorScissor> claw = attacker.arms->GetAttackSensorScissor(0);
    Play(1);

    Throw(attacker, victim.position() - shield->position());
    Play(0.1f);
    // In flight the shield refuses even the claw that threw it. Once the throw has ended it still
    // refuses the rival's, and the thrower gets it back by holding `takes`.
    EXPECT_FALSE(shield->CanEquip(claw));
    ASSERT_TRUE(PlayUntil([&] { return !shield->isThrowing(); }, 1));
    EXPECT_FALSE(shield->CanEquip(victim.arms->GetAttackSensorScissor(0)));

    attacker.input->arms[0].takes = true;
    EXPECT_TRUE(PlayUntil([&] { return attacker.arms->GetGadget(0) == shield; }, 1.5f));
}

TEST_F(Hitting, AShieldWhoseThrowerIsGoneJustFalls) {
    const Ref<Gadget> shield = Give(attacker, eGadgetType::Shield);
    Play(1);
    Throw(attacker, victim.position() - shield->position());
    // The thrower goes while the shield is in the air, so the shield has no arm left to return to
    // and must still come to Idle.
    DestroyNow(attacker.body->object());

    EXPECT_TRUE(PlayUntil([&] { return shield->state() == Gadget::eSTATE::Idle; }, 3.1f));
}

TEST_F(Hitting, AThrownStarSpinsAboutItsHubUntilItComesToRest) {
    const Ref<Gadget> star = Give(attacker, eGadgetType::Shuriken);
    const Ref<Transform> hub = star->transform().Find("Model/Hub");
    ASSERT_TRUE(hub);
    Play(1);

    // Thrown sideways, because the victim stands straight ahead and would stop the flight.
    Throw(attacker, Vector3::left);
    const RigidBody& flight = *star->purgedRigidBody();
    // For the flight the centre of mass sits on the hub, which keeps the spin from wobbling; the
    // last check finds it moved off again once the star is idle.
    EXPECT_LT(Distance(flight.worldCenterOfMass(), hub->position()), 0.01f);
    Play(0.5f);
    EXPECT_GT(std::abs(Dot(flight.angularVelocity(), star->transform().right())), 10);
    EXPECT_LT(Angle(flight.velocity(), Vector3::left), 3) << "it is not steered";

    ASSERT_TRUE(PlayUntil([&] { return star->state() == Gadget::eSTATE::Idle; }, 4));
    EXPECT_GT(Distance(flight.worldCenterOfMass(), hub->position()), 0.1f) << "its own balance is back";
}

/// Ends a throw as its first hit on an enemy does.
struct ThrowEnder : Gadget {
    // Naming the member through the derived struct gives access to it, while the pointer still
    // fits any Gadget. No ThrowEnder is ever created.
    static void End(Gadget& gadget) { (gadget.*&ThrowEnder::EndThrow)(); }
};

/// What the rival's arm was doing when the thrown shield met it.
enum class Meeting { Idle, Punching, Guarding };

class ShieldReturn : public Hitting, public testing::WithParamInterface<Meeting> {};

TEST_P(ShieldReturn, ItFliesHomeAtItsLeastSpeedUnlessAnEnemyArmStruckIt) {
    const Ref<PhysicsRotationSyncerArm> guard = victim.arms->GetArmPhysics(0);
    victim.input->arms[0].guards = GetParam() == Meeting::Guarding;
    const Ref<Gadget> shield = Give(attacker, eGadgetType::Shield);
    Play(1);
    ASSERT_EQ(guard->isGuarding(), GetParam() == Meeting::Guarding);

    Throw(attacker, victim.position() - shield->position());
    Play(0.3f);
    ASSERT_TRUE(shield->isThrowing());
    RigidBody& flight = *shield->purgedRigidBody();
    // Sped up by half, so that a shield that keeps part of its speed can be told from one that
    // drops to the least.
    const Vector3 sent = flight.velocity() * 1.5f;
    flight.SetVelocity(sent);

    // Set directly on the arm, so the rival counts as punching without a swing that could move the
    // claw.
    guard->PunchingAttack = GetParam() == Meeting::Punching;
    const Ref<Collider> claw = guard->lastBody()->object().GetComponentInChildren<Collider>();
    const Ref<Collider> plate = PartOf(*shield, "Plate");
    Collision collision{.ownCollider = plate,
                        .otherCollider = claw,
                        .ownBody = plate->body(),
                        .otherBody = claw->body(),
                        .otherObject = claw->body()->object(),
                        .relativeVelocity = sent,
                        .pointCount = 1};
    collision.points[0] = {.point = shield->position(), .normal = -sent.normalized()};
    shield->OnContactBegin(collision);
    // The contact may have ended the throw by itself; the check keeps it from being ended twice.
    if (shield->isThrowing()) {
        ThrowEnder::End(*shield);
    }

    const Vector3 home = (attacker.arms->GetArmPhysics(0)->lastBody()->position() - shield->position()).normalized();
    const float least = shield->minimumThrowVelocity();
    const bool struck = GetParam() != Meeting::Idle;
    // A struck shield turns two thirds of the way home: with home at 90 degrees to its path, it
    // leaves at 60. It also keeps a third of its extra speed, so 30 with a least of 15 becomes 20.
    // Met by an idle arm, it heads straight home at 15.
    EXPECT_LT(Angle(flight.velocity(), struck ? Math::VectorSlerp(sent.normalized(), home, 2.0f / 3) : home), 0.5f);
    EXPECT_NEAR(flight.velocity().magnitude(), struck ? least + (sent.magnitude() - least) / 3 : least, 0.01f);
    EXPECT_EQ(flight.drag(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Shields, ShieldReturn, testing::Values(Meeting::Idle, Meeting::Punching, Meeting::Guarding));

}  // namespace
}  // namespace zentrox
