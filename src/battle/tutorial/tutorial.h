#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Image;

/// The ways of moving that a lesson may forbid.
FLAGS_ENUM(ePROHIBIT_WALK, int, NONE = 0, AUTO = 1, DASH = 2, ROT = 4, SIXAXIS = 8, ALL = -1);

/// A lesson that runs inside a battle.
// TODO(campaign): so far this is only what creatures and their inputs ask of one.
class Tutorial : public SingletonBehaviour<Tutorial> {
public:
    /// A lesson is running.
    static bool tutorialExec() { return false; }
    static bool IsScissorTut() { return false; }
    static bool IsPunchingTut() { return false; }
    /// True when all of these are forbidden.
    static bool HasProhibitWalk(ePROHIBIT_WALK /*ways*/) { return false; }
    static bool IsProhibitedEquip() { return false; }
    /// The lesson waits for the player to confirm.
    static bool decideWait() { return false; }
    /// The player's creature is held in place.
    bool isFreezed() const { return false; }

    bool isSkippable() const { return false; }
    void TutSkip() {}

    /// A claw has taken hold.
    virtual void ScissorSuccess() {}
    /// These two count the player's walking practice.
    virtual void WalkInput(Vector3 /*input*/) {}
    virtual void WalkInputAuto() {}
    /// Lets the lesson steer one of the player's arms.
    virtual void ArmInput(Vector3& /*input*/, int /*right*/, Vector3 /*currentPos*/) {}

    Ref<Image> _decideIcon;
    Ref<SceneObject> _skipMsg;
};

}  // namespace zentrox
