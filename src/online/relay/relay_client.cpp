/*
 * Speaks the relay's protocol over one ENet link and keeps the client's view of its login, lobby
 * and room. The public operations check that state, encode a message and queue it with
 * SendRequest; apart from noting a room request under way, they leave lobby and room as they are.
 * Service then drives the link: it sends the login once the relay answers, passes arriving packets
 * to Handle, and reports the end of the link. Handle and its two helpers decode a notice, update
 * the state and then call the listener, so Connect must come first and Service must run regularly
 * for anything to progress.
 */
#include "online/relay/relay_client.h"

#include <algorithm>

#include <enet/enet.h>

#include "services/relay/enet_library.h"

namespace zentrox {

using namespace services::relay;

// Owns the ENet host and, through it, the peer. The peer's memory belongs to the host, so it is
// not freed on its own and must not be used after the host is destroyed.
struct RelayClient::Link {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool linked = false;  ///< the relay answered the link

    // Only a relay that answered is told of the end. The immediate form of disconnect is needed
    // because destroying the host right after leaves no chance to wait for an acknowledgement.
    ~Link() {
        if (peer && linked) {
            enet_peer_disconnect_now(peer, 0);
        }
        if (host) {
            enet_host_destroy(host);
        }
    }
};

namespace {

/// A nickname as the relay takes it: no control characters, and cut at a character's start within the cap.
std::string Printable(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // The cast matters: where char is signed, the bytes of multi-byte UTF-8 characters are
        // negative and would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            kept += c;
        }
    }
    if (kept.size() > kMaxNameBytes) {
        std::size_t end = kMaxNameBytes;
        // kept[end] is the first byte to be cut. While it is a UTF-8 continuation byte (binary
        // 10xxxxxx), the cut would split a character, so it moves back. With "é" (C3 A9)
        // straddling the cap, kept[end] is A9; one step back finds C3, and the resize drops both
        // bytes.
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) {
            --end;
        }
        kept.resize(end);
    }
    return kept;
}

}  // namespace

// ENet has to be initialised before Open creates a host.
RelayClient::RelayClient(RelayListener& listener) : _listener(listener) { InitializeEnet(); }

// Defined here and not in the header because unique_ptr needs the complete Link type to delete it.
RelayClient::~RelayClient() = default;

// Derives the state from the flags at each call, so the order of the tests is the precedence: a
// shutdown hides everything else, and a room hides the lobby.
RelayClientState RelayClient::state() const {
    if (!_link) {
        return RelayClientState::Disconnected;
    }
    if (_disconnectAsked) {
        return RelayClientState::Disconnecting;
    }
    // During a move between relays the new link is not logged in yet, but the caller is still
    // waiting for its join, so this answers Joining instead of Connecting.
    if (!_loggedIn || _moveToRoom) {
        return _moveToRoom ? RelayClientState::Joining : RelayClientState::Connecting;
    }
    if (_room) {
        return RelayClientState::InRoom;
    }
    if (_roomRequest) {
        return RelayClientState::Joining;
    }
    return _inLobby ? RelayClientState::InLobby : RelayClientState::Connected;
}

bool RelayClient::Connect(const std::string& address, const RelayCredentials& credentials) {
    if (_link) {
        return false;
    }
    _credentials = credentials;
    _credentials.nickname = Printable(credentials.nickname);
    // A notice still waiting belongs to the previous link. Left set, it would make the next
    // Service report an end just after this new link began.
    _disconnectPending = false;
    return Open(address);
}

