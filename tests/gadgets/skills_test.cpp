/*
 * Drives a creature's skills through their states with scripted input and checks timing, colours,
 * damage and what a replica does with its owner's messages. A test picks a skill with the SetUp
 * template, enters hyper mode, holds a pose through the fighter's input and steps time until the
 * skill changes state. Hyper mode is the shared thread: using a skill consumes it, and its end
 * brings the skill back to NORMAL. Replica tests bypass the input and hand over a serialised state
 * through Postman. The enchantment tests raise the punch event themselves, so that the second blow
 * can be timed apart from any real contact.
 */
#include "battle/effects/particle_controller.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/light.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"
#include "framework/match/player_info.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/guns/bullet.h"
#include "gadgets/skills/skill_dictionary.h"
#include "gadgets/skills/skill_genkidama.h"
#include "gadgets/skills/skill_impact.h"
#include "gadgets/skills/skill_kamehameha.h"
#include "gadgets/skills/skill_spin.h"
#include "gadgets/skills/skill_vorsuoh.h"
#include "input/ai/vosk_ai.h"
#include "net/network_manager.h"
#include "net/network_platform_identity.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// Hands a replica a message from its owner, as the identity would.
struct Postman : NetworkPlatformBehaviour {
    // The caller writes the fields in the order in which the receiving skill reads them. The
    // member pointer is named through Postman but has the type of the base class, so it can be
    // applied to any behaviour, whatever its own class.
    static void Deliver(NetworkPlatformBehaviour& to, const std::function<void(MessageWriter&)>& fields) {
        MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVelquor::Message);
        // The id comes from the spin's instantiation, yet the energy ball's messages are sent with
        // it too, so it has to be the same for both state types.
        writer.WriteByte(NetworkPlatformBehaviourWithState<eSpinState>::kMsgState);
        fields(writer);
        NetworkMessage message(writer.bytes(), 0);
        (to.*&Postman::RecvMassage)(message);
    }
};

// The SetUp template below is not the one that the test framework calls: the inherited virtual
// SetUp still runs before each test, and a test then calls the template itself to choose its
// skill. Each call replaces fighter and hyper, so a test may go through several creatures.
class Skills : public GadgetTest {
protected:
    /// The creature is dressed in its colour variant before its skills start, as the factory does it.
    template <class T>
    Ref<T> SetUp(eSkills skill, eCreatureType type = eCreatureType::Zwi, int colorVariant = 0) {
        fighter = Enter(type);
        fighter.body->GetComponent<MaterialReplacer>()->SetColor(colorVariant);
        hyper = SetUpSkills(fighter, FlagOf(skill));
        return fighter.body->voskAi()->GetSkill(skill).As<T>();
    }

    // The base name has to be spelled out, because this function hides it from an unqualified
    // call.
    void EnterHyperMode() { GadgetTest::EnterHyperMode(fighter); }

    // Input is a held state, not a press: the arms go on guarding until this is called with false.
    // The same goes for PunchBoth.
    void GuardBoth(bool guards) {
        for (ScriptedInput::Arm& arm : fighter.input->arms) {
            arm.guards = guards;
        }
    }

    void PunchBoth(bool punches) {
        for (ScriptedInput::Arm& arm : fighter.input->arms) {
            arm.punches = punches;
        }
    }

    // Signed, so that it can be compared with the side aimed at: a side of -1 gives a negative yaw
    // speed.
    float yawSpeed() const { return fighter.body->mainRigidbody()->angularVelocity().y; }

    Fighter fighter;
    Ref<HyperMode> hyper;
};

using SpinState = SkillSpin::eSTATE;

