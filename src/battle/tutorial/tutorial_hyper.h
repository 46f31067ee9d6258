#pragma once

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

/// The lesson on hyper mode: a full gauge, hyper mode and its armour burst, then a burst from a third of the gauge.
/// It ends by itself, with no fight.
class TutorialHyper : public TutorialWithTeacher {
protected:
    Routine TutorialExec() override;
};

/// The lesson on the beam: hyper mode at once, a charge, a shot. It ends by itself, with no fight.
class TutorialHyperSkill : public TutorialWithTeacher {
protected:
    Routine TutorialExec() override;
};

}  // namespace zentrox
