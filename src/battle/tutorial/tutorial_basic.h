#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

/// The first lesson. TODO(campaign)
class TutorialBasic : public Tutorial {
public:
    /// False until the lesson has come to walking.
    static bool canMove() { return true; }
};

}  // namespace zentrox