// Starts a link and replaces the current one only when every step has worked; a failure leaves
// _link and the flags alone, and the local Link cleans up its host. True means only that the
// attempt has begun: whether the relay answers is learned in Service.
bool RelayClient::Open(const std::string& address) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    ENetAddress target{};
    const std::string host = address.substr(0, colon);
    int port = 0;
    const auto digits = std::string_view(address).substr(colon + 1);
    for (const char c : digits) {
        // Testing the port before each multiplication keeps it from overflowing on long input. For
        // "999999" it reaches 99999 after five digits, and the sixth is refused. A five-digit
        // value such as 70000 passes the loop and is caught by the range test below.
        if (c < '0' || c > '9' || port > 65535) {
            return false;
        }
        port = port * 10 + (c - '0');
    }
    // The text is tried as a numeric address first, so that a name lookup, which can block the
    // caller, happens only for real host names.
    if (digits.empty() || port == 0 || port > 65535 ||
        (enet_address_set_host_ip(&target, host.c_str()) != 0 && enet_address_set_host(&target, host.c_str()) != 0)) {
        return false;
    }
    target.port = static_cast<enet_uint16>(port);
    auto link = std::make_unique<Link>();
    // No bound address and a single peer make this a client-only host; the two zeros leave the
    // bandwidth unlimited.
    link->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!link->host) {
        return false;
    }
    link->host->maximumPacketSize = kMaxPacketBytes;
    link->peer = enet_host_connect(link->host, &target, kChannelCount, 0);
    if (!link->peer) {
        return false;
    }
    // Zero keeps ENet's default retry limit. With 5000 ms as the maximum, an unanswered reliable
    // packet ends the link after 2500 ms at the earliest and about 5000 ms at the latest.
    enet_peer_timeout(link->peer, 0, kTimeoutMilliseconds / 2, kTimeoutMilliseconds);
    _link = std::move(link);
    ++_links;
    // Forget does not clear these three, so they are reset here; otherwise the end of this link
    // would be explained by what happened to an earlier one.
    _refused = false;
    _full = false;
    _disconnectAsked = false;
    return true;
}

// A second call while the first is under way does nothing.
void RelayClient::Disconnect() {
    if (!_link || _disconnectAsked) {
        return;
    }
    // An answered link is closed politely: it stays in place, refusing further requests, until
    // Service sees ENet's disconnect event and does the cleanup there.
    if (_link->linked) {
        _disconnectAsked = true;
        enet_peer_disconnect(_link->peer, 0);
        return;
    }
    // With no answer yet there is nobody to say goodbye to, so the link is dropped at once. The
    // listener is not called from inside an operation, hence the flag that the next Service picks
    // up.
    _link.reset();
    ++_links;
    Forget();
    _disconnectPending = true;
}

// Clears what was only true on the ended link. The credentials, the last region, the join password
// and the refusal flags stay.
void RelayClient::Forget() {
    _loggedIn = false;
    _inLobby = false;
    _room.reset();
    _roomRequest.reset();
    _moveToRoom.reset();
    _region.clear();
}

void RelayClient::Service() {
    // The flag is cleared before the callback, and the link is looked up only afterwards, so a
    // listener that reconnects in the callback has its new link served in this same call.
    if (std::exchange(_disconnectPending, false)) {
        _listener.OnDisconnected(RelayDisconnectCause::ClientDisconnected);
    }
    ENetEvent event;
    // The link may end, or be replaced by a move, inside a callback.
    const uint32_t serving = _links;
    // The counter is compared before link is used again, because a callback may have destroyed
    // what it points to. The zero time-out means the call never waits; no event, or an ENet error,
    // ends the loop.
    for (Link* link = _link.get();
         link && serving == _links && _link && enet_host_service(link->host, &event, 0) > 0;) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Must be set before the login is sent, since SendRequest refuses while the link
                // is unanswered.
                link->linked = true;
                MessageWriter hello(static_cast<uint8_t>(Request::Hello));
                hello.U8(kProtocolVersion)
                    .Text(_credentials.userId)
                    .Text(_credentials.token)
                    .Text(_credentials.nickname)
                    .I32(_credentials.gameVersion)
                    .Text(_credentials.region);
                SendRequest(hello);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                Handle({event.packet->data, event.packet->dataLength});
                // Freed only after Handle, whose message points into the packet. A received packet
                // belongs to the receiver, so this holds even when Handle has destroyed the host.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                // The order decides between causes that hold together: a full relay also sets
                // _refused, so _full is tested first, and a requested disconnect outranks all
                // others. It is worked out before the link is reset because it reads the link.
                const RelayDisconnectCause cause = _disconnectAsked ? RelayDisconnectCause::ClientDisconnected
                                                   : _full          ? RelayDisconnectCause::ServerFull
                                                   : _refused       ? RelayDisconnectCause::Refused
                                                   : !link->linked  ? RelayDisconnectCause::CannotConnect
                                                   : event.data == relay::kDisconnectedByRelay
                                                       ? RelayDisconnectCause::ServerDisconnected
                                                       : RelayDisconnectCause::TimedOut;
                // ENet has already released the peer, so the Link destructor must not try to
                // disconnect it again.
                link->linked = false;
                link->peer = nullptr;
                _link.reset();
                ++_links;
                Forget();
                // Called last, with all state cleared, so the listener may call Connect from here.
                _listener.OnDisconnected(cause);
                return;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (_link) {
        // Sends at once what the callbacks queued, including the opening of a link made by a move,
        // instead of leaving it for the next call.
        enet_host_flush(_link->host);
    }
}

