#pragma once

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

/// The claw lesson: stretching the arms, pinching, and knocking a gadget out of the teacher's claws, then a fight. The
/// pause menu offers no skip here.
class TutorialScissor : public TutorialWithTeacher {
protected:
    Routine TutorialExec() override;

private:
    /// Holds the teacher's gadgets out to the sides once the teacher is there.
    Routine SetArmPose();
};

}  // namespace zentrox
