// The lobbies of `RelayCore`: who is in them, their room lists, the other relays' rooms, and friends.

#include <algorithm>

#include "services/relay/relay_core.h"
#include "services/relay/relay_state.h"

namespace zentrox::services::relay {

// A peer stands in at most one lobby, and in none while it is in a room: a join from inside a room
// is refused, and `Enter` takes the peer out of its lobby.
void RelayCore::JoinLobby(Peer& peer, const Lobby& lobby) {
    if (peer.room) {
        Fail(peer, Request::JoinLobby, Failure::BadMessage, "leave the room first");
        return;
    }
    // This has to run before `peer.lobby` is set below, because it finds the old member set
    // through that field. Otherwise the id would stay behind in the old lobby's set.
    LeaveLobbyMembers(peer);
    // The key also holds the peer's game version and region, so two players who name the same
    // lobby share it only when both of those match.
    const LobbyKey key{peer.gameVersion, peer.region, lobby.name, lobby.type};
    peer.lobby = key;
    _lobbyMembers[key].insert(peer.id);
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::LobbyJoined)).LobbyOf(lobby));
    // Only lobbies of the default type get room lists. The newcomer alone gets one at once,
    // outside the interval that `FlushLobbies` keeps, and `_listSent` is left as it was.
    if (lobby.type == LobbyType::Default) {
        SendRoomList(key, {peer.id});
    }
}

void RelayCore::LeaveLobby(Peer& peer) {
    LeaveLobbyMembers(peer);
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::LobbyLeft)));
}

void RelayCore::LeaveLobbyMembers(Peer& peer) {
    if (!peer.lobby) {
        return;
    }
    // Lobbies are named by their players: one that hopped from name to name had left an entry for each behind.
    const LobbyKey lobby = *std::exchange(peer.lobby, std::nullopt);
    const auto members = _lobbyMembers.find(lobby);
    if (members == _lobbyMembers.end()) {
        return;
    }
    members->second.erase(peer.id);
    if (!members->second.empty()) {
        return;
    }
    _lobbyMembers.erase(members);
    // The last member takes the lobby's send time and the other relays' rooms along. If the lobby
    // comes back, its next changed list is due at once, and the other rooms return with the next
    // directory read.
    _listSent.erase(lobby);
    _otherRelaysRooms.erase(lobby);
}

void RelayCore::FindFriends(Peer& peer, const std::vector<std::string>& ids) {
    MessageWriter answer(static_cast<uint8_t>(Notice::FriendList));
    answer.U8(static_cast<uint8_t>(ids.size()));
    for (const std::string& id : ids) {
        if (_options.handOff) {
            // Friends may be on any thread of the relay.
            bool online = false;
            std::string in;
            bool locked = false;
            // One account may have several entries here. Any of them makes it online, but only one
            // with a room of the asker's game version and region fills `in`, and the last such
            // entry wins. A friend in a room of another region is thus online with no room.
            for (const Whereabouts& where : _options.handOff->Where(id)) {
                online = true;
                if (!where.room.empty() && where.gameVersion == peer.gameVersion && where.region == peer.region) {
                    in = where.room;
                    locked = where.roomHasPassword;
                }
            }
            answer.Text(id).Bool(online).Bool(!in.empty()).Text(in).Bool(locked);
            continue;
        }
        const auto found = _peersOfUser.find(id);
        const Room* room = nullptr;
        if (found != _peersOfUser.end()) {
            for (const PeerId other : found->second) {
                const Room* in = _peers.at(other)->room;
                // A room of another game version or region could not be joined from here.
                if (in && std::get<0>(in->key) == peer.gameVersion && std::get<1>(in->key) == peer.region) {
                    room = in;
                }
            }
        }
        answer.Text(id)
            .Bool(found != _peersOfUser.end())
            .Bool(room != nullptr)
            .Text(room ? room->name() : "")
            .Bool(room && !room->password.empty());
    }
    Send(peer, answer);
}

// Reads `peer.room` as it stands, so `Enter` and `LeaveRoom` call it after they have changed that
// field. An empty room name stands for a peer that is in no room.
void RelayCore::Seen(const Peer& peer) {
    if (_options.handOff) {
        _options.handOff->Seen(peer.userId, peer.id,
                               Whereabouts{.gameVersion = peer.gameVersion,
                                           .region = peer.region,
                                           .room = peer.room ? peer.room->name() : std::string(),
                                           .roomHasPassword = peer.room && !peer.room->password.empty()});
    }
}

// This is what those outside the room see of it: the password shows only as a flag, and a property
// shows only if its key is among `lobbyProperties`.
RoomListing RelayCore::ListingOf(const Room& room) const {
    RoomListing listing{.name = room.name(),
                        .playerCount = static_cast<int32_t>(room.members.size()),
                        .maxPlayers = room.maxPlayers,
                        .open = room.open,
                        .hasPassword = !room.password.empty()};
    for (const auto& [key, value] : room.properties) {
        if (std::ranges::find(room.lobbyProperties, key) != room.lobbyProperties.end()) {
            listing.properties.emplace_back(key, value);
        }
    }
    return listing;
}

DirectoryRoom RelayCore::DirectoryEntry(const Room& room) const {
    return {.gameVersion = std::get<0>(room.key),
            .region = std::get<1>(room.key),
            .lobby = room.lobby,
            .listing = ListingOf(room),
            .relayAddress = _options.publicAddress};
}