TEST_F(Skills, TheRotorChargesAfterHalfASecondAndSpinsToTheSideAimedAtUntilHyperModeEnds) {
    const Ref<SkillSpin> spin = SetUp<SkillSpin>(eSkills::COPTER);
    ASSERT_TRUE(spin);
    EnterHyperMode();
    fighter.input->sideAim = -1;
    PunchBoth(true);

    // The two waits bracket the start of the charge: still nothing after 0.46, but charging by
    // 0.56 at the latest.
    Play(0.46f);
    EXPECT_EQ(spin->state(), SpinState::NORMAL);
    ASSERT_TRUE(PlayUntil([&] { return spin->state() == SpinState::CHARGING; }, 0.1f));
    ASSERT_TRUE(PlayUntil([&] { return spin->state() == SpinState::SPINING; }, 1.1f));
    // Hyper mode is marked as consumed when the spin begins, though it runs on until the spin is
    // over.
    EXPECT_TRUE(hyper->consumed());
    EXPECT_EQ(fighter.body->currentSkill(), eSkills::COPTER);

    // The side it spins to is fixed once it spins.
    fighter.input->sideAim = 1;
    Play(1);
    EXPECT_EQ(spin->spinSign(), -1);
    // Turning faster than the default limit shows that the skill has raised the body's limit, and
    // the minus sign that the side is still the first one.
    EXPECT_LT(yawSpeed(), -RigidBody::kDefaultMaxAngularSpeed);
    for (int arm = 0; arm < 2; ++arm) {
        EXPECT_GE(fighter.arms->GetArmStamina(arm), 0.5f);
    }

    ASSERT_TRUE(PlayUntil([&] { return spin->state() == SpinState::NORMAL; }, 15));
    EXPECT_FALSE(hyper->isHyperMode());
    // The raised limit has to be given back, or the body could go on turning faster than an
    // ordinary one.
    EXPECT_EQ(fighter.body->mainRigidbody()->maxAngularSpeed(), RigidBody::kDefaultMaxAngularSpeed);
}

TEST_F(Skills, LettingGoOfTheRotorPoseBeforeItSpinsStartsTheChargeOver) {
    const Ref<SkillSpin> spin = SetUp<SkillSpin>(eSkills::COPTER);
    EnterHyperMode();
    fighter.input->sideAim = 1;
    PunchBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return spin->state() == SpinState::CHARGING; }, 0.6f));

    // Releasing one arm is enough to break the pose, and the charge falls to 0 instead of pausing.
    fighter.input->arms[1].punches = false;
    Play(0.1f);
    EXPECT_EQ(spin->state(), SpinState::NORMAL);
    EXPECT_EQ(spin->chargeRatio(), 0);

    // Without a side there is no charge either.
    fighter.input->arms[1].punches = true;
    fighter.input->sideAim = 0;
    // Two seconds is far longer than the half second that a complete pose needs, so the missing
    // side is what holds the charge back.
    Play(2);
    EXPECT_EQ(spin->state(), SpinState::NORMAL);
}

TEST_F(Skills, ADownedRotorGetsNoTorqueButStillStopsWithHyperMode) {
    const Ref<SkillSpin> spin = SetUp<SkillSpin>(eSkills::COPTER);
    EnterHyperMode();
    fighter.input->sideAim = 1;
    PunchBoth(true);
    // The limit covers both stages: a little over half a second of waiting and up to 1.1 of
    // charging.
    ASSERT_TRUE(PlayUntil([&] { return spin->state() == SpinState::SPINING; }, 1.7f));

    Vector3 torque{1, 1, 1};
    bool power = true;
    // Both arguments are changed in place. While spinning, the skill takes out the yaw part and
    // clears the power flag, but leaves x and z as they were.
    spin->ModTorque(torque, power);
    EXPECT_EQ(torque, Vector3(1, 0, 1));
    EXPECT_FALSE(power);

    TurnOver(fighter);
    ASSERT_TRUE(PlayUntil([&] { return fighter.body->isLoserCounting(); }, 2));
    torque = {1, 1, 1};
    spin->ModTorque(torque, power);
    // Once the body is being counted out, the yaw part passes through unchanged.
    EXPECT_EQ(torque.y, 1);
    hyper->Consume();
    Play(0.1f);
    EXPECT_EQ(spin->state(), SpinState::NORMAL);
}

TEST_F(Skills, AReplicaLetsGoOfTheSpinLimitWhenItsOwnerSaysTheSpinIsOver) {
    const Ref<SkillSpin> spin = SetUp<SkillSpin>(eSkills::COPTER);
    // From here on the skill follows its owner's messages instead of the fighter's input.
    spin->SetLocal(false, false);
    const auto deliver = [&](SpinState state, float sign) {
        Postman::Deliver(*spin, [&](MessageWriter& writer) {
            writer.WriteEnum(state);
            writer.WriteFloat(sign);
        });
    };
    // Just the sign of the value counts: -7 is taken as -1.
    deliver(SpinState::SPINING, -7);
    EXPECT_EQ(spin->spinSign(), -1);
    EXPECT_GT(fighter.body->mainRigidbody()->maxAngularSpeed(), RigidBody::kDefaultMaxAngularSpeed);

    // The replica's hyper mode is not running, so it never steps through the end of the spin itself.
    deliver(SpinState::NORMAL, -1);
    // The message alone has to restore the limit, since no time is played after it.
    EXPECT_EQ(fighter.body->mainRigidbody()->maxAngularSpeed(), RigidBody::kDefaultMaxAngularSpeed);
}

