#pragma once

// The peers and rooms that the files of `RelayCore` share: the links and logins, the rooms, the lobbies, the limits.

#include <stdexcept>

#include "services/relay/relay_core.h"

namespace zentrox::services::relay {

struct RelayCore::Peer {
    PeerId id = 0;
    std::string address;
    bool loggedIn = false;
    bool refused = false;  ///< its link is ending; nothing more is read from it
    std::string userId;
    std::string nickname;
    int32_t gameVersion = 0;
    std::string region;
    std::optional<LobbyKey> lobby;
    Room* room = nullptr;
    int32_t actor = 0;
    TokenBucket messages;
    TokenBucket searches;
    int wrongPasswords = 0;
};

struct RelayCore::Room {
    struct Member {
        int32_t actor;
        PeerId peer;
    };

    Key key;
    Lobby lobby;
    std::string creator;     ///< the user id that made it
    int32_t maxPlayers = 0;  ///< 0: up to kMaxPlayersPerRoom
    bool visible = true;
    bool open = true;
    Properties properties;
    std::vector<std::string> lobbyProperties;
    std::string password;
    std::vector<Member> members;  ///< by actor number
    int32_t nextActor = 1;
    int32_t master = 0;
    uint64_t age = 0;

    const std::string& name() const { return std::get<2>(key); }
    LobbyKey lobbyKey() const { return {std::get<0>(key), std::get<1>(key), lobby.name, lobby.type}; }
    bool full() const {
        return members.size() >= static_cast<std::size_t>(maxPlayers == 0 ? kMaxPlayersPerRoom : maxPlayers);
    }
};

template <class Call>
bool RelayCore::AskDirectory(Call&& call) {
    if (!_options.directory) {
        return false;
    }
    try {
        call(*_options.directory);
        return true;
    } catch (const std::runtime_error&) {
        return false;  // the rooms of this relay go on without the others'
    }
}

}  // namespace zentrox::services::relay
