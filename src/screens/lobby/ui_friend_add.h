#pragma once

#include <vector>

#include "online/transport/match_info.h"

namespace zentrox {

/// Offers to follow the players met in a room.
// TODO(online): the offer. Until it comes, nobody is offered and the players met are kept.
class UIFriendAdd {
public:
    /// Shows the offer with a copy of `users`; false when it cannot be shown.
    static bool SetFriends(const std::vector<NetworkUser>& /*users*/) { return false; }
};

}  // namespace zentrox