using PowerState = SkillVorsuoh::eSTATE;

TEST_F(Skills, APowerUpChargedWithArmsDownIsLetGoByAPunchAndMultipliesStrengthUntilHyperModeEnds) {
    const Ref<SkillVorsuoh> power = SetUp<SkillVorsuoh>(eSkills::KAIOH);
    ASSERT_TRUE(power);
    // Read before the power-up, to give both the multiplied value and the restored one something
    // to be compared with.
    const float strength = fighter.body->paramH()->strength();
    EnterHyperMode();
    fighter.input->armsDown = true;
    GuardBoth(true);

    // The claws take a moment to come up into a guard.
    ASSERT_TRUE(PlayUntil([&] { return power->state() == PowerState::CHARGING; }, 1));
    ASSERT_TRUE(PlayUntil([&] { return power->chargeRatio() > 1; }, 1.1f));
    // Crossing 1 lifts the charge straight to 1.5. As it then falls by one a second, the player
    // has half a second to punch: 1.25 is left after a quarter of a second, and 1 or less after
    // three quarters.
    EXPECT_EQ(power->chargeRatio(), 1.5f);

    // Let go of the pose: the charge falls by a second a second, down to 1, where it can no longer be let go.
    GuardBoth(false);
    Play(0.25f);
    EXPECT_NEAR(power->chargeRatio(), 1.25f, 0.03f);
    Play(0.5f);
    EXPECT_LE(power->chargeRatio(), 1);
    // The charge is already down to 1 or below, so these punches must have no effect.
    PunchBoth(true);
    Play(0.5f);
    EXPECT_EQ(power->state(), PowerState::NORMAL);
    PunchBoth(false);

    // Taken again, the pose crosses 1 once more, and a punch lets it go.
    GuardBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return power->chargeRatio() > 1; }, 1));
    EXPECT_EQ(power->chargeRatio(), 1.5f);
    GuardBoth(false);
    // One arm's punch is enough to let the power go.
    fighter.input->arms[0].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return power->state() == PowerState::EMISSION; }, 1));
    EXPECT_TRUE(hyper->consumed());
    EXPECT_EQ(fighter.body->currentSkill(), eSkills::KAIOH);
    EXPECT_FLOAT_EQ(fighter.body->paramH()->strength(), strength * SkillVorsuoh::kPoweredUp);
    // Unlike the energy ball's throw, the power-up leaves hyper mode running, because its effect
    // lasts as long as the mode does.
    EXPECT_TRUE(hyper->isHyperMode());

    hyper->Consume();
    Play(0.1f);
    EXPECT_EQ(power->state(), PowerState::NORMAL);
    // The strength must come back to what it was, or repeated power-ups would pile up.
    EXPECT_FLOAT_EQ(fighter.body->paramH()->strength(), strength);
}

TEST_F(Skills, ArmsDownThatAlsoAimToASideDoNotChargeThePowerUp) {
    const Ref<SkillVorsuoh> power = SetUp<SkillVorsuoh>(eSkills::KAIOH);
    EnterHyperMode();
    fighter.input->armsDown = true;
    // A guard with a side aim is how the beam is charged, so the two poses must not overlap.
    fighter.input->sideAim = 1;
    GuardBoth(true);
    Play(2);
    EXPECT_EQ(power->state(), PowerState::NORMAL);
    EXPECT_EQ(power->chargeRatio(), 0);
}

using BallState = SkillGenkidama::eSTATE;

TEST_F(Skills, AnEnergyBallGrowsOverRaisedArmsAndIsThrownByBothPunchesWhichEndsHyperMode) {
    const Ref<SkillGenkidama> skill = SetUp<SkillGenkidama>(eSkills::DAMA);
    ASSERT_TRUE(skill);
    EnterHyperMode();
    // Arms that keep straining upwards also lift the body on its legs.
    fighter.input->arms[0].aim = {0.3f, 2};
    fighter.input->arms[1].aim = {0.7f, 2};

    ASSERT_TRUE(PlayUntil([&] { return skill->state() == BallState::CHARGING; }, 2));
    // The charging state comes before the ball: none exists until the charge has passed 1.
    EXPECT_FALSE(skill->ball());
    ASSERT_TRUE(PlayUntil([&] { return skill->chargeRatio() > 1; }, 1.1f));
    // The ball appears a moment after the charge passes 1, so a short step is played before
    // looking for it.
    Play(0.02f);
    ASSERT_TRUE(skill->ball());
    EXPECT_NEAR(skill->ball()->transform().localScale().x, 2, 0.1f);
    EXPECT_GT(skill->ball()->transform().position().y, fighter.position().y);

    PunchBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return skill->state() == BallState::THROW; }, 1));
    // The throw itself ends hyper mode, while the ball is still on its way.
    EXPECT_FALSE(hyper->isHyperMode());
    const Vector3 thrownFrom = skill->ball()->transform().position();
    Play(1);
    EXPECT_GT(Distance(skill->ball()->transform().position(), thrownFrom), 5);

    // The ball's flight is bounded too: the skill returns to NORMAL and empties its charge, so
    // that the next ball starts from nothing.
    ASSERT_TRUE(PlayUntil([&] { return skill->state() == BallState::NORMAL; }, 3));
    EXPECT_EQ(skill->chargeRatio(), 0);
}

