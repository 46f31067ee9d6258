#pragma once

namespace zentrox {

/// The battle rules that the account service hands out.
// TODO(online): these answer as with no regulation active.
class Regulation {
public:
    /// Seconds.
    static int rankMatchTimeLimt() { return 300; }
};

}  // namespace zentrox