bool RelayClient::SendRequest(const MessageWriter& message, bool reliable) {
    if (!_link || !_link->linked || _disconnectAsked) {
        return false;
    }
    const auto& bytes = message.bytes();
    // ENet copies the bytes, so the message may be discarded after the call. The fragment flag
    // keeps a large unreliable message unreliable; without it ENet would send the fragments
    // reliably.
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (!packet) {
        return false;
    }
    if (enet_peer_send(_link->peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        // ENet takes over the packet only when the send succeeds; on failure it is still ours to
        // free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void RelayClient::SetNickname(const std::string& nickname) {
    // Stored even when offline, because the next login sends the nickname from the credentials.
    _credentials.nickname = Printable(nickname);
    if (isConnectedAndReady()) {
        SendRequest(MessageWriter(static_cast<uint8_t>(Request::SetNickname)).Text(_credentials.nickname));
    }
}

bool RelayClient::JoinLobby(const Lobby& lobby) {
    if (!isConnectedAndReady() || _room || _roomRequest || lobby.name.size() > kMaxNameBytes) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf(lobby));
}

bool RelayClient::LeaveLobby() {
    if (!isConnectedAndReady() || !_inLobby) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::LeaveLobby)));
}

// The result points into the room's actor list, so it is good only until an actor enters or leaves
// or the room is gone.
const Actor* RelayClient::FindActor(int32_t number) const {
    if (!_room) {
        return nullptr;
    }
    const auto found = std::ranges::find(_room->actors, number, &Actor::number);
    return found == _room->actors.end() ? nullptr : &*found;
}

// Lets one room request run at a time, so that an answer can be matched to it. The whole message
// is measured as well, since parts that each keep their limit can together exceed a packet. The
// request is recorded only once it was queued, so a failed send does not block later ones.
bool RelayClient::StartRoomRequest(const MessageWriter& message, Request request) {
    if (!isConnectedAndReady() || _room || _roomRequest || _moveToRoom || message.bytes().size() > kMaxPacketBytes) {
        return false;
    }
    if (!SendRequest(message)) {
        return false;
    }
    _roomRequest = request;
    return true;
}

bool RelayClient::CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby) {
    if (name.size() > kMaxRoomNameBytes || options.password.size() > kMaxPasswordBytes) {
        return false;
    }
    MessageWriter message(static_cast<uint8_t>(Request::CreateRoom));
    message.Text(name).LobbyOf(lobby).Options(options);
    return StartRoomRequest(message, Request::CreateRoom);
}

bool RelayClient::JoinRoom(const std::string& name, const std::string& password) {
    if (name.size() > kMaxRoomNameBytes || password.size() > kMaxPasswordBytes) {
        return false;
    }
    MessageWriter message(static_cast<uint8_t>(Request::JoinRoom));
    message.Text(name).Text(password);
    if (!StartRoomRequest(message, Request::JoinRoom)) {
        return false;
    }
    // Kept only after the request was accepted, so a refused call cannot overwrite the password of
    // a join still under way.
    _joinPassword = password;
    return true;
}

bool RelayClient::JoinRandomOrCreateRoom(const Lobby& lobby, const std::string& filter, const RoomOptions& options) {
    if (filter.size() > kMaxFilterBytes) {
        return false;
    }
    MessageWriter message(static_cast<uint8_t>(Request::JoinRandomOrCreate));
    message.LobbyOf(lobby).Text(filter).Options(options);
    if (!StartRoomRequest(message, Request::JoinRandomOrCreate)) {
        return false;
    }
    // Stops a move that follows this request from presenting the password of an earlier join.
    _joinPassword.clear();
    return true;
}

bool RelayClient::LeaveRoom() {
    if (!isConnectedAndReady() || !_room) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::LeaveRoom)));
}

// isMaster also implies being in a room. The local copy is not changed here; it follows when the
// relay announces the change.
bool RelayClient::SetRoomProperties(const Properties& changes) {
    if (!isConnectedAndReady() || !isMaster() || changes.size() > kMaxProperties) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::SetRoomProperties)).Props(changes));
}

bool RelayClient::SetRoomOpen(bool open) {
    if (!isConnectedAndReady() || !isMaster()) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::SetRoomOpen)).Bool(open));
}