TEST_F(Skills, ABallGoesWithTheCreatureThatMadeItWhetherHeldOrThrown) {
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "thrown" : "held");
        // Each pass needs a new creature, because the one before was destroyed with its skill.
        const Ref<SkillGenkidama> skill = SetUp<SkillGenkidama>(eSkills::DAMA);
        EnterHyperMode();
        fighter.input->arms[0].aim = {0.3f, 2};
        fighter.input->arms[1].aim = {0.7f, 2};
        ASSERT_TRUE(PlayUntil([&] { return skill->ball() != nullptr; }, 3));
        PunchBoth(throws);
        Play(0.2f);
        // Both sides are truth values: the thrown pass must be in THROW, and the held pass in any
        // other state.
        ASSERT_EQ(skill->state() == BallState::THROW, throws);
        // The test keeps its own reference, as the skill goes with the creature. The reference
        // turns false once the ball is destroyed.
        const Ref<BulletGenkidama> ball = skill->ball();

        Destroy(fighter.body->object());
        Play(0.1f);
        EXPECT_FALSE(ball);
    }
}

TEST_F(Skills, AChargingBallDrawsTheStagesOrbsToAShellRoundItAndFlingsThemOnceWhenNearlyFull) {
    const Ref<SkillGenkidama> skill = SetUp<SkillGenkidama>(eSkills::DAMA);
    EnterHyperMode();
    // The orbs have no gravity, so that a change in their distance comes from the skill and not
    // from falling. Apart from position, the stage tag is the one difference between them.
    const auto orb = [&](Vector3 offset, bool onStage) {
        const Ref<SceneObject> made = Spawn(R"({
            "components": {
                "RigidBody": {"useGravity": false},
                "SphereCollider": {"radius": 0.5},
                "BulletFloater": {"_attackType": "Enter"}}})");
        made->transform().SetPosition(fighter.position() + offset);
        if (onStage) {
            made->SetTag("StageBullet");
        }
        return made->GetComponent<BulletFloater>();
    };
    // The far and the loose orb mirror each other, 24 ahead and 24 behind, so that the tag alone
    // explains why one is drawn in. The near one starts 3 to the side, inside the shell, and has
    // to move outwards.
    const Ref<BulletFloater> far = orb({0, 5, 24}, true);
    const Ref<BulletFloater> near = orb({3, 5, 0}, true);
    const Ref<BulletFloater> loose = orb({0, 5, -24}, false);
    const auto fromBall = [&](const Ref<BulletFloater>& one) {
        return Distance(one->transform().position(), skill->EffectPos());
    };
    fighter.input->arms[0].aim = {0.3f, 2};
    fighter.input->arms[1].aim = {0.7f, 2};

    ASSERT_TRUE(PlayUntil([&] { return skill->state() == BallState::CHARGING; }, 2));
    EXPECT_EQ(skill->gatheredBullets().size(), 2U) << "only the orbs that the stage owns";
    // The starting distances are read as soon as charging begins, before the pull has had time to
    // act.
    const float farStart = fromBall(far);
    const float nearStart = fromBall(near);
    const float looseStart = fromBall(loose);
    Play(1.5f);
    EXPECT_LT(fromBall(far), farStart - 3) << "pulled in towards the shell";
    EXPECT_GT(fromBall(near), nearStart + 1) << "pushed out towards the shell";
    // The loose orb may seem to move by up to 1, since the point measured from goes with the
    // creature.
    EXPECT_NEAR(fromBall(loose), looseStart, 1);

    // The orbs are flung past a charge of 6.4, and the short step after it lets that happen before
    // the states are read.
    ASSERT_TRUE(PlayUntil([&] { return skill->chargeRatio() > 6.4f; }, 7));
    Play(0.02f);
    for (const Ref<BulletFloater>& flung : {far, near}) {
        EXPECT_EQ(flung->State(), BulletFloater::eState::Attacking);
        // A flung orb takes the team of the creature that flung it.
        EXPECT_EQ(flung->teamId(), fighter.body->teamId());
    }
    EXPECT_EQ(loose->State(), BulletFloater::eState::Idle);
    EXPECT_TRUE(skill->gatheredBullets().empty()) << "flung once a charge";
}

