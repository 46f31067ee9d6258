#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "services/protocol/relay_protocol.h"

namespace zentrox {

namespace relay = services::relay;

/// Who this client is to the relay. The relay checks the token against the account service's sessions.
struct RelayCredentials {
    std::string userId;  ///< the account's online user id
    std::string token;   ///< the account service's session token; never logged
    std::string nickname;
    int32_t gameVersion = 0;  ///< players of different versions never meet
    std::string region;       ///< "us", "jp", "eu", or empty for the relay's best
};

/// Why the connection to the relay ended.
NAMED_ENUM(RelayDisconnectCause, uint8_t,
           ClientDisconnected,  ///< asked for by `Disconnect`
           CannotConnect,       ///< the relay did not answer
           TimedOut,            ///< the relay went silent
           Refused,             ///< the relay refused this client; `OnAuthenticationFailed` came first
           ServerDisconnected,  ///< the relay ended the connection
           ServerFull);         ///< the relay holds as many players as it takes

/// Where a client stands.
enum class RelayClientState {
    Disconnected,
    Connecting,  ///< the link or the login is under way
    Connected,   ///< logged in, in neither lobby nor room
    Joining,     ///< a room is being made or joined
    InLobby,
    InRoom,
    Disconnecting,  ///< the link is being shut down
};

/// Receives what the relay tells. `RelayClient::Service` calls these on its caller's thread, never from within an
/// operation of the client.
class RelayListener {
public:
    virtual ~RelayListener() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(RelayDisconnectCause /*cause*/) {}
    /// The relay refused this client: its credentials or its login at once, or a limit that it broke since; the
    /// disconnect follows. A relay that holds as many players as it takes says so by the cause `ServerFull` alone.
    virtual void OnAuthenticationFailed(relay::Failure /*failure*/, const std::string& /*message*/) {}

    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    /// The whole list of the default lobby, on joining it (also when empty) and on every change.
    virtual void OnRoomListUpdate(const std::vector<relay::RoomListing>& /*rooms*/) {}

    /// This client made the room; `OnJoinedRoom` follows.
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(relay::Failure /*failure*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(relay::Failure /*failure*/, const std::string& /*message*/) {}
    /// No room satisfied the filter and none could be made.
    virtual void OnJoinRandomFailed(relay::Failure /*failure*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}

    virtual void OnPlayerEnteredRoom(const relay::Actor& /*actor*/) {}
    /// The actor has already left `room()`.
    virtual void OnPlayerLeftRoom(const relay::Actor& /*actor*/) {}
    virtual void OnMasterClientSwitched(const relay::Actor& /*master*/) {}
    virtual void OnRoomPropertiesUpdate(const relay::Properties& /*changed*/) {}

    /// One entry for each asked id, in the order asked.
    virtual void OnFriendListUpdate(const std::vector<relay::FriendInfo>& /*friends*/) {}

    /// An event that another actor of the room raised. The content lives only during the call.
    virtual void OnEvent(uint8_t /*code*/, int32_t /*senderActor*/, std::span<const uint8_t> /*content*/) {}
};

/// The game's client of the room relay: a login, one lobby or one room at a time, and events between the actors of
/// the room. Requests are sent at once and answered later, through the listener, from `Service`. A request that the
/// state does not allow answers false and sends nothing. One thread only.
///
/// When the relay says that a room lives on another relay, the client moves there with the same credentials and
/// joins it; the listener hears only the outcome of the join.
class RelayClient {
public:
    /// `listener` must outlive the client.
    explicit RelayClient(RelayListener& listener);
    /// Disconnects without telling the listener.
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    /// Seconds of silence after which the relay counts as gone.
    static constexpr uint32_t kTimeoutMilliseconds = 5000;

    /// Starts the link to "HOST:PORT" and the login; false when the address is not one or a link stands already.
    /// `OnConnectedToMaster`, or `OnDisconnected`, tells how it went.
    bool Connect(const std::string& address, const RelayCredentials& credentials);
    /// Ends the link, which leaves the room and the lobby; `OnDisconnected` with `ClientDisconnected` follows, from
    /// `Service`, once the relay has acknowledged it or after a time-out.
    void Disconnect();

