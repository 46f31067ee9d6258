#pragma once

namespace zentrox {

/// The scene that closes the campaign.
// TODO(campaign): the ending itself.
class Ending {
public:
    static bool IsPlaying() { return false; }
};

}  // namespace zentrox