TEST_F(Skills, AReplicaWithoutABallStillTakesTheThrowAndIgnoresABadCharge) {
    const Ref<SkillGenkidama> skill = SetUp<SkillGenkidama>(eSkills::DAMA);
    skill->SetLocal(false, false);
    Postman::Deliver(*skill, [](MessageWriter& writer) {
        writer.WriteEnum(BallState::THROW);
        writer.WriteFloat(4);
        writer.WriteVector3({0, 1, 10});
        // The last value is far out of range, and the charge must stay within MAX_CHARGE whatever
        // the message says.
        writer.WriteFloat(1e9f);
    });
    EXPECT_EQ(skill->state(), BallState::THROW);
    EXPECT_LE(skill->chargeRatio(), SkillGenkidama::MAX_CHARGE);
    EXPECT_FALSE(skill->ball());
    // A replica that never saw the ball grow has none to throw, so stepping through THROW has to
    // work without one.
    Play(0.1f);
}

using BeamState = SkillKamehameha::eSTATE;

TEST_F(Skills, ABeamChargedToOneSideFiresForAtLeastItsShortestTimeAndItsEndEndsHyperMode) {
    const Ref<SkillKamehameha> beam = SetUp<SkillKamehameha>(eSkills::HAMEHA);
    ASSERT_TRUE(beam);
    EnterHyperMode();
    fighter.input->sideAim = 1;
    GuardBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return beam->chargeRatio() >= 1; }, 2.5f));
    // As with the power-up, reaching 1 lifts the charge to 1.5, which leaves time to change from
    // the guard to a punch.
    EXPECT_EQ(beam->chargeRatio(), 1.5f);

    // A punch that is let go at once still fires the shortest beam.
    GuardBoth(false);
    fighter.input->arms[0].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::EMISSION; }, 1));
    fighter.input->arms[0].punches = false;
    // The clock starts when the state is first seen, so the half second played next is part of the
    // beam's length.
    const float began = Time::now();
    Play(0.5f);
    EXPECT_GT(beam->bulletCount(), 2);
    EXPECT_TRUE(hyper->consumed());
    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::AFTER; }, 1.5f));
    EXPECT_NEAR(Time::now() - began, SkillKamehameha::EMISSION_MIN, 0.05f);
    // Hyper mode was consumed when the beam began, but ends when the firing does.
    EXPECT_FALSE(hyper->isHyperMode());
    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::NORMAL; }, 2));
}

TEST_F(Skills, HeldPunchesStretchTheBeamToItsLongest) {
    const Ref<SkillKamehameha> beam = SetUp<SkillKamehameha>(eSkills::HAMEHA);
    EnterHyperMode();
    fighter.input->sideAim = -1;
    GuardBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return beam->chargeRatio() >= 1; }, 2.5f));
    GuardBoth(false);
    // The punches stay held to the end of the test, which is what stretches the beam beyond its
    // shortest time.
    PunchBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::EMISSION; }, 1));
    const float began = Time::now();

    // The line's pattern is laid a fifth of a repeat to each bullet of the stream, however long it grows.
    Play(2);
    const Ref<LineSegmentRenderer> line = beam->GetComponentInChildren<LineSegmentRenderer>(true);
    ASSERT_TRUE(line);
    ASSERT_GE(beam->bulletCount(), 7);
    // Ten bullets give a range of 2. The tolerance is just over one bullet's fifth, so the line
    // may be one bullet behind or ahead of the count.
    EXPECT_NEAR(line->uvRange(), 0.2f * static_cast<float>(beam->bulletCount()), 0.21f);

    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::AFTER; }, 6));
    EXPECT_NEAR(Time::now() - began, SkillKamehameha::EMISSION_MAX, 0.05f);
}

/// A creature's colour variant, the beam material that it draws with, and whether its light changes colour.
struct BeamColouring {
    // A variant beyond the number of beams wraps round: with five beams, 7 gives 7 - 5 = 2, the
    // same beam as variant 2.
    int variant;
    std::string material;
    // False for the creature's own colours, where the light must keep the colour it was made with.
    bool relightsTheGlow;
};

