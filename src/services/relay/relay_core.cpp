#include "services/relay/relay_core.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "services/relay/lobby_filter.h"

namespace zentrox::services::relay {

struct RelayCore::Peer {
    PeerId id = 0;
    bool loggedIn = false;
    bool refused = false;  ///< its link is ending; nothing more is read from it
    std::string userId;
    std::string nickname;
    int32_t gameVersion = 0;
    std::string region;
    std::optional<LobbyKey> lobby;
    Room* room = nullptr;
    int32_t actor = 0;
    double tokens = 0;
    double refilled = 0;
};

struct RelayCore::Room {
    struct Member {
        int32_t actor;
        PeerId peer;
    };

    Key key;
    Lobby lobby;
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

RelayCore::RelayCore(RelayOptions options, SessionCheck sessionCheck, RelayOutput& output)
    : _options(std::move(options)), _sessionCheck(std::move(sessionCheck)), _output(output) {
    // Room names that the relay chooses differ between relays too.
    std::random_device random;
    _namePrefix = std::to_string(random() % 1000000) + "-";
}

RelayCore::~RelayCore() {
    for (const auto& [key, room] : _rooms) {
        AskDirectory(
            [&](RoomDirectory& directory) { directory.Release(std::get<0>(key), std::get<1>(key), std::get<2>(key)); });
    }
}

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

bool RelayCore::OnConnect(PeerId peer) {
    if (_peers.size() >= _options.maxPeers) {
        // Said before the link ends, so that the player learns that the relay is full rather than that it went away.
        const MessageWriter refusal = MessageWriter(static_cast<uint8_t>(Notice::Refused))
                                          .U8(static_cast<uint8_t>(Failure::TooMany))
                                          .Text("the relay holds as many players as it takes");
        _output.Send(peer, refusal.bytes(), true);
        _output.Disconnect(peer);
        return false;
    }
    auto& added = _peers[peer];
    added = std::make_unique<Peer>();
    added->id = peer;
    added->tokens = _options.messageBurst;
    added->refilled = -1;
    return true;
}

void RelayCore::OnDisconnect(PeerId id) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) {
        return;
    }
    Peer& peer = *found->second;
    if (peer.room) {
        LeaveRoom(peer);
    }
    if (peer.lobby) {
        _lobbyMembers[*peer.lobby].erase(peer.id);
    }
    if (peer.loggedIn) {
        auto& ofUser = _peersOfUser[peer.userId];
        std::erase(ofUser, peer.id);
        if (ofUser.empty()) {
            _peersOfUser.erase(peer.userId);
        }
    }
    _peers.erase(found);
}

