#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

/// A lesson in which a teacher spars with the player. TODO(campaign)
class TutorialWithTeacher : public Tutorial {
public:
    /// Punches that the player has yet to guard against.
    static inline int guardCount = 0;
};

}  // namespace zentrox
