// The rooms of `RelayCore`: making, joining and leaving them, and what their players send each other.

#include <algorithm>

#include "services/relay/lobby_filter.h"
#include "services/relay/relay_core.h"
#include "services/relay/relay_state.h"

namespace zentrox::services::relay {

// Names are unique only within a game version and region. The pointer holds until the room is
// erased, which `LeaveRoom` does when the last member goes.
RelayCore::Room* RelayCore::FindRoom(const Peer& peer, const std::string& name) {
    const auto found = _rooms.find(Key{peer.gameVersion, peer.region, name});
    return found == _rooms.end() ? nullptr : found->second.get();
}

// Raising the serial first keeps it from repeating within this core. A player may still have
// picked the same text, so `CreateRoom` checks these names too.
std::string RelayCore::NewRoomName() { return _namePrefix + std::to_string(++_roomSerial); }

// Limits and names are checked before anything is counted or stored, so each early return leaves
// nothing to undo. `request` is a parameter because `JoinRandomOrCreate` ends here as well, and a
// failure must name the request that the player made.
void RelayCore::CreateRoom(Peer& peer, Request request, std::string name, const Lobby& lobby, RoomOptions options) {
    if (peer.room) {
        Fail(peer, request, Failure::BadMessage, "leave the room first");
        return;
    }
    if (_rooms.size() >= _options.maxRooms) {
        Fail(peer, request, Failure::TooMany, "the relay holds as many rooms as it takes");
        return;
    }
    // One account cannot take every name first.
    if (const auto made = _roomsOfUser.find(peer.userId);
        made != _roomsOfUser.end() && made->second >= _options.maxRoomsPerAccount) {
        Fail(peer, request, Failure::TooMany, "this account made as many rooms as it may hold");
        return;
    }
    if (name.empty()) {
        name = NewRoomName();
    }
    // This sees only the rooms of this core; for those elsewhere, `Claim` below decides.
    if (FindRoom(peer, name)) {
        Fail(peer, request, Failure::NameTaken, "a room of that name exists");
        return;
    }
    if (_options.handOff) {
        const std::string there = _options.handOff->Place();
        // Another address means that the room is to be made there. The name and options are moved
        // away with it, so nothing after this block may run for the request.
        if (there != _options.publicAddress) {
            HandOver(peer, request, there,
                     {.gameVersion = peer.gameVersion,
                      .region = peer.region,
                      .name = std::move(name),
                      .lobby = lobby,
                      .options = std::move(options),
                      .creator = peer.userId});
            return;
        }
    }
    auto room = NewRoom({peer.gameVersion, peer.region, std::move(name)}, lobby, peer.userId, std::move(options));
    if (_options.directory) {
        bool claimed = false;
        // The room is built first because its listing is what gets claimed. Until `Keep`, only the
        // local pointer owns it, so both failures discard it. The claimed entry shows 0 players;
        // `Enter` marks it for an update.
        if (!AskDirectory([&](RoomDirectory& directory) { claimed = directory.Claim(DirectoryEntry(*room)); })) {
            Fail(peer, request, Failure::Unavailable, "the room directory cannot be reached");
            return;
        }
        if (!claimed) {
            Fail(peer, request, Failure::NameTaken, "a room of that name exists");
            return;
        }
    }
    // Counted only once the claim has held, and matched by the `Count(-1)` in `LeaveRoom`.
    if (_options.handOff) {
        _options.handOff->Count(1);
    }
    // The creator enters in the same call. An empty room must not be left standing, since rooms
    // are erased only when a last member leaves.
    Enter(peer, Keep(std::move(room)), true);
}

std::unique_ptr<RelayCore::Room> RelayCore::NewRoom(Key key, const Lobby& lobby, const std::string& creator,
                                                    RoomOptions options) {
    auto room = std::make_unique<Room>();
    room->key = std::move(key);
    room->lobby = lobby;
    room->creator = creator;
    room->maxPlayers = options.maxPlayers;
    room->visible = options.visible;
    room->open = options.open;
    room->properties = std::move(options.properties);
    room->lobbyProperties = std::move(options.lobbyProperties);
    room->password = std::move(options.password);
    // A serial rather than a time: a lower value means an older room. Rooms whose claim fails use
    // up numbers too, which does no harm because only the order counts.
    room->age = ++_createdRooms;
    return room;
}

// The key must be free. `emplace` leaves an existing entry alone, and the returned reference would
// then outlive its room. Moving the pointer does not move the room, so `kept` stays valid. The
// creator's count goes down again in `LeaveRoom`.
RelayCore::Room& RelayCore::Keep(std::unique_ptr<Room> room) {
    Room& kept = *room;
    ++_roomsOfUser[kept.creator];
    _rooms.emplace(kept.key, std::move(room));
    return kept;
}

void RelayCore::JoinRoom(Peer& peer, const std::string& name, const std::string& password, double now) {
    if (peer.room) {
        Fail(peer, Request::JoinRoom, Failure::BadMessage, "leave the room first");
        return;
    }
    Room* room = FindRoom(peer, name);
    // A room handed to this thread may still be waiting to be taken, so those are fetched before
    // the name counts as unknown. When `MakeHandedRoom` answers true, the request is finished.
    if (!room && _options.handOff) {
        TakeHandedRooms(now);
        if (MakeHandedRoom(peer, name)) {
            return;
        }
    }
    if (!room) {
        std::optional<DirectoryRoom> elsewhere;
        AskDirectory(
            [&](RoomDirectory& directory) { elsewhere = directory.Find(peer.gameVersion, peer.region, name); });
        // An entry that carries this relay's own address would send the player back here in a
        // circle, so it counts as gone. So does a directory that gives no answer.
        if (elsewhere && elsewhere->relayAddress != _options.publicAddress) {
            Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Moved)).Text(elsewhere->relayAddress).Text(name));
            return;
        }
    }
    // Closed and full rooms are answered before the password is looked at, so they cost no try.
    // With a burst of 3, three wrong passwords in quick succession empty the account's bucket, and
    // a fourth try gets `TooMany` even if it is right, until a token has grown back.
    if (!room) {
        Fail(peer, Request::JoinRoom, Failure::NotFound, "the room is gone");
    } else if (!room->open) {
        Fail(peer, Request::JoinRoom, Failure::Closed, "the room takes nobody now");
    } else if (room->full()) {
        Fail(peer, Request::JoinRoom, Failure::Full, "the room is full");
    } else if (!room->password.empty() && !MayTryPassword(peer, now)) {
        // Even the right password waits: a guesser learns nothing while the account is held back.
        Fail(peer, Request::JoinRoom, Failure::TooMany, "too many wrong passwords; try again in a minute");
    } else if (room->password != password) {
        Fail(peer, Request::JoinRoom, Failure::WrongPassword, "wrong password");
        // Comes after the answer, because it may refuse the whole link once the link has had too
        // many wrong tries.
        WrongPassword(peer, now);
    } else {
        Enter(peer, *room, false);
    }
}