// Joins the skill fixture to a test parameter, so that the test below runs once for each colouring
// in the list after it.
class BeamColours : public Skills, public testing::WithParamInterface<BeamColouring> {};

TEST_P(BeamColours, TheLineTheLightAndTheGlowsTakeTheColourOfTheCreaturesVariant) {
    const auto [variant, material, relightsTheGlow] = GetParam();
    const Ref<SkillKamehameha> beam = SetUp<SkillKamehameha>(eSkills::HAMEHA, eCreatureType::Zwi, variant);
    ASSERT_TRUE(beam);
    Play(0.1f);
    // The expected colour is read from the material, so a change to the asset does not break the
    // test.
    const Color colour = Assets::Load<Material>(material)->color();
    EXPECT_EQ(beam->effectColor(), colour);
    const Ref<LineRenderer> line = beam->GetComponentInChildren<LineRenderer>(true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sharedMaterial()->color(), colour);

    const Ref<Light> light = beam->GetComponentInChildren<Light>(true);
    ASSERT_TRUE(light);
    // Kept from before the charge, because charging is when the skill may recolour the light.
    const Color authoredLight = light->color();
    // A path that does not exist gives null, and the assertion below stops the test before any
    // emitter is used.
    const auto emitter = [&](std::string_view path) {
        const Ref<Transform> found = beam->transform().Find(path);
        return found ? found->GetComponent<ParticleEmitter>() : nullptr;
    };
    const Ref<ParticleEmitter> motes = emitter("Gather/Motes");
    const Ref<ParticleEmitter> flare = emitter("Muzzle/Flare");
    const Ref<ParticleEmitter> sparks = emitter("Muzzle/Sparks");
    ASSERT_TRUE(motes && flare && sparks);

    EnterHyperMode();
    fighter.input->sideAim = 1;
    GuardBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return beam->chargeRatio() >= 1; }, 2.5f));
    Play(0.1f);
    EXPECT_TRUE(motes->isPlaying());
    EXPECT_EQ(motes->material()->color(), colour);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(light->color(), relightsTheGlow ? colour : authoredLight);

    GuardBoth(false);
    PunchBoth(true);
    ASSERT_TRUE(PlayUntil([&] { return beam->state() == BeamState::EMISSION; }, 1));
    Play(0.3f);
    EXPECT_TRUE(flare->isPlaying());
    // The flare is tinted through its particle settings, while the motes and the sparks take their
    // colour from their material.
    EXPECT_EQ(flare->settings().color, colour);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(sparks->material()->color(), colour);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->material()->color(), colour);
}

// Variant 7 wraps round the five beams to the third. The creature's own colours leave the light as it was made.
INSTANTIATE_TEST_SUITE_P(Skills, BeamColours,
                         testing::Values(BeamColouring{0, "gadgets/beam/azure", false},
                                         BeamColouring{2, "gadgets/beam/coral", true},
                                         BeamColouring{7, "gadgets/beam/coral", true},
                                         BeamColouring{4, "gadgets/beam/ash", true}));

using EnchantState = SkillImpact::eSTATE;

TEST_F(Skills, ACreatureJoinsTheSessionOnlyOnceEverySkillHasTakenItsPlaceBehindHyperMode) {
    // A peer numbers the behaviours as they stand when the creature joins; a skill added later would shift them.
    PlayerInfo slot;
    slot.SetSkillFlags(eSkillFlags::All);
    fighter = Enter(eCreatureType::Zwi);
    const Ref<NetworkPlatformIdentity> identity = fighter.body->object().AddComponent<NetworkPlatformIdentity>();
    fighter.body->StartRoutine(
        SkillDictionary::Instance()->SetupSkills(fighter.body->object(), eSkillFlags::All, slot));
    // No time has been played since the routine was started, so hyper mode has to be on the
    // creature by the time StartRoutine returns.
    hyper = fighter.body->GetComponent<HyperMode>();
    ASSERT_TRUE(hyper);

    // What a peer is told of the count of behaviours when the creature joins, and after everything has loaded.
    const auto listed = [&] {
        // The first byte written is the number of behaviours, which is all that this test needs.
        MessageWriter writer;
        identity->SerializeAllVars(writer);
        return writer.bytes().at(0);
    };
    // The creature counts as ready to join from this moment. A skill added afterwards would make
    // the second count larger than the first, as in 6 and then 7.
    ASSERT_TRUE(PlayUntil([&] { return hyper->isReady(); }, 1));
    const int whenJoining = listed();
    Play(0.5f);
    EXPECT_EQ(whenJoining, listed());
    EXPECT_TRUE(fighter.body->voskAi()->GetSkill(eSkills::COPTER));
}

