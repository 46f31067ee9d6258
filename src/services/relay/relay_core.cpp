/*
 * Takes a link from its first connection through login and requests to its removal. OnConnect adds
 * the peer as a stranger, OnReceive passes its messages through Handle to the method for the
 * request, and Hello turns the stranger into a logged-in player. A ProtocolError thrown while a
 * message is handled comes back to OnReceive, which picks the answer. _peers owns the peers, and
 * the indexes by address, by user and by pending login must stay in step with it: OnConnect and
 * Hello fill them, Forget clears them. Work that depends on time passing waits for Flush.
 */
#include "services/relay/relay_core.h"

#include <algorithm>
#include <random>

#include "services/relay/relay_state.h"

namespace zentrox::services::relay {

RelayCore::RelayCore(RelayOptions options, SessionCheck sessionCheck, RelayOutput& output)
    : _options(std::move(options)), _sessionCheck(std::move(sessionCheck)), _output(output) {
    // Room names that the relay chooses differ between relays too.
    std::random_device random;
    // The remainder is not padded: a draw of 1000042 gives the prefix "42-".
    _namePrefix = std::to_string(random() % 1000000) + "-";
}

// Gives the names of the rooms held here back to the directory, so that they can be claimed again.
RelayCore::~RelayCore() {
    for (const auto& [key, room] : _rooms) {
        AskDirectory(
            [&](RoomDirectory& directory) { directory.Release(std::get<0>(key), std::get<1>(key), std::get<2>(key)); });
    }
}

bool RelayCore::OnConnect(PeerId peer, const std::string& address, double now) {
    if (const auto failure = MakeRoomForLink(address)) {
        // Said before the link ends, so that the player learns that the relay is full rather than that it went away.
        const MessageWriter refusal = MessageWriter(static_cast<uint8_t>(Notice::Refused))
                                          .U8(static_cast<uint8_t>(Failure::TooMany))
                                          .Text(*failure);
        // Goes straight to the output, as no Peer exists yet for the usual Send.
        _output.Send(peer, refusal.bytes(), true);
        _output.Disconnect(peer);
        return false;
    }
    auto& added = _peers[peer];
    added = std::make_unique<Peer>();
    added->id = peer;
    added->address = address;
    ++_linksOfAddress[address];
    // Takes only the peer, so its id and address must be set by now.
    StartWaiting(*added);
    _loginOrder.emplace_back(now, peer);
    return true;
}

void RelayCore::OnDisconnect(PeerId id) { Forget(id); }

void RelayCore::Forget(PeerId id) {
    const auto found = _peers.find(id);
    // Reached for a link that OnConnect turned away: it was never added, yet its disconnection is
    // still reported.
    if (found == _peers.end()) {
        return;
    }
    Peer& peer = *found->second;
    // The room and the lobby are left while the peer still exists, since both calls work on it.
    if (peer.room) {
        LeaveRoom(peer);
    }
    LeaveLobbyMembers(peer);
    if (peer.loggedIn) {
        if (_options.handOff) {
            _options.handOff->Seen(peer.userId, peer.id, std::nullopt);
        }
        auto& ofUser = _peersOfUser[peer.userId];
        std::erase(ofUser, peer.id);
        if (ofUser.empty()) {
            _peersOfUser.erase(peer.userId);
        }
    } else {
        // Only for a link that never logged in; Hello has already stopped the waiting of the
        // others, and a second call would count one link twice.
        StopWaiting(peer);
    }
    // The count drops only when the address is found: 2 becomes 1 and stays, 1 becomes 0 and the
    // entry goes, so the map holds no addresses without links.
    if (const auto links = _linksOfAddress.find(peer.address); links != _linksOfAddress.end() && --links->second == 0) {
        _linksOfAddress.erase(links);
    }
    // Destroys the peer, so it comes after the last use of its fields.
    _peers.erase(found);
}

void RelayCore::OnReceive(PeerId id, std::span<const uint8_t> message, bool reliable, double now) {
    const auto found = _peers.find(id);
    // A refused peer stays in the map until its link has ended, and what it sends meanwhile is
    // ignored.
    if (found == _peers.end() || found->second->refused) {
        return;
    }
    Peer& peer = *found->second;
    if (!Admit(peer, now)) {
        return;
    }
    // Declared outside the try so that the failure can name its request; it is still 0 when
    // reading the operation itself throws.
    uint8_t operation = 0;
    try {
        MessageReader reader(message);
        operation = reader.operation();
        Handle(peer, reader, reliable, now);
    } catch (const ProtocolError& error) {
        // A stranger loses its link over one malformed message, while a logged-in player keeps it
        // and is told which request failed.
        if (!peer.loggedIn) {
            Refuse(peer, Failure::BadMessage, error.what());
        } else if (reliable) {
            Fail(peer, static_cast<Request>(operation), Failure::BadMessage, error.what());
        } else {
            _droppedMessages.fetch_add(1, std::memory_order_relaxed);  // nobody waits for an answer to what may be lost
        }
    }
}

// Apart from Hello, a request is read to its end and Finish is called before anything is done, so
// a message that throws while being read has changed nothing. Keep that order in new cases.
void RelayCore::Handle(Peer& peer, MessageReader& reader, bool reliable, double now) {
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
            JoinRoom(peer, name, password, now);
            return;
        }
        case Request::JoinRandomOrCreate: {
            const Lobby lobby = reader.LobbyOf();
            const std::string filter = reader.Text(kMaxFilterBytes);
            RoomOptions options = reader.Options();
            reader.Finish();
            JoinRandomOrCreate(peer, lobby, filter, std::move(options), now);
            return;
        }
        case Request::LeaveRoom:
            reader.Finish();
            // Leaving with no room is answered just the same, so a client waiting for the notice
            // gets it.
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
    // The cases all return, so only an operation outside them gets here.
    throw ProtocolError("unknown request");
}

