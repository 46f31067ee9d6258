#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "services/relay/relay_core.h"

namespace zentrox::services::relay {

/// What the threads of one relay share: the rooms of all of them, the rooms handed from one to another, and how many
/// each holds, so that a new room goes to the thread that holds fewest. Each thread reaches it through a directory and
/// a hand-off of its own. Any thread.
class RelayShards {
public:
    /// One thread for each address. `outer`, which may be null, lists the rooms of the relays on other machines; it
    /// is reached under a lock, one call at a time.
    RelayShards(std::vector<std::string> addresses, RoomDirectory* outer);
    ~RelayShards();
    RelayShards(const RelayShards&) = delete;
    RelayShards& operator=(const RelayShards&) = delete;

    RoomDirectory& directory(std::size_t thread);
    RoomHandOff& handOff(std::size_t thread);
    /// The lobbies whose lists of the outer directory are kept, each read within the last second.
    std::size_t outerListCount();

private:
    class Thread;
    using Key = std::tuple<int32_t, std::string, std::string>;
    using LobbyKey = std::tuple<int32_t, std::string, std::string, LobbyType>;

    std::mutex _mutex;
    std::map<Key, DirectoryRoom> _rooms;  ///< of every thread, by the address of the one that holds it
    RoomDirectory* _outer;
    /// What the outer directory said of a lobby last, and when, so that the threads' many reads cost it one a second.
    std::map<LobbyKey, std::pair<std::chrono::steady_clock::time_point, std::vector<DirectoryRoom>>> _outerRooms;
    std::vector<std::unique_ptr<Thread>> _threads;
    std::mutex _presenceMutex;
    /// The logged-in links of every thread by user id, each with its thread and peer.
    std::unordered_map<std::string, std::vector<std::tuple<std::size_t, PeerId, Whereabouts>>> _presence;
};

}  // namespace zentrox::services::relay