TEST_F(Skills, NoSkillShowsItsEffectsBeforeItIsUsed) {
    // The charge, the aura, the muzzle and the claws' embers wait for the skill; none burns round a creature at rest.
    fighter = Enter(eCreatureType::Zwi);
    SetUpSkills(fighter, eSkillFlags::All);
    Play(0.5f);
    for (const eSkills skill : {eSkills::DAMA, eSkills::HAMEHA, eSkills::ENCHANT, eSkills::COPTER, eSkills::KAIOH}) {
        const Ref<Component> component = fighter.body->voskAi()->GetSkill(skill).As<Component>();
        ASSERT_TRUE(component) << EnumName(skill);
        for (const Ref<ParticleEmitter>& emitter : component->GetComponentsInChildren<ParticleEmitter>()) {
            // Particles are counted, not running emitters: an emitter may be running as long as it
            // has given off nothing.
            EXPECT_EQ(emitter->particleCount(), 0) << emitter->object().path();
        }
    }
}

// Adds ways to reach the enchanted state and to report a landed punch without having to aim a real
// one.
class Enchant : public Skills {
protected:
    void Enchanted() {
        enchant = SetUp<SkillImpact>(eSkills::ENCHANT);
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // goes on to its next line.
        ASSERT_TRUE(enchant);
        Activate();
    }

    /// Guards and punches with both arms in hyper mode until the enchantment takes.
    void Activate() {
        EnterHyperMode();
        GuardBoth(true);
        PunchBoth(true);
        // The pose takes a little over a second, and enchant must already be set when this is
        // called.
        ASSERT_TRUE(PlayUntil([&] { return enchant->isActivated(); }, 1.3f));
        // The arms are released so that damage measured later comes from the second blow and not
        // from a real punch.
        GuardBoth(false);
        PunchBoth(false);
    }

    /// What the arm reports when its claw lands on the enemy's shell.
    void LandPunch(const Fighter& enemy, Ref<Gadget> held = nullptr) const {
        const Ref<Collider> shell = enemy.body->colliders().front();
        const Ref<RigidBody> claw = fighter.arms->GetArmPhysics(0)->lastBody();
        // The claw moves forward at 10, as in a real punch towards an enemy who stands ahead.
        claw->SetVelocity({0, 0, 10});
        // The count has to match the points filled in below, where firstContact finds its data.
        Collision collision{.otherCollider = shell, .ownBody = claw, .otherBody = shell->body(), .pointCount = 1};
        collision.points[0] = {.point = shell->transform().position(), .normal = Vector3::back};
        fighter.arms->GetArmPhysics(0)->actionOnPunchAttack.Raise(enemy.body, collision, collision.firstContact(),
                                                                  held);
    }

    Ref<SkillImpact> enchant;
};

TEST_F(Enchant, TakesMoreThanASecondOfBothClawsClosedAndPunchingAndStartsOverWhenOneLetsGo) {
    enchant = SetUp<SkillImpact>(eSkills::ENCHANT);
    EnterHyperMode();
    GuardBoth(true);
    PunchBoth(true);
    Play(1);
    EXPECT_GT(enchant->chargingTime(), 0.9f);
    fighter.input->arms[1].guards = false;
    // One open claw empties the count at once, although the other three inputs are still held.
    Play(0.04f);
    EXPECT_EQ(enchant->chargingTime(), 0);

    fighter.input->arms[1].guards = true;
    // A second full count proves the restart: one more second is still too short, and activation
    // follows within the next 0.2. Time carried over from before would have activated it sooner.
    Play(1);
    EXPECT_FALSE(enchant->isActivated());
    ASSERT_TRUE(PlayUntil([&] { return enchant->isActivated(); }, 0.2f));
    EXPECT_TRUE(hyper->consumed());
    EXPECT_EQ(fighter.body->currentSkill(), eSkills::ENCHANT);
    // The time that the pose was held is spent with the activation.
    EXPECT_EQ(enchant->chargingTime(), 0);

    fighter.arms->SetArmStamina(0, 0.1f);
    Play(0.04f);
    // The enchantment raises a drained arm to the minimum, here from 0.1, within a step or two.
    EXPECT_GE(fighter.arms->GetArmStamina(0), SkillImpact::ArmMinStamina);

    hyper->Consume();
    Play(0.04f);
    EXPECT_EQ(enchant->state(), EnchantState::NORMAL);
}

