#pragma once

// The messages between the room relay and the game's client of it, shared by both. A message is one ENet packet: an
// operation byte, then its fields, little-endian. Text is a 16-bit length and UTF-8 bytes, a block a 32-bit length and
// its bytes. Everything that the relay reads is capped here, and a message that breaks a cap is refused whole.

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zentrox::services::relay {

/// Changes whenever a message changes shape; a client of another version is refused at once.
inline constexpr uint8_t kProtocolVersion = 2;
inline constexpr int kDefaultPort = 7781;

/// ENet channels: the first is reliable and ordered, the other carries what may be lost.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kUnreliableChannel = 1;
inline constexpr uint8_t kChannelCount = 2;
/// The data of the disconnect that the relay sends; one that ENet reports after a silence carries 0.
inline constexpr uint32_t kDisconnectedByRelay = 1;

// --- Caps --------------------------------------------------------------------------------------------------------
inline constexpr std::size_t kMaxPacketBytes = 128 * 1024;  ///< a whole message, event content included
inline constexpr std::size_t kMaxEventBytes = 96 * 1024;    ///< the content of one raised event
inline constexpr std::size_t kMaxNameBytes = 64;            ///< ids, nicknames, lobby names, regions
inline constexpr std::size_t kMaxRoomNameBytes = 128;
inline constexpr std::size_t kMaxTokenBytes = 128;
inline constexpr std::size_t kMaxPasswordBytes = 64;
inline constexpr std::size_t kMaxPropertyKeyBytes = 32;
inline constexpr std::size_t kMaxPropertyTextBytes = 256;
inline constexpr std::size_t kMaxProperties = 32;     ///< in one room, and in one change of it
inline constexpr std::size_t kMaxFilterBytes = 1024;  ///< a chained lobby filter
inline constexpr std::size_t kMaxFriendQuery = 200;   ///< ids in one friend lookup
inline constexpr int kMaxPlayersPerRoom = 16;         ///< also the limit of a room that asks for none

/// What a client asks; the relay answers every request.
enum class Request : uint8_t {
    Hello = 1,               ///< version, user id, token, nickname, game version, region
    SetNickname = 2,         ///< nickname
    JoinLobby = 3,           ///< lobby
    LeaveLobby = 4,          ///<
    CreateRoom = 5,          ///< room name, lobby, room options
    JoinRoom = 6,            ///< room name, password
    JoinRandomOrCreate = 7,  ///< lobby, filter, room options
    LeaveRoom = 8,           ///<
    SetRoomProperties = 9,   ///< properties, merged into the room's
    SetRoomOpen = 10,        ///< open flag
    RaiseEvent = 11,         ///< event code, target actor (0: all others), content
    FindFriends = 12,        ///< user ids
};

/// What the relay tells a client, in answer or unasked.
enum class Notice : uint8_t {
    Welcome = 64,                ///< user id, region
    Refused = 65,                ///< failure, message; the relay disconnects after it
    LobbyJoined = 66,            ///< lobby
    LobbyLeft = 67,              ///<
    RoomList = 68,               ///< the whole list of the lobby, on joining it and on every change
    RoomJoined = 69,             ///< created flag, room
    Failed = 70,                 ///< request, failure, message
    RoomLeft = 71,               ///<
    PlayerEntered = 72,          ///< actor
    PlayerLeft = 73,             ///< actor number
    MasterSwitched = 74,         ///< actor number of the new master
    RoomPropertiesChanged = 75,  ///< the properties that changed
    RoomOpenChanged = 76,        ///< open flag
    Event = 77,                  ///< event code, sender actor, content
    FriendList = 78,  ///< one entry per asked id, in the order asked: id, online, in a room, its name, its code asked
    Moved = 79,       ///< relay address, room name: the room lives on another relay
};

/// Why a request failed. Travels on the wire; new ones are only ever added.
enum class Failure : uint8_t {
    None = 0,
    BadMessage = 1,     ///< cut short, too long, or not allowed in this state
    NotAuthorized = 2,  ///< unknown user, expired or wrong session token
    WrongVersion = 3,   ///< the client's protocol is not the relay's
    NameTaken = 4,      ///< a room of that name exists
    NotFound = 5,       ///< no such room for this game version and region
    Full = 6,           ///< the room holds its maximum
    Closed = 7,         ///< the room is not open to joiners
    WrongPassword = 8,  ///< the room's password was not given
    NotMaster = 10,     ///< only the room's master may change it
    NotInRoom = 11,     ///< the request needs a room
    TooMany = 12,       ///< the relay holds as many rooms or players as it takes
    BadFilter = 13,     ///< the lobby filter does not parse
    Unavailable = 14,   ///< the room directory that relays share cannot be reached
};

std::string_view FailureName(Failure failure);

/// Where rooms are listed. Rooms of the default lobby are listed to its members; those of a filtered lobby are only
/// found by a filter.
enum class LobbyType : uint8_t { Default = 0, SqlFilter = 1 };

struct Lobby {
    std::string name;  ///< empty: the default lobby
    LobbyType type = LobbyType::Default;

    bool operator==(const Lobby&) const = default;
};

/// A room property's value: the game uses both integers and text.
using PropertyValue = std::variant<int32_t, std::string>;
/// Properties in the order they were first set.
using Properties = std::vector<std::pair<std::string, PropertyValue>>;

/// Sets or adds each of `changes` in `properties`, keeping the order of the keys that stay.
void MergeProperties(Properties& properties, const Properties& changes);
const PropertyValue* FindProperty(const Properties& properties, std::string_view key);

/// How a room is made.
struct RoomOptions {
    int32_t maxPlayers = 0;  ///< 0: up to kMaxPlayersPerRoom
    bool visible = true;     ///< listed in its lobby
    bool open = true;        ///< takes joiners
    Properties properties;
    std::vector<std::string> lobbyProperties;  ///< the names listed with the room and compared by lobby filters
    std::string password;                      ///< empty: none. Stays on the relay; the list shows only a flag
};

/// A room as its lobby lists it.
struct RoomListing {
    std::string name;
    int32_t playerCount = 0;
    int32_t maxPlayers = 0;
    bool open = true;
    bool hasPassword = false;
    Properties properties;  ///< only those named as lobby properties

    bool operator==(const RoomListing&) const = default;
};

/// A player in a room. Actor numbers count from 1 in the order of joining, and are never given again in that room.
struct Actor {
    int32_t number = 0;
    std::string userId;
    std::string nickname;
};

/// A room as its players see it.
struct RoomState {
    std::string name;
    int32_t maxPlayers = 0;
    bool open = true;
    Properties properties;
    std::vector<Actor> actors;  ///< by actor number
    int32_t localActor = 0;
    int32_t masterActor = 0;
};

/// Where a followed user is.
struct FriendInfo {
    std::string userId;
    bool online = false;
    bool inRoom = false;
    std::string roomName;
    bool roomHasPassword = false;  ///< a joiner of that room must give its code
};

/// A message that breaks its shape or a cap.
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Builds one message.
class MessageWriter {
public:
    explicit MessageWriter(uint8_t operation) { _bytes.push_back(operation); }

    MessageWriter& U8(uint8_t value);
    MessageWriter& Bool(bool value) { return U8(value ? 1 : 0); }
    MessageWriter& I32(int32_t value);
    MessageWriter& Text(std::string_view text);
    MessageWriter& Block(std::span<const uint8_t> bytes);
    MessageWriter& Texts(const std::vector<std::string>& texts);
    MessageWriter& Props(const Properties& properties);
    MessageWriter& Options(const RoomOptions& options);
    MessageWriter& Listing(const RoomListing& room);
    MessageWriter& ActorOf(const Actor& actor);
    MessageWriter& Room(const RoomState& room);
    MessageWriter& LobbyOf(const Lobby& lobby);

    /// Appends bytes already in the wire's form.
    MessageWriter& Raw(std::span<const uint8_t> bytes);
    /// Drops what was written past `size` bytes.
    void Truncate(std::size_t size) { _bytes.resize(std::min(size, _bytes.size())); }

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<uint8_t> _bytes;
};

/// Reads one message; every read throws `ProtocolError` on what is cut short or breaks a cap.
class MessageReader {
public:
    /// Reads the operation byte.
    explicit MessageReader(std::span<const uint8_t> message);

    uint8_t operation() const { return _operation; }

    uint8_t U8();
    bool Bool();
    int32_t I32();
    /// Text of at most `cap` bytes, without control characters.
    std::string Text(std::size_t cap);
    std::span<const uint8_t> Block(std::size_t cap);
    std::vector<std::string> Texts(std::size_t count, std::size_t cap);
    Properties Props();
    RoomOptions Options();
    RoomListing Listing();
    Actor ActorOf();
    RoomState Room();
    Lobby LobbyOf();

    /// Throws unless every byte was read.
    void Finish() const;

private:
    std::span<const uint8_t> Take(std::size_t count);

    std::span<const uint8_t> _rest;
    uint8_t _operation = 0;
};

}  // namespace zentrox::services::relay
