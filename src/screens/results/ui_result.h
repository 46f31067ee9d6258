#pragma once

namespace zentrox {

/// The result screen of a campaign level.
// TODO(campaign): the screen itself.
class UIResult {
public:
    static void ClearContinueCount() { helperEnable = false; }

    /// An ally fights beside the player in this level.
    static inline bool helperEnable = false;
    /// How many times a helper has been taken in a row; the next helper is the enemy one before this count.
    static inline int helperIndex = 0;
};

}  // namespace zentrox
