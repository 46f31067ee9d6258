#pragma once

#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "input/input_base.h"
#include "tests/support/game_fixture.h"

namespace zentrox {

/// An input whose answers a test sets.
class ScriptedInput : public InputBase {
public:
    struct Arm {
        Vector2 aim{0.5f, 0.5f};  ///< in the reach box
        bool reaches = false;     ///< stretches out without punching
        bool punches = false;
        bool guards = false;
        bool bites = false;
        bool takes = false;   ///< any gadget within reach
        bool drops = false;   ///< what the claw holds
        bool throws = false;  ///< what the claw holds, with the punch under way
    };

    Vector3 forceRatio() override { return walk; }
    Vector3 desiredLocalDirection() override { return walk; }
    Vector3 torqueRatio() override { return {0, turn, 0}; }
    bool isDash() override { return dashes; }
    bool isJumping() override { return jumps; }
    bool wallChange() override { return takesWall; }
    bool wallQuit() override { return leavesWall; }
    void GetDashDirection(Vector3& direction) override { direction = walk; }
    Vector3 struggleCenterOfMass() override;
    bool doResurrect() override { return revives; }
    bool hyperMode() override { return wantsHyper; }
    bool stayHyper() override { return holdsHyper; }
    int sideKamehame() override { return sideAim; }
    bool skilDownArm() override { return armsDown; }
    Vector3 ArmVelocityRatio(int right, Vector3& ratio, eGadgetType, Vector3&, bool) override;
    bool IsPunching(int right) override { return arms[right].punches; }
    bool IsShoulderTrigger(int right) override { return arms[right].guards; }
    bool IsCrawClose(int right) override { return arms[right].bites; }
    bool IsPickingUp(int right, eGadgetType, Ref<AttackSensorScissor>) override { return arms[right].takes; }
    bool Purge(int right) override { return arms[right].drops; }
    bool PurgeOnPunch(int right) override { return arms[right].throws; }

    Vector3 walk;
    float turn = 0;
    bool dashes = false;
    bool jumps = false;
    bool takesWall = false;
    bool leavesWall = false;
    bool struggles = false;
    bool revives = false;
    bool wantsHyper = false;
    bool holdsHyper = false;
    int sideAim = 0;  ///< the side to which both arms point for a skill: -1, 0 or 1
    bool armsDown = false;
    std::array<Arm, 2> arms;
    Ref<Transform> target;  ///< an arm that punches or reaches steers for it, as a player's does
};

/// The parts of one creature in a test.
struct Fighter {
    Vector3 position() const { return body->mainRigidbody()->position(); }
    Vector3 velocity() const { return body->mainRigidbody()->velocity(); }
    /// Degrees from upright.
    float tilt() const { return Angle(body->cachedUp(), Vector3::up); }

    Ref<CreatureBody> body;
    Ref<ScriptedInput> input;
    Ref<LegController> legs;
    Ref<BodyController> posture;
    Ref<ArmController> arms;
};

/// A battle on a wide, level floor at height 0, with nobody in it yet.
class CreatureTest : public GameTest {
protected:
    void SetUp() override;

    /// Stands a creature on the floor. It has not started yet.
    Fighter Enter(eCreatureType type, Vector3 position = {}, float heading = 0, eTEAM_ID team = eTEAM_ID::P0);
    /// The same, once it has found its feet.
    Fighter EnterSettled(eCreatureType type, Vector3 position = {}, float heading = 0, eTEAM_ID team = eTEAM_ID::P0);
    Ref<SceneObject> AddScenery(std::string tag, Vector3 center, Vector3 size);
    /// Drops it on its back.
    void TurnOver(const Fighter& fighter);

    /// These count seconds of the physics' clock.
    void Play(float seconds) { RunSteps(RoundToInt(seconds / Time::kStepSeconds)); }
    [[nodiscard]] bool PlayUntil(const std::function<bool()>& condition, float seconds);
    /// Plays that long and gives the widest joint gap that a step ended with.
    float WorstJointGapWithin(float seconds);

    /// Creatures enter with their battle cameras, by which they then steer in the air.
    bool keepsCameras = false;
};

std::vector<eCreatureType> AllKinds();

}  // namespace zentrox
