#pragma once

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

/// The lesson on fighting two: switching the camera from one enemy to the other both ways and resetting it, or on
/// touch, switching once and firing the held gun; then a fight.
class Tutorial2Enemy : public TutorialWithTeacher {
public:
    /// The first enemy of the player's side that the camera is not looking at; empty when there is none.
    static Ref<CreatureBody> GetAnotherTarget();

protected:
    Routine TutorialExec() override;

    /// One switch of the camera's target, by the turn input to the right or to the left.
    Routine LeftToRight();
    Routine RightToLeft();
    Routine TapGadget();
    Routine ResetCam();
    void FingerUpdate() {}

private:
    Routine SwitchTarget(bool toRight);
};

}  // namespace zentrox