void RelayCore::JoinRandomOrCreate(Peer& peer, const Lobby& lobby, const std::string& filterText, RoomOptions options,
                                   double now) {
    if (peer.room) {
        Fail(peer, Request::JoinRandomOrCreate, Failure::BadMessage, "leave the room first");
        return;
    }
    // The token is taken before the filter is parsed, so a malformed filter costs as much as a
    // good one.
    if (!peer.searches.Take(now, _options.searchesPerSecond, _options.searchBurst)) {
        Fail(peer, Request::JoinRandomOrCreate, Failure::TooMany, "searching too often; wait a moment");
        return;
    }
    std::string error;
    const auto filter = LobbyFilter::Parse(filterText, &error);
    if (!filter) {
        Fail(peer, Request::JoinRandomOrCreate, Failure::BadFilter, error);
        return;
    }
    std::vector<Room*> candidates;
    for (const auto& [key, room] : _rooms) {
        if (std::get<0>(key) == peer.gameVersion && std::get<1>(key) == peer.region && room->lobby == lobby &&
            room->open && room->visible && !room->full() && room->password.empty()) {
            candidates.push_back(room.get());
        }
    }
    std::ranges::sort(candidates, {}, &Room::age);
    std::vector<DirectoryRoom> others;
    // If the directory fails, `others` stays empty and the search goes on among the relay's own
    // rooms.
    AskDirectory([&](RoomDirectory& directory) { others = directory.Others(peer.gameVersion, peer.region, lobby); });
    // The first condition that any room satisfies wins; within it, the room that waited longest. A listing of each
    // room made for each condition had a search of 16 take 5.5 ms among 2,000 rooms, 230 ms where they showed 32 texts.
    for (const LobbyFilter::Condition& condition : filter->conditions()) {
        for (Room* room : candidates) {
            if (LobbyFilter::Satisfies(condition, room->properties, room->lobbyProperties)) {
                Enter(peer, *room, false);
                return;
            }
        }
        for (const DirectoryRoom& other : others) {
            const RoomListing& listing = other.listing;
            const bool fits = listing.open && !listing.hasPassword &&
                              listing.playerCount < (listing.maxPlayers == 0 ? kMaxPlayersPerRoom : listing.maxPlayers);
            if (fits && other.relayAddress != _options.publicAddress &&
                LobbyFilter::Satisfies(condition, listing.properties)) {
                Send(peer,
                     MessageWriter(static_cast<uint8_t>(Notice::Moved)).Text(other.relayAddress).Text(listing.name));
                return;
            }
        }
    }
    options.password.clear();  // a room found by a filter is joined without one
    CreateRoom(peer, Request::JoinRandomOrCreate, {}, lobby, std::move(options));
}

