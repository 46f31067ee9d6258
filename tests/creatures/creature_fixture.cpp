/*
 * Sets up a battle on a level floor and lets a test play its creatures through scripted input.
 * SetUp lays the ground and suspends the match, Enter builds a creature from its battle template
 * and attaches a ScriptedInput, and the test then changes that input's fields between calls that
 * advance the physics. Time is counted in whole physics steps, so waits and measurements don't
 * depend on the frame rate.
 */
#include "tests/creatures/creature_fixture.h"

#include "battle/battle_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/scene/object_builder.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"

namespace zentrox {

/// As a player does it with both sticks: toward the side to which the creature already leans.
Vector3 ScriptedInput::struggleCenterOfMass() {
    const Vector3 lean = XZVector(-transform().up()).normalized();
    // The downward part is added after the conversion, so it points along the creature's own down
    // axis, not the world's.
    return struggles ? transform().DirectionToLocal(lean) + Vector3::down * 2 : Vector3{};
}

Vector3 ScriptedInput::ArmVelocityRatio(int right, Vector3& ratio, eGadgetType, Vector3&, bool) {
    constexpr float kSteering = 8;

    ArmController& controller = *_myBody->armController();
    // The punch is read from the controller's state rather than from the arm's `punches` flag, so
    // the arm keeps going out while a punch is under way even if the test has cleared the flag.
    const bool goesOut = arms[right].reaches || controller.IsPunchingState(right);
    // Proportional steering: an error of 0.05 gives 0.4, while anything from 0.125 up runs at the
    // full 1.
    Vector3 steering = Clamp1_1(Vector3{arms[right].aim.x - ratio.x, arms[right].aim.y - ratio.y, 0} * kSteering);
    if (goesOut && target) {
        steering = transform().DirectionToLocal(target->position() - controller.GetArmBodyPosWorld(right)).normalized();
    }
    return {steering.x, steering.y, goesOut ? 1.0f : -1.0f};
}

void CreatureTest::SetUp() {
    GameTest::SetUp();
    AddScenery("Ground", {0, -5, 0}, {600, 10, 600});

    // The round is never decided, so that the scene outlasts a death.
    const Ref<BattleManager> battle = Make<BattleManager>();
    battle->SetMatchSuspended(true);
    battle->SetTimeScaleMode(eTimeScaleMode::Battle);
}

Ref<SceneObject> CreatureTest::AddScenery(std::string tag, Vector3 center, Vector3 size) {
    const Ref<SceneObject> scenery = SceneObject::Create(tag);
    scenery->SetTag(std::move(tag));
    scenery->SetLayer(Layer::kStage);
    scenery->transform().SetPosition(center);
    scenery->AddComponent<BoxCollider>()->SetSize(size);
    return scenery;
}

Fighter CreatureTest::Enter(eCreatureType type, Vector3 position, float heading, eTEAM_ID team) {
    std::string kind = EnumName(type);
    std::ranges::transform(kind, kind.begin(), [](char letter) { return std::tolower(letter); });
    const Ref<SceneObject> original = LoadTemplate("creatures/fighters/" + kind + "/battle");
    // Read from the template before the copy exists, so that callers pass the height of the floor
    // and not that of the body.
    position.y += original->GetComponent<CreatureBody>()->groundHeight();

    const Ref<SceneObject> creature = Instantiate(original, position, Quaternion::Euler(0, heading, 0));
    if (!keepsCameras) {
        DestroyNow(creature->transform().Find("CameraRig")->object());
    }
    creature->GetComponent<ParameterHolder>()->SetTeam(team);
    const Ref<CreatureBody> body = creature->GetComponent<CreatureBody>();
    return {body, creature->AddComponent<ScriptedInput>(), body->legController(), body->bodyController(),
            body->armController()};
}

Fighter CreatureTest::EnterSettled(eCreatureType type, Vector3 position, float heading, eTEAM_ID team) {
    const Fighter fighter = Enter(type, position, heading, team);
    Play(2);
    return fighter;
}

void CreatureTest::TurnOver(const Fighter& fighter) {
    Transform& transform = fighter.body->transform();
    transform.SetPose(fighter.position() + Vector3::up * 2, transform.rotation() * Quaternion::Euler(0, 0, 180));

    // It would right itself in mid-air.
    fighter.posture->SetControlRatio(0);
    EXPECT_TRUE(PlayUntil([&] { return fighter.body->isStayGround(); }, 3));
    fighter.posture->SetControlRatio(1);
}

bool CreatureTest::PlayUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is tested before the first step and once more after the last one, so a
    // condition that already holds costs no time.
    const int lastStep = Time::stepCount() + RoundToInt(seconds / Time::kStepSeconds);
    while (!condition()) {
        if (Time::stepCount() >= lastStep) {
            return false;
        }
        RunSteps(1);
    }
    return true;
}

float CreatureTest::WorstJointGapWithin(float seconds) {
    float worst = 0;
    const int lastStep = Time::stepCount() + RoundToInt(seconds / Time::kStepSeconds);
    while (Time::stepCount() < lastStep) {
        RunSteps(1);
        // Sampled after every step, because the statistic of one step says nothing about a wider
        // gap in an earlier one.
        worst = std::max(worst, Physics::stats().worstJointGap);
    }
    return worst;
}

std::vector<eCreatureType> AllKinds() {
    std::vector<eCreatureType> kinds = EnumValues<eCreatureType>();
    // Cuts off `Num` and whatever follows it, which relies on the values being listed in order
    // from 0.
    kinds.resize(ToInt(eCreatureType::Num));
    return kinds;
}

}  // namespace zentrox