// Sends nothing, only marks what `FlushLobbies` has to deal with. The marks are sets, so ten
// changes between two flushes cost one list and one directory update.
void RelayCore::Changed(Room& room) {
    if (room.lobby.type == LobbyType::Default) {
        _changedLobbies.insert(room.lobbyKey());
    }
    if (_options.directory) {
        _changedEntries.insert(room.key);
    }
}

// The directory is read before the lists go out, so a lobby whose other rooms differ is marked in
// time for the loop at the end of the same call.
void RelayCore::FlushLobbies(double now) {
    if (!_changedEntries.empty() && now - _lastDirectoryWrite >= _options.listIntervalSeconds) {
        // The time is noted before the directory is asked, here and in the two steps below, so a
        // directory that fails is asked again only after the interval and not on every flush.
        _lastDirectoryWrite = now;
        for (const Key& key : std::exchange(_changedEntries, {})) {
            // A room that went meanwhile has left the directory already.
            if (const auto room = _rooms.find(key); room != _rooms.end()) {
                AskDirectory([&](RoomDirectory& directory) { directory.Update(DirectoryEntry(*room->second)); });
            }
        }
    }
    if (_options.directory && now - _lastKeepAlive >= _options.directoryKeepAliveSeconds) {
        _lastKeepAlive = now;
        AskDirectory([](RoomDirectory& directory) { directory.KeepAlive(); });
    }
    if (_options.directory && now - _lastDirectoryRead >= _options.directoryRefreshSeconds) {
        _lastDirectoryRead = now;
        for (const auto& [lobby, members] : _lobbyMembers) {
            if (members.empty() || std::get<3>(lobby) != LobbyType::Default) {
                continue;
            }
            std::vector<DirectoryRoom> others;
            if (!AskDirectory([&](RoomDirectory& directory) {
                    others = directory.Others(std::get<0>(lobby), std::get<1>(lobby),
                                              {std::get<2>(lobby), std::get<3>(lobby)});
                })) {
                // Without an answer the lobby keeps the other relays' rooms it last knew, rather
                // than having them vanish from its list.
                continue;
            }
            // The relay's own rooms come from `_rooms` in `SendRoomList` and would otherwise be
            // listed twice.
            std::erase_if(others,
                          [&](const DirectoryRoom& room) { return room.relayAddress == _options.publicAddress; });
            auto& known = _otherRelaysRooms[lobby];
            if (others != known) {
                known = std::move(others);
                _changedLobbies.insert(lobby);
            }
        }
    }
    // However often its rooms change, a lobby hears at most one list in each interval: the last one.
    for (const LobbyKey& lobby : std::exchange(_changedLobbies, {})) {
        // A lobby without members has nobody to hear its list, and one that rooms are made in is kept no longer.
        const auto members = _lobbyMembers.find(lobby);
        if (members == _lobbyMembers.end()) {
            continue;
        }
        // A lobby that has had no list starts far in the past, so its first one is not held back.
        double& sent = _listSent.try_emplace(lobby, -1e9).first->second;
        if (now - sent < _options.listIntervalSeconds) {
            // The loop runs over the set that was exchanged out, so putting the lobby back is for
            // a later flush. With an interval of 1 second and a list sent at 10.0, a change
            // flushed at 10.4 waits here and goes out with the first flush from 11.0 on.
            _changedLobbies.insert(lobby);
            continue;
        }
        SendRoomList(lobby, members->second);
        sent = now;
    }
}

// Own rooms go first, oldest to newest, then those of the other relays, so a list that hits a cap
// loses the other relays' rooms first. Each member gets the same bytes.
void RelayCore::SendRoomList(const LobbyKey& lobby, const std::set<PeerId>& members) {
    std::vector<const Room*> rooms;
    for (const auto& [key, room] : _rooms) {
        if (room->visible && room->lobbyKey() == lobby) {
            rooms.push_back(room.get());
        }
    }
    std::ranges::sort(rooms, {}, &Room::age);
    std::vector<RoomListing> listings;
    for (const Room* room : rooms) {
        listings.push_back(ListingOf(*room));
    }
    if (const auto others = _otherRelaysRooms.find(lobby); others != _otherRelaysRooms.end()) {
        for (const DirectoryRoom& other : others->second) {
            listings.push_back(other.listing);
        }
    }
    // The list is one message, so it stops at the cap of one.
    MessageWriter entries(0);
    int32_t count = 0;
    for (const RoomListing& listing : listings) {
        const std::size_t before = entries.bytes().size();
        entries.Listing(listing);
        if (static_cast<std::size_t>(count) == _options.maxListedRooms ||
            entries.bytes().size() + 8 > kMaxPacketBytes) {
            // Whether a listing fits is known only once it is written, so one too many is written
            // and then cut off again. The list ends there, even if a shorter listing further on
            // would still fit.
            entries.Truncate(before);
            break;
        }
        ++count;
    }
    MessageWriter list(static_cast<uint8_t>(Notice::RoomList));
    // The count stands before the entries but is known only after them, hence the separate writer.
    // `subspan(1)` skips the byte that writer was begun with.
    list.I32(count).Raw(std::span(entries.bytes()).subspan(1));
    for (const PeerId member : members) {
        // `at` throws for an unknown id, so a peer must leave its lobby's set before it leaves
        // `_peers`.
        Send(*_peers.at(member), list);
    }
}

}  // namespace zentrox::services::relay