bool RelayCore::Admit(Peer& peer, double now) {
    if (peer.refilled >= 0) {
        peer.tokens = std::min(_options.messageBurst,
                               peer.tokens + std::max(0.0, now - peer.refilled) * _options.messagesPerSecond);
    }
    peer.refilled = now;
    if (peer.tokens < 1) {
        _droppedMessages.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    peer.tokens -= 1;
    return true;
}

void RelayCore::OnReceive(PeerId id, std::span<const uint8_t> message, bool reliable, double now) {
    const auto found = _peers.find(id);
    if (found == _peers.end() || found->second->refused) {
        return;
    }
    Peer& peer = *found->second;
    if (!Admit(peer, now)) {
        return;
    }
    uint8_t operation = 0;
    try {
        MessageReader reader(message);
        operation = reader.operation();
        Handle(peer, reader, reliable);
    } catch (const ProtocolError& error) {
        if (!peer.loggedIn) {
            Refuse(peer, Failure::BadMessage, error.what());
        } else if (reliable) {
            Fail(peer, static_cast<Request>(operation), Failure::BadMessage, error.what());
        } else {
            _droppedMessages.fetch_add(1, std::memory_order_relaxed);  // nobody waits for an answer to what may be lost
        }
    }
}

void RelayCore::Handle(Peer& peer, MessageReader& reader, bool reliable) {
    const auto request = static_cast<Request>(reader.operation());
    if (!peer.loggedIn && request != Request::Hello) {
        Refuse(peer, Failure::NotAuthorized, "log in first");
        return;
    }
    switch (request) {
        case Request::Hello:
            Hello(peer, reader);
            return;
        case Request::SetNickname: {
            std::string nickname = reader.Text(kMaxNameBytes);
            reader.Finish();
            peer.nickname = std::move(nickname);
            return;
        }
        case Request::JoinLobby: {
            const Lobby lobby = reader.LobbyOf();
            reader.Finish();
            JoinLobby(peer, lobby);
            return;
        }
        case Request::LeaveLobby:
            reader.Finish();
            LeaveLobby(peer);
            return;
        case Request::CreateRoom: {
            std::string name = reader.Text(kMaxRoomNameBytes);
            const Lobby lobby = reader.LobbyOf();
            RoomOptions options = reader.Options();
            reader.Finish();
            CreateRoom(peer, request, std::move(name), lobby, std::move(options));
            return;
        }
        case Request::JoinRoom: {
            const std::string name = reader.Text(kMaxRoomNameBytes);
            const std::string password = reader.Text(kMaxPasswordBytes);
            reader.Finish();
            JoinRoom(peer, name, password);
            return;
        }
        case Request::JoinRandomOrCreate: {
            const Lobby lobby = reader.LobbyOf();
            const std::string filter = reader.Text(kMaxFilterBytes);
            RoomOptions options = reader.Options();
            reader.Finish();
            JoinRandomOrCreate(peer, lobby, filter, std::move(options));
            return;
        }
        case Request::LeaveRoom:
            reader.Finish();
            if (peer.room) {
                LeaveRoom(peer);
            }
            Send(peer, MessageWriter(static_cast<uint8_t>(Notice::RoomLeft)));
            return;
        case Request::SetRoomProperties: {
            const Properties changes = reader.Props();
            reader.Finish();
            SetRoomProperties(peer, changes);
            return;
        }
        case Request::SetRoomOpen: {
            const bool open = reader.Bool();
            reader.Finish();
            SetRoomOpen(peer, open);
            return;
        }
        case Request::RaiseEvent: {
            const uint8_t code = reader.U8();
            const int32_t target = reader.I32();
            const auto content = reader.Block(kMaxEventBytes);
            reader.Finish();
            RaiseEvent(peer, code, target, content, reliable);
            return;
        }
        case Request::FindFriends: {
            const auto ids = reader.Texts(kMaxFriendQuery, kMaxNameBytes);
            reader.Finish();
            FindFriends(peer, ids);
            return;
        }
    }
    throw ProtocolError("unknown request");
}

void RelayCore::Hello(Peer& peer, MessageReader& reader) {
    if (peer.loggedIn) {
        throw ProtocolError("logged in already");
    }
    if (reader.U8() != kProtocolVersion) {
        Refuse(peer, Failure::WrongVersion, "this relay speaks another protocol version");
        return;
    }
    std::string userId = reader.Text(kMaxNameBytes);
    const std::string token = reader.Text(kMaxTokenBytes);
    std::string nickname = reader.Text(kMaxNameBytes);
    const int32_t gameVersion = reader.I32();
    std::string region = reader.Text(kMaxNameBytes);
    reader.Finish();
    if (region.empty()) {
        region = _options.bestRegion;
    }
    if (std::ranges::find(_options.regions, region) == _options.regions.end()) {
        Refuse(peer, Failure::BadMessage, "unknown region " + region);
        return;
    }
    // The user id alone is public: rooms and leaderboards show it. Only the account's live session proves it.
    bool live = false;
    try {
        live = !userId.empty() && !token.empty() && _sessionCheck(userId, token);
    } catch (const std::runtime_error&) {
        Refuse(peer, Failure::Unavailable, "the accounts cannot be reached");
        return;
    }
    if (!live) {
        Refuse(peer, Failure::NotAuthorized, "the session is not valid");
        return;
    }
    peer.loggedIn = true;
    peer.userId = std::move(userId);
    peer.nickname = std::move(nickname);
    peer.gameVersion = gameVersion;
    peer.region = std::move(region);
    _peersOfUser[peer.userId].push_back(peer.id);
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Welcome)).Text(peer.userId).Text(peer.region));
}

void RelayCore::JoinLobby(Peer& peer, const Lobby& lobby) {
    if (peer.room) {
        Fail(peer, Request::JoinLobby, Failure::BadMessage, "leave the room first");
        return;
    }
    if (peer.lobby) {
        _lobbyMembers[*peer.lobby].erase(peer.id);
    }
    const LobbyKey key{peer.gameVersion, peer.region, lobby.name, lobby.type};
    peer.lobby = key;
    _lobbyMembers[key].insert(peer.id);
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::LobbyJoined)).LobbyOf(lobby));
    if (lobby.type == LobbyType::Default) {
        SendRoomList(key, {peer.id});
    }
}