// Callers have checked that the peer is in no room and that this one has space. Actor 0 must not
// be given out: it stands for no master here and for everyone in `RaiseEvent`.
void RelayCore::Enter(Peer& peer, Room& room, bool created) {
    LeaveLobbyMembers(peer);
    peer.room = &room;
    // Numbers only go up and are not given out again in a room, so a player who leaves and returns
    // is a new actor.
    peer.actor = room.nextActor++;
    if (room.master == 0) {
        room.master = peer.actor;
    }
    room.members.push_back({peer.actor, peer.id});
    Seen(peer);

    RoomState state{.name = room.name(),
                    .maxPlayers = room.maxPlayers,
                    .open = room.open,
                    .properties = room.properties,
                    .localActor = peer.actor,
                    .masterActor = room.master};
    for (const Room::Member& member : room.members) {
        const Peer& other = *_peers.at(member.peer);
        state.actors.push_back({member.actor, other.userId, other.nickname});
    }
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::RoomJoined)).Bool(created).Room(state));
    MessageWriter entered(static_cast<uint8_t>(Notice::PlayerEntered));
    // The newcomer was appended to `members` above, so it is the last actor in the state. Its own
    // `RoomJoined` already lists it, and the loop below skips it.
    entered.ActorOf(state.actors.back());
    for (const Room::Member& member : room.members) {
        if (member.peer != peer.id) {
            Send(*_peers.at(member.peer), entered);
        }
    }
    Changed(room);
}