bool RelayClient::RaiseEvent(uint8_t code, std::span<const uint8_t> content, int32_t targetActor, bool reliable) {
    if (!isConnectedAndReady() || !_room || content.size() > kMaxEventBytes) {
        return false;
    }
    MessageWriter message(static_cast<uint8_t>(Request::RaiseEvent));
    message.U8(code).I32(targetActor).Block(content);
    return SendRequest(message, reliable);
}

bool RelayClient::FindFriends(const std::vector<std::string>& userIds) {
    if (!isConnectedAndReady() || userIds.size() > kMaxFriendQuery ||
        std::ranges::any_of(userIds, [](const std::string& id) { return id.size() > kMaxNameBytes; })) {
        return false;
    }
    return SendRequest(MessageWriter(static_cast<uint8_t>(Request::FindFriends)).Texts(userIds));
}

// Counts for the current link only: it starts again from zero after a reconnect or a move, and is
// zero without a link.
uint64_t RelayClient::sentBytes() const { return _link ? _link->host->totalSentData : 0; }
uint64_t RelayClient::receivedBytes() const { return _link ? _link->host->totalReceivedData : 0; }

// Each case reads its fields before changing any state, so a ProtocolError thrown midway leaves
// the client as it was. An unknown operation matches no case and is ignored. Keep this order when
// adding a notice.
void RelayClient::Handle(std::span<const uint8_t> message) {
    try {
        MessageReader reader(message);
        switch (static_cast<Notice>(reader.operation())) {
            case Notice::Welcome: {
                reader.Text(kMaxNameBytes);  // the user id, as the relay took it
                std::string region = reader.Text(kMaxNameBytes);
                reader.Finish();
                _region = std::move(region);
                _lastRegion = _region;
                _loggedIn = true;
                if (_moveToRoom) {
                    // The listener already thinks this client logged in, and waits for the join.
                    const std::string room = *std::exchange(_moveToRoom, std::nullopt);
                    if (!JoinRoom(room, _joinPassword)) {
                        _listener.OnJoinRoomFailed(Failure::NotFound, "the room could not be reached");
                    }
                    return;
                }
                _listener.OnConnectedToMaster();
                return;
            }
            case Notice::Refused: {
                const auto failure = static_cast<Failure>(reader.U8());
                std::string text = reader.Text(kMaxPropertyTextBytes);
                // Only remembered here; the link stays until ENet reports its end, when these
                // flags select the cause.
                _refused = true;
                _full = failure == Failure::TooMany;
                if (!_full) {
                    _listener.OnAuthenticationFailed(failure, text);
                }
                return;
            }
            case Notice::LobbyJoined: {
                Lobby lobby = reader.LobbyOf();
                reader.Finish();
                _lobby = std::move(lobby);
                _inLobby = true;
                _listener.OnJoinedLobby();
                return;
            }
            case Notice::LobbyLeft:
                reader.Finish();
                if (std::exchange(_inLobby, false)) {
                    _listener.OnLeftLobby();
                }
                return;
            case Notice::RoomList: {
                const int32_t count = reader.I32();
                // A negative count would otherwise pass the loop unnoticed and look like an empty
                // list.
                if (count < 0 || count > static_cast<int32_t>(kMaxPacketBytes / 16)) {
                    throw ProtocolError("room list too long");
                }
                std::vector<RoomListing> rooms;
                for (int32_t i = 0; i < count; ++i) {
                    rooms.push_back(reader.Listing());
                }
                reader.Finish();
                if (_inLobby) {
                    _listener.OnRoomListUpdate(rooms);
                }
                return;
            }
            case Notice::RoomJoined: {
                const bool created = reader.Bool();
                RoomState room = reader.Room();
                reader.Finish();
                // The state is complete before either callback, so the listener can already use
                // the room in OnCreatedRoom.
                _room = std::move(room);
                _roomRequest.reset();
                _inLobby = false;  // entering a room leaves the lobby
                if (created) {
                    _listener.OnCreatedRoom();
                }
                _listener.OnJoinedRoom();
                return;
            }
            case Notice::Failed:
                HandleFailed(reader);
                return;
            case Notice::RoomLeft:
                reader.Finish();
                if (_room) {
                    _room.reset();
                    _listener.OnLeftRoom();
                }
                return;
            case Notice::PlayerEntered: {
                Actor actor = reader.ActorOf();
                reader.Finish();
                // A repeated notice for a known actor neither adds a second entry nor calls the
                // listener again.
                if (_room && !FindActor(actor.number)) {
                    _room->actors.push_back(actor);
                    _listener.OnPlayerEnteredRoom(actor);
                }
                return;
            }
            case Notice::PlayerLeft: {
                const int32_t number = reader.I32();
                reader.Finish();
                if (const Actor* found = FindActor(number)) {
                    // Copied because the erase invalidates the pointer, while the listener still
                    // needs the actor.
                    const Actor actor = *found;
                    std::erase_if(_room->actors, [&](const Actor& a) { return a.number == number; });
                    _listener.OnPlayerLeftRoom(actor);
                }
                return;
            }
            case Notice::MasterSwitched: {
                const int32_t number = reader.I32();
                reader.Finish();
                if (const Actor* master = FindActor(number)) {
                    _room->masterActor = number;
                    _listener.OnMasterClientSwitched(*master);
                }
                return;
            }
            case Notice::RoomPropertiesChanged: {
                const Properties changes = reader.Props();
                reader.Finish();
                if (_room) {
                    MergeProperties(_room->properties, changes);
                    _listener.OnRoomPropertiesUpdate(changes);
                }
                return;
            }
            case Notice::RoomOpenChanged: {
                const bool open = reader.Bool();
                reader.Finish();
                if (_room) {
                    _room->open = open;
                }
                return;
            }
            case Notice::Event: {
                const uint8_t code = reader.U8();
                const int32_t sender = reader.I32();
                const auto content = reader.Block(kMaxEventBytes);
                reader.Finish();
                if (_room) {
                    _listener.OnEvent(code, sender, content);
                }
                return;
            }
            case Notice::FriendList: {
                const std::size_t count = reader.U8();
                std::vector<FriendInfo> friends;
                for (std::size_t i = 0; i < count; ++i) {
                    FriendInfo& info = friends.emplace_back();
                    info.userId = reader.Text(kMaxNameBytes);
                    info.online = reader.Bool();
                    info.inRoom = reader.Bool();
                    info.roomName = reader.Text(kMaxRoomNameBytes);
                    info.roomHasPassword = reader.Bool();
                }
                reader.Finish();
                _listener.OnFriendListUpdate(friends);
                return;
            }
            case Notice::Moved:
                HandleMoved(reader);
                return;
        }
    } catch (const ProtocolError&) {  // NOLINT(bugprone-empty-catch)
        // What the relay sent does not read; nothing of it is acted on.
    }
}