TEST_F(Enchant, APunchThatLandsIsFollowedByASecondBlowThatShovesTheVictimAwayAndNeverDown) {
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {0, 0, 6}, 180, eTEAM_ID::P1);
    Enchanted();
    const float damage = enemy.body->damageCount();

    LandPunch(enemy);
    // The second blow waits. At 0.1 it is under way without any damage, and by 0.3 it has landed.
    Play(0.1f);
    EXPECT_EQ(enchant->blowsUnderWay(), 1);
    EXPECT_EQ(enemy.body->damageCount(), damage);

    Play(0.2f);
    EXPECT_NEAR(enemy.body->damageCount(), damage + BattleParam::punchDamage, 0.01f);
    const Ref<RigidBody> shell = enemy.body->colliders().front()->body();
    EXPECT_GT(shell->velocity().z, 0.5f);
    // A small downward speed is allowed, but the blow must not drive the victim into the ground.
    EXPECT_GT(shell->velocity().y, -0.5f);

    Play(0.5f);
    EXPECT_EQ(enchant->blowsUnderWay(), 0);
}

TEST_F(Enchant, ABlowWhoseTargetGoesDuringTheWaitEndsQuietly) {
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {0, 0, 6}, 180, eTEAM_ID::P1);
    const Fighter other = EnterSettled(eCreatureType::Zwi, {6, 0, 0}, 270, eTEAM_ID::P1);
    Enchanted();
    const float damage = enemy.body->damageCount();
    LandPunch(enemy);
    Play(0.1f);
    // Only the struck collider goes here, during the wait. The body lives on, so the blow still
    // does its damage.
    Lifecycle::DestroyNow(*enemy.body->colliders().front());
    Play(0.2f);
    EXPECT_EQ(enchant->blowsUnderWay(), 0);
    EXPECT_GT(enemy.body->damageCount(), damage);

    LandPunch(other);
    Play(0.1f);
    // Now the whole creature goes during the wait, and the blow has nobody left to hurt. It still
    // has to be taken off the count.
    Lifecycle::DestroyNow(other.body->object());
    Play(0.8f);
    EXPECT_EQ(enchant->blowsUnderWay(), 0);
}

TEST_F(Enchant, TheGlowsAndTheBlowsBurstTakeTheColourOfTheCreaturesVariant) {
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {0, 0, 6}, 180, eTEAM_ID::P1);
    enchant = SetUp<SkillImpact>(eSkills::ENCHANT, eCreatureType::Zwi, 2);
    ASSERT_TRUE(enchant);
    Play(0.1f);
    // The enchantment has its own choice of colours: variant 2 is azure here, but coral for the
    // beam.
    const AssetRef<Material> azure = Assets::Load<Material>("gadgets/enchant/azure");
    for (const std::string_view glow : {"LeftClaw", "RightClaw", "LeftGadget", "RightGadget"}) {
        const Ref<Transform> found = enchant->transform().Find(glow);
        ASSERT_TRUE(found) << glow;
        // This compares the material itself, not just its colour.
        EXPECT_EQ(found->GetComponent<ParticleEmitter>()->sharedMaterial(), azure) << glow;
    }

    Activate();
    LandPunch(enemy);
    // The burst belongs to the second blow, so nothing may show at the moment the punch lands.
    EXPECT_FALSE(Scenes::FindByName("HitAzure"));
    Play(0.25f);
    const Ref<SceneObject> burst = Scenes::FindByName("HitAzure");
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->GetComponent<ParticleController>()->isPlaying());
    EXPECT_LT(Distance(burst->transform().position(), enemy.body->colliders().front()->transform().position()), 1.5f);
    // The burst in the other colour must not appear beside the right one.
    EXPECT_FALSE(Scenes::FindByName("HitEmber"));
}

TEST_F(Enchant, GivesNoSecondBlowOutsideTheEnchantment) {
    const Fighter enemy = EnterSettled(eCreatureType::Zwi, {0, 0, 6}, 180, eTEAM_ID::P1);
    enchant = SetUp<SkillImpact>(eSkills::ENCHANT);
    LandPunch(enemy);
    // Longer than the 0.3 within which an enchanted blow would have landed.
    Play(0.4f);
    EXPECT_EQ(enchant->blowsUnderWay(), 0);
    EXPECT_EQ(enemy.body->damageCount(), 0);
}

}  // namespace
}  // namespace zentrox
