#pragma once

#include <cmath>

namespace zentrox {

/// The screen on which souls buy growth.
// TODO(campaign): the screen.
class UIEnforce {
public:
    /// What one point costs a unit of that level.
    static int GetConsumeSouls(int level) { return static_cast<int>(std::ceil(std::pow(level, 1.5) * 100)) + 900; }
};

}  // namespace zentrox