    /// Sends what waits and delivers what arrived. Call it often: once a frame, or once a physics step.
    void Service();

    RelayClientState state() const;
    /// A link stands (logged in or not).
    bool isConnected() const { return _link != nullptr; }
    /// Logged in, and not shutting down.
    bool isConnectedAndReady() const { return _link && _loggedIn; }
    /// `Disconnect` was asked for and the relay has not yet acknowledged it.
    bool isDisconnecting() const { return _link && _disconnectAsked; }
    bool inLobby() const { return _inLobby; }
    bool inRoom() const { return _room.has_value(); }

    /// The region the relay placed this client in; empty until logged in.
    const std::string& region() const { return _region; }
    /// The region of the last login, kept once its link has ended: a fetch of the followed players logs in only for
    /// as long as it takes.
    const std::string& lastRegion() const { return _lastRegion; }
    const std::string& userId() const { return _credentials.userId; }
    const std::string& nickname() const { return _credentials.nickname; }
    /// Takes effect for rooms joined after it; sent at once while logged in.
    void SetNickname(const std::string& nickname);

    /// The lobby joined last; meaningful while `inLobby`.
    const relay::Lobby& lobby() const { return _lobby; }
    bool JoinLobby(const relay::Lobby& lobby = {});
    bool LeaveLobby();

    /// The room this client is in; none outside one.
    const relay::RoomState* room() const { return _room ? &*_room : nullptr; }
    const relay::Actor* FindActor(int32_t number) const;
    bool isMaster() const { return _room && _room->masterActor == _room->localActor; }

    /// Makes a room of a name that no room of this game version and region has; an empty name lets the relay choose.
    /// Leaves the lobby first.
    bool CreateRoom(const std::string& name, const relay::RoomOptions& options, const relay::Lobby& lobby = {});
    /// Joins a room by name; `password` must be the room's when it has one.
    bool JoinRoom(const std::string& name, const std::string& password = {});
    /// Joins a random open room of `lobby` that satisfies `filter` (conditions chained with ";", tried in order),
    /// or makes one with `options` when none does.
    bool JoinRandomOrCreateRoom(const relay::Lobby& lobby, const std::string& filter,
                                const relay::RoomOptions& options);
    bool LeaveRoom();

    /// Merges into the room's properties. The master only.
    bool SetRoomProperties(const relay::Properties& changes);
    /// The master only.
    bool SetRoomOpen(bool open);

    /// Sends an event to every other actor of the room (`targetActor` 0) or to one. False outside a room or for
    /// content above `relay::kMaxEventBytes`; an actor that is not in the room receives nothing.
    bool RaiseEvent(uint8_t code, std::span<const uint8_t> content, int32_t targetActor, bool reliable);

    /// Asks where these users are; at most `relay::kMaxFriendQuery`.
    bool FindFriends(const std::vector<std::string>& userIds);

    /// Bytes sent and received since the link was made, ENet's headers included.
    uint64_t sentBytes() const;
    uint64_t receivedBytes() const;

private:
    struct Link;

    bool Open(const std::string& address);
    bool SendRequest(const relay::MessageWriter& message, bool reliable = true);
    bool StartRoomRequest(const relay::MessageWriter& message, relay::Request request);
    void Handle(std::span<const uint8_t> message);
    void HandleFailed(relay::MessageReader& reader);
    void HandleMoved(relay::MessageReader& reader);
    void Forget();

    RelayListener& _listener;
    std::unique_ptr<Link> _link;
    RelayCredentials _credentials;
    bool _loggedIn = false;
    bool _inLobby = false;
    std::string _region;
    std::string _lastRegion;
    relay::Lobby _lobby;
    std::optional<relay::RoomState> _room;
    std::optional<relay::Request> _roomRequest;  ///< the room request under way
    std::string _joinPassword;                   ///< of the join under way, for a move
    std::optional<std::string> _moveToRoom;      ///< the room to join once the next relay has taken the login
    uint32_t _links = 0;                         ///< counts the links, so that a callback's move is seen
    bool _refused = false;
    bool _full = false;  ///< the refusal said that the relay is full
    bool _disconnectAsked = false;
    bool _disconnectPending = false;  ///< dropped before the link stood; the listener hears of it at `Service`
};

}  // namespace zentrox
