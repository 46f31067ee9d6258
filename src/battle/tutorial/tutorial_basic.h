#pragma once

#include <array>
#include <optional>

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

/// The first lesson: moving the arms, punching, guarding, the claw's pinch, walking, turning, the camera and dashing,
/// then a fight with the teacher. Its steps differ for the touch controls, for a pad, and for the keyboard and mouse.
class TutorialBasic : public TutorialWithTeacher {
public:
    MEMBER_ENUM(ePhase, int, None, ArmFirstTut, ArmLRTut, Punching, TutScissor, WalkingWait, Walking);

    /// False only while this lesson runs and has not yet come to stopping a walk.
    static bool canMove();
    /// While the lesson asks for punches: whether this arm has punched yet.
    static bool GetPunchingTut(int right);
    /// While the lesson asks for a pinch: whether this arm's claw is on the target.
    static bool IsCastHit(int right);

    ePhase phase() const { return _phase; }
    bool scissorTut() const override { return _phase == ePhase::TutScissor; }
    bool punchingTut() const override { return _phase == ePhase::Punching; }
    /// Only before the player has been asked to spread the arms.
    bool isSkippable() const override { return ToInt(_phase) < ToInt(ePhase::ArmLRTut); }
    /// Steers the player's arm onto the teacher's guard during the claw step.
    void ArmInput(Vector3& input, int right, Vector3 currentPos) override;

protected:
    Routine TutorialExec() override;
    Routine TutFinish() override;

private:
    /// The box that an arm's position ratio has covered.
    struct RatioRange {
        Vector3 max{-1, -1, -1};
        Vector3 min{1, 1, 1};
        Vector3 range;
        void Widen(Vector3 ratio);
    };

    Routine ArmFirstTut();
    Routine ArmLRTut();
    Routine ArmRiseTut();
    Routine ArmReturnTut();
    Routine PunchingTut();
    Routine KnockDown();
    Routine GuardTut();
    Routine TutScissor();
    Routine TutMoveLR();
    Routine WalkSide(eBUTTONS button, bool left);
    Routine TutTurning();
    Routine CameraLR();
    /// Waits until the player has turned the camera half a second towards `sign`, or skips the lesson.
    Routine TurnCamera(float sign);
    Routine TutDush(eBUTTONS dashDirection);
    Routine TutMoveFB();
    Routine TutMoveBackward();
    Routine TutMoveForward();
    /// Waits while the player holds the button's walk for `seconds` in all, or skips.
    Routine HoldWalk(eBUTTONS button, float seconds);

    bool CheckLR(float t) const;
    bool CheckRise(float t) const;
    Vector3 ArmRatio(int right) const;
    void SetTeacherArms(Vector3 left, Vector3 right) const;

    ePhase _phase = ePhase::None;
    Vector3 battlePosition;
    bool firstHit = true;
    std::array<float, 2> armNotHitTimer{};
    std::array<float, 2> armTimer{};
    std::array<bool, 2> armZState{};

    static inline std::optional<std::array<bool, 2>> _puntingTut;
};

}  // namespace zentrox