void RelayCore::LeaveLobby(Peer& peer) {
    if (peer.lobby) {
        _lobbyMembers[*peer.lobby].erase(peer.id);
        peer.lobby.reset();
    }
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::LobbyLeft)));
}

RelayCore::Room* RelayCore::FindRoom(const Peer& peer, const std::string& name) {
    const auto found = _rooms.find(Key{peer.gameVersion, peer.region, name});
    return found == _rooms.end() ? nullptr : found->second.get();
}

std::string RelayCore::NewRoomName() { return _namePrefix + std::to_string(++_roomSerial); }

void RelayCore::CreateRoom(Peer& peer, Request request, std::string name, const Lobby& lobby, RoomOptions options) {
    if (peer.room) {
        Fail(peer, request, Failure::BadMessage, "leave the room first");
        return;
    }
    if (_rooms.size() >= _options.maxRooms) {
        Fail(peer, request, Failure::TooMany, "the relay holds as many rooms as it takes");
        return;
    }
    if (name.empty()) {
        name = NewRoomName();
    }
    if (FindRoom(peer, name)) {
        Fail(peer, request, Failure::NameTaken, "a room of that name exists");
        return;
    }
    auto room = std::make_unique<Room>();
    room->key = {peer.gameVersion, peer.region, std::move(name)};
    room->lobby = lobby;
    room->maxPlayers = options.maxPlayers;
    room->visible = options.visible;
    room->open = options.open;
    room->properties = std::move(options.properties);
    room->lobbyProperties = std::move(options.lobbyProperties);
    room->password = std::move(options.password);
    room->age = ++_createdRooms;
    if (_options.directory) {
        bool claimed = false;
        if (!AskDirectory([&](RoomDirectory& directory) { claimed = directory.Claim(DirectoryEntry(*room)); })) {
            Fail(peer, request, Failure::Unavailable, "the room directory cannot be reached");
            return;
        }
        if (!claimed) {
            Fail(peer, request, Failure::NameTaken, "a room of that name exists");
            return;
        }
    }
    Room& made = *room;
    _rooms.emplace(room->key, std::move(room));
    Enter(peer, made, true);
}

void RelayCore::JoinRoom(Peer& peer, const std::string& name, const std::string& password) {
    if (peer.room) {
        Fail(peer, Request::JoinRoom, Failure::BadMessage, "leave the room first");
        return;
    }
    Room* room = FindRoom(peer, name);
    if (!room) {
        std::optional<DirectoryRoom> elsewhere;
        AskDirectory(
            [&](RoomDirectory& directory) { elsewhere = directory.Find(peer.gameVersion, peer.region, name); });
        if (elsewhere && elsewhere->relayAddress != _options.publicAddress) {
            Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Moved)).Text(elsewhere->relayAddress).Text(name));
            return;
        }
    }
    if (!room) {
        Fail(peer, Request::JoinRoom, Failure::NotFound, "the room is gone");
    } else if (!room->open) {
        Fail(peer, Request::JoinRoom, Failure::Closed, "the room takes nobody now");
    } else if (room->full()) {
        Fail(peer, Request::JoinRoom, Failure::Full, "the room is full");
    } else if (room->password != password) {
        Fail(peer, Request::JoinRoom, Failure::WrongPassword, "wrong password");
    } else {
        Enter(peer, *room, false);
    }
}

