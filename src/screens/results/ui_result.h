#pragma once

namespace zentrox {

/// The result screen of a campaign level.
// TODO(campaign): the screen itself.
class UIResult {
public:
    static void ClearContinueCount() { helperEnable = false; }

    /// An ally fights beside the player in this level.
    static inline bool helperEnable = false;
};

}  // namespace zentrox
