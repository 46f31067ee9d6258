#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

/// The first lesson. TODO(campaign)
class TutorialBasic : public Tutorial {
public:
    /// False until the lesson has come to walking.
    static bool canMove() { return true; }
    /// While the lesson asks for punches: whether this arm has punched yet.
    static bool GetPunchingTut(int /*right*/) { return false; }
    /// While the lesson asks for a pinch: whether this arm's claw is on the target.
    static bool IsCastHit(int /*right*/) { return false; }
};

}  // namespace zentrox
