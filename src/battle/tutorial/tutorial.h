#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// A lesson that runs inside a battle.
// TODO(campaign): so far this is only what creatures ask of one.
class Tutorial : public SingletonBehaviour<Tutorial> {
public:
    /// A lesson is running.
    static bool tutorialExec() { return false; }
    static bool IsScissorTut() { return false; }
    static bool IsPunchingTut() { return false; }
    static bool IsProhibitedEquip() { return false; }

    bool isSkippable() const { return false; }
    void TutSkip() {}

    /// A claw has taken hold.
    virtual void ScissorSuccess() {}
};

}  // namespace zentrox