void RelayCore::JoinRandomOrCreate(Peer& peer, const Lobby& lobby, const std::string& filterText, RoomOptions options) {
    if (peer.room) {
        Fail(peer, Request::JoinRandomOrCreate, Failure::BadMessage, "leave the room first");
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
    AskDirectory([&](RoomDirectory& directory) { others = directory.Others(peer.gameVersion, peer.region, lobby); });
    // The first condition that any room satisfies wins; within it, the room that waited longest.
    for (const LobbyFilter::Condition& condition : filter->conditions()) {
        for (Room* room : candidates) {
            if (LobbyFilter::Satisfies(condition, ListingOf(*room).properties)) {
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

void RelayCore::Enter(Peer& peer, Room& room, bool created) {
    if (peer.lobby) {
        _lobbyMembers[*peer.lobby].erase(peer.id);
        peer.lobby.reset();
    }
    peer.room = &room;
    peer.actor = room.nextActor++;
    if (room.master == 0) {
        room.master = peer.actor;
    }
    room.members.push_back({peer.actor, peer.id});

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
    entered.ActorOf(state.actors.back());
    for (const Room::Member& member : room.members) {
        if (member.peer != peer.id) {
            Send(*_peers.at(member.peer), entered);
        }
    }
    Changed(room);
}

void RelayCore::LeaveRoom(Peer& peer) {
    Room& room = *peer.room;
    const int32_t actor = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    std::erase_if(room.members, [&](const Room::Member& member) { return member.peer == peer.id; });
    if (room.members.empty()) {
        if (room.lobby.type == LobbyType::Default) {
            _changedLobbies.insert(room.lobbyKey());
        }
        AskDirectory([&](RoomDirectory& directory) {
            directory.Release(std::get<0>(room.key), std::get<1>(room.key), room.name());
        });
        _rooms.erase(room.key);
        return;
    }
    MessageWriter left(static_cast<uint8_t>(Notice::PlayerLeft));
    left.I32(actor);
    for (const Room::Member& member : room.members) {
        Send(*_peers.at(member.peer), left);
    }
    if (room.master == actor) {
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
    Properties merged = room.properties;
    MergeProperties(merged, changes);
    if (merged.size() > kMaxProperties) {
        Fail(peer, Request::SetRoomProperties, Failure::TooMany, "too many room properties");
        return;
    }
    room.properties = std::move(merged);
    MessageWriter notice(static_cast<uint8_t>(Notice::RoomPropertiesChanged));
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
        if (reliable) {
            Fail(peer, Request::RaiseEvent, Failure::NotInRoom, "not in a room");
        }
        return;
    }
    MessageWriter event(static_cast<uint8_t>(Notice::Event));
    event.U8(code).I32(peer.actor).Block(content);
    for (const Room::Member& member : peer.room->members) {
        if (member.peer != peer.id && (target == 0 || member.actor == target)) {
            Send(*_peers.at(member.peer), event, reliable);
            _forwardedEvents.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void RelayCore::FindFriends(Peer& peer, const std::vector<std::string>& ids) {
    MessageWriter answer(static_cast<uint8_t>(Notice::FriendList));
    answer.U8(static_cast<uint8_t>(ids.size()));
    for (const std::string& id : ids) {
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
        answer.Text(id).Bool(found != _peersOfUser.end()).Bool(room != nullptr).Text(room ? room->name() : "");
    }
    Send(peer, answer);
}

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

void RelayCore::Changed(Room& room) {
    if (room.lobby.type == LobbyType::Default) {
        _changedLobbies.insert(room.lobbyKey());
    }
    AskDirectory([&](RoomDirectory& directory) { directory.Update(DirectoryEntry(room)); });
}

void RelayCore::Flush(double now) {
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
                continue;
            }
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
        double& sent = _listSent.try_emplace(lobby, -1e9).first->second;
        if (now - sent < _options.listIntervalSeconds) {
            _changedLobbies.insert(lobby);
            continue;
        }
        const auto members = _lobbyMembers.find(lobby);
        if (members != _lobbyMembers.end() && !members->second.empty()) {
            SendRoomList(lobby, members->second);
            sent = now;
        }
    }
}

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
            entries.Truncate(before);
            break;
        }
        ++count;
    }
    MessageWriter list(static_cast<uint8_t>(Notice::RoomList));
    list.I32(count).Raw(std::span(entries.bytes()).subspan(1));
    for (const PeerId member : members) {
        Send(*_peers.at(member), list);
    }
}

void RelayCore::Send(const Peer& peer, const MessageWriter& message, bool reliable) {
    _output.Send(peer.id, message.bytes(), reliable);
}

void RelayCore::Fail(const Peer& peer, Request request, Failure failure, std::string_view message) {
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Failed))
                   .U8(static_cast<uint8_t>(request))
                   .U8(static_cast<uint8_t>(failure))
                   .Text(message));
}

void RelayCore::Refuse(Peer& peer, Failure failure, std::string_view message) {
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Refused)).U8(static_cast<uint8_t>(failure)).Text(message));
    peer.refused = true;
    _output.Disconnect(peer.id);
}

}  // namespace zentrox::services::relay