void RelayClient::HandleFailed(MessageReader& reader) {
    const auto request = static_cast<Request>(reader.U8());
    const auto failure = static_cast<Failure>(reader.U8());
    const std::string message = reader.Text(kMaxPropertyTextBytes);
    reader.Finish();
    if (!_roomRequest || *_roomRequest != request) {
        return;  // the other requests are only refused when this client broke a rule it checks itself
    }
    // Cleared before the callback, so the listener can start another room request from it.
    _roomRequest.reset();
    switch (request) {
        case Request::CreateRoom:
            _listener.OnCreateRoomFailed(failure, message);
            break;
        case Request::JoinRoom:
            _listener.OnJoinRoomFailed(failure, message);
            break;
        default:
            _listener.OnJoinRandomFailed(failure, message);
            break;
    }
}

// Swaps the link for one to the named relay and leaves the room name for the Welcome case, which
// joins once the new login is accepted. A move that no room request is waiting for is ignored.
void RelayClient::HandleMoved(MessageReader& reader) {
    const std::string address = reader.Text(kMaxNameBytes);
    std::string room = reader.Text(kMaxRoomNameBytes);
    reader.Finish();
    if (!_roomRequest) {
        return;
    }
    const Request request = *std::exchange(_roomRequest, std::nullopt);
    // The link to this relay ends quietly; the listener hears only how the join went.
    _link.reset();
    // Counted here too, and not just in Open, so that Service leaves its loop even if the new link
    // cannot be made. Going up by two on success is harmless, as only a difference is tested.
    ++_links;
    _loggedIn = false;
    _inLobby = false;
    if (!Open(address)) {
        // The old link is already gone, so the listener hears two things: that its request failed,
        // and then that it is disconnected.
        Forget();
        if (request == Request::JoinRoom) {
            _listener.OnJoinRoomFailed(Failure::NotFound, "the room's relay cannot be reached");
        } else {
            _listener.OnJoinRandomFailed(Failure::NotFound, "the room's relay cannot be reached");
        }
        _listener.OnDisconnected(RelayDisconnectCause::CannotConnect);
        return;
    }
    _moveToRoom = std::move(room);
}

}  // namespace zentrox
