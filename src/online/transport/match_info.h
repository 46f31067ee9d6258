#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/session_types.h"

namespace zentrox {

/// Keys and values that describe a room or a search for one, in the order they were set.
using RoomFilter = std::vector<std::pair<int, int>>;

enum class eNetworkUserState { Offline, Online, InRoom, SameRoom };
enum class eFollowState { None, Follow, Friend };

/// A player of the online service who is followed, or was met in a room.
struct NetworkUser {
    std::string userId;
    std::string nickName;
    bool isFriend = false;  ///< already followed when met; never stored
};

/// A remote user or a room, as a transport reports it.
struct MatchUser {
    bool hasLobby() const { return !lobbyId.empty(); }

    std::string lobbyId;       ///< the room; empty when there is none
    bool hasPassword = false;  ///< the room asks for its code
    std::string displayName;
    std::string description;
    eNetworkUserState state = eNetworkUserState::Offline;
    NetworkUser user;
    eGameMode gameMode = eGameMode::Versus;
    eFollowState follow = eFollowState::None;
    bool invitation = false;
};

/// One entry of a room list.
struct MatchInfo : MatchUser {
    int memberCount = 0;
    int maxCount = 0;
    RoomFilter m_Filters;
    std::string password;
};

/// The answer to a search; empty-handed when the search failed.
using MatchList = std::optional<std::vector<MatchInfo>>;

}  // namespace zentrox