// The peer must be in a room; the pointer is not checked. The actor number is copied before it is
// cleared, since the notices and the choice of a new master need it.
void RelayCore::LeaveRoom(Peer& peer) {
    Room& room = *peer.room;
    const int32_t actor = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    Seen(peer);
    std::erase_if(room.members, [&](const Room::Member& member) { return member.peer == peer.id; });
    if (room.members.empty()) {
        if (room.lobby.type == LobbyType::Default) {
            // Marks the lobby without calling `Changed`, because a room that is released needs no
            // directory update.
            _changedLobbies.insert(room.lobbyKey());
        }
        AskDirectory([&](RoomDirectory& directory) {
            directory.Release(std::get<0>(room.key), std::get<1>(room.key), room.name());
        });
        if (const auto made = _roomsOfUser.find(room.creator); made != _roomsOfUser.end() && --made->second == 0) {
            _roomsOfUser.erase(made);
        }
        if (_options.handOff) {
            _options.handOff->Count(-1);
        }
        // Destroys the room, so `room` dangles from here on. The steps above still read its lobby,
        // key and creator and have to stay before this one.
        _rooms.erase(room.key);
        return;
    }
    MessageWriter left(static_cast<uint8_t>(Notice::PlayerLeft));
    left.I32(actor);
    for (const Room::Member& member : room.members) {
        Send(*_peers.at(member.peer), left);
    }
    if (room.master == actor) {
        // Members stand in the order they entered, so the one who has been there longest takes
        // over. If 1 leaves a room of 1, 2 and 3, then 2 is master, even if 4 joins later.
        room.master = room.members.front().actor;
        MessageWriter switched(static_cast<uint8_t>(Notice::MasterSwitched));
        switched.I32(room.master);
        for (const Room::Member& member : room.members) {
            Send(*_peers.at(member.peer), switched);
        }
    }
    Changed(room);
}

void RelayCore::SetRoomProperties(Peer& peer, const Properties& changes) {
    if (!peer.room) {
        Fail(peer, Request::SetRoomProperties, Failure::NotInRoom, "not in a room");
        return;
    }
    Room& room = *peer.room;
    if (room.master != peer.actor) {
        Fail(peer, Request::SetRoomProperties, Failure::NotMaster, "only the room's master changes it");
        return;
    }
    // Merged into a copy, so that changes which exceed the limit leave the room as it was.
    Properties merged = room.properties;
    MergeProperties(merged, changes);
    if (merged.size() > kMaxProperties) {
        Fail(peer, Request::SetRoomProperties, Failure::TooMany, "too many room properties");
        return;
    }
    room.properties = std::move(merged);
    MessageWriter notice(static_cast<uint8_t>(Notice::RoomPropertiesChanged));
    // Carries the changes alone, not the merged set, and goes to the master who made them as well.
    notice.Props(changes);
    for (const Room::Member& member : room.members) {
        Send(*_peers.at(member.peer), notice);
    }
    Changed(room);
}

void RelayCore::SetRoomOpen(Peer& peer, bool open) {
    if (!peer.room) {
        Fail(peer, Request::SetRoomOpen, Failure::NotInRoom, "not in a room");
        return;
    }
    Room& room = *peer.room;
    if (room.master != peer.actor) {
        Fail(peer, Request::SetRoomOpen, Failure::NotMaster, "only the room's master changes it");
        return;
    }
    // Affects only who may come in from now on, through `JoinRoom` and the random search; members
    // stay.
    room.open = open;
    MessageWriter notice(static_cast<uint8_t>(Notice::RoomOpenChanged));
    notice.Bool(open);
    for (const Room::Member& member : room.members) {
        Send(*_peers.at(member.peer), notice);
    }
    Changed(room);
}

void RelayCore::RaiseEvent(Peer& peer, uint8_t code, int32_t target, std::span<const uint8_t> content, bool reliable) {
    if (!peer.room) {
        // An unreliable event sent outside a room is dropped without an answer.
        if (reliable) {
            Fail(peer, Request::RaiseEvent, Failure::NotInRoom, "not in a room");
        }
        return;
    }
    MessageWriter event(static_cast<uint8_t>(Notice::Event));
    event.U8(code).I32(peer.actor).Block(content);
    for (const Room::Member& member : peer.room->members) {
        // With actors 1, 2 and 3, an event from 2 reaches 1 and 3 for target 0, and only 3 for
        // target 3. A target that is the sender or has left reaches nobody, and the sender is not
        // told.
        if (member.peer != peer.id && (target == 0 || member.actor == target)) {
            Send(*_peers.at(member.peer), event, reliable);
            // Counts deliveries, not events: one event to everyone in a room of 4 adds 3.
            _forwardedEvents.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

}  // namespace zentrox::services::relay
