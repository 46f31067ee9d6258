#pragma once

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

/// The lesson on gadgets. TODO(campaign)
class TutorialWeapon : public TutorialWithTeacher {
public:
    /// The lesson is waiting for hits with a weapon.
    static bool swordDamageTutorial() { return false; }
    static void DecrimentSowrd() {}
};

}  // namespace zentrox