void RelayCore::Hello(Peer& peer, MessageReader& reader) {
    if (peer.loggedIn) {
        throw ProtocolError("logged in already");
    }
    // Checked before the other fields are read, so that a client of another version is told so
    // rather than that its message is malformed.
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
    // The default goes through the check below too, so bestRegion must be one of the regions, or
    // clients that name none are refused.
    if (region.empty()) {
        region = _options.bestRegion;
    }
    if (std::ranges::find(_options.regions, region) == _options.regions.end()) {
        Refuse(peer, Failure::BadMessage, "unknown region " + region);
        return;
    }
    // The user id alone is public: rooms and leaderboards show it. Only the account's live session proves it.
    bool live = false;
    // An empty id or token fails without asking the session check. When the check throws, the
    // answer is Unavailable, so the client can tell an outage from a bad session.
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
    // Counted over every thread of the relay.
    const auto here = _peersOfUser.find(userId);
    const std::size_t links = _options.handOff             ? _options.handOff->Where(userId).size()
                              : here != _peersOfUser.end() ? here->second.size()
                                                           : 0;
    // This link is not counted yet: with a limit of 4, a player with 3 links gets a fourth, and
    // the next is refused.
    if (links >= _options.maxLinksPerAccount) {
        Refuse(peer, Failure::TooMany, "this account holds as many links as the relay takes");
        return;
    }
    // Goes together with setting loggedIn, by which Forget decides what to undo.
    StopWaiting(peer);
    peer.loggedIn = true;
    peer.userId = std::move(userId);
    peer.nickname = std::move(nickname);
    peer.gameVersion = gameVersion;
    peer.region = std::move(region);
    // The local userId has been moved from, so the peer's copy is the one to use from here on.
    _peersOfUser[peer.userId].push_back(peer.id);
    Seen(peer);
    // The region is sent back because the client may have named none.
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Welcome)).Text(peer.userId).Text(peer.region));
}

// Deadlines take effect only here, so they are as exact as the calls are frequent. A handed room
// taken at 100 with 5 seconds to wait goes at the first call at 105 or later.
void RelayCore::Flush(double now) {
    DropStrangers(now);
    TakeHandedRooms(now);
    ForgetPasswordTries(now);
    FlushLobbies(now);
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

// The notice is sent before the disconnection, which lets it leave first. The peer is not
// destroyed here, so the caller's reference stays good, but the caller must return without serving
// the request; Forget cleans up when the link has ended.
void RelayCore::Refuse(Peer& peer, Failure failure, std::string_view message) {
    Send(peer, MessageWriter(static_cast<uint8_t>(Notice::Refused)).U8(static_cast<uint8_t>(failure)).Text(message));
    peer.refused = true;
    _output.Disconnect(peer.id);
}

}  // namespace zentrox::services::relay
