#pragma once

#include "online/transport/match_info.h"

namespace zentrox {

/// What a player wants of the rooms in a list.
// TODO(online): the wishes. Without any, every room passes.
class SearchSetting {
public:
    RoomFilter CreateFilter() const { return {}; }
};

}  // namespace zentrox
