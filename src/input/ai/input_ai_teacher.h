#pragma once

#include <array>

#include "input/ai/input_ai.h"

namespace zentrox {

/// The input of the tutorial's teacher. Lessons pose its arms, make them punch in turn, guard or hold the trigger,
/// and hold back its walking and turning; whatever they leave unset the fighting computer answers. Index 0 of each
/// pair is the left arm.
class InputAiTeacher : public InputAi {
public:
    /// The least time between two punches of one arm.
    static constexpr float INTERVAL = 3.0f;

    /// Makes the teacher follow taught motion, and blends the arm from where it is to `pose` over 1 s of physics
    /// time. The arm's cut-out goes back to zero.
    void SetArmPose(int arm, Vector3 pose);
    void SetArmPoseCutout(int arm, Vector3 cutout) { cutoutRatio[arm] = cutout; }
    /// Arms set punching strike in turn, each at most once in `INTERVAL`.
    void SetPunching(int arm, bool punching) { _punching[arm] = punching; }
    /// An arm set guarding holds its pose, keeps its claw closed and never punches.
    void SetGuarding(int arm, bool guarding) { _guarding[arm] = guarding; }
    void SetTrigger(int arm, bool trigger) { _trigger[arm] = trigger; }
    void SetCrawRatio(int arm, bool closed) { crawRatio[arm] = closed; }
    /// Ends the taught motion; the computer steers again.
    void ClearMotion() { poseMode = ePoseMode::None; }
    /// Which parts follow the taught motion: `Arm` leaves the legs to the computer, `Leg` or `All` holds them.
    void SetPoseMode(ePoseMode mode) { poseMode = mode; }

    ePoseMode isMotionMode() override;
    void ArmMotionRatio(int right, Vector3& arm, bool& craw, Vector3& cutout) override;
    bool IsCrawClose(int right) override;
    bool IsShoulderTrigger(int right) override;
    Vector3 ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                             bool center) override;
    bool IsPunching(int right) override;
    Vector3 forceRatio() override;
    Vector3 torqueRatio() override;

    /// A walking force that stands in for the computed one while it is not zero.
    Vector3 forceRatioOverride;

private:
    std::array<Vector3, 2> armPose{};
    std::array<Vector3, 2> armPoseOld{};
    std::array<Vector3, 2> cutoutRatio{};
    std::array<bool, 2> crawRatio{};
    std::array<bool, 2> _punching{};
    std::array<bool, 2> _guarding{};
    std::array<bool, 2> _trigger{};
    std::array<float, 2> armPoseLerpRatio{};
    std::array<float, 2> prevPunchTime{};
    int prevPunch = 0;
    ePoseMode poseMode = ePoseMode::None;
};

}  // namespace zentrox
