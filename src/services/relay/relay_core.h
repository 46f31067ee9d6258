#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "services/protocol/relay_protocol.h"

namespace zentrox::services::relay {

using PeerId = uint32_t;

/// A rate with a burst: `Take` spends one of the tokens, which refill over time up to the burst.
struct TokenBucket {
    double tokens = 0;
    double refilled = -1;  ///< when the tokens were counted last; negative before the first take

    /// Refills for the time since the last call, then spends one token when there is one.
    bool Take(double now, double perSecond, double burst);
    /// Refills, and tells whether a token is there, spending none.
    bool Has(double now, double perSecond, double burst);
};

/// Where the relay's messages go: ENet in the server, a recorder in tests and the fuzzer.
class RelayOutput {
public:
    virtual ~RelayOutput() = default;
    virtual void Send(PeerId peer, std::span<const uint8_t> message, bool reliable) = 0;
    /// Ends a peer's link once what was sent to it has left; `RelayCore::OnDisconnect` follows.
    virtual void Disconnect(PeerId peer) = 0;
    /// Ends a peer's link at once, freeing its slot; the core has forgotten the peer, and no `OnDisconnect` follows.
    virtual void Drop(PeerId peer) = 0;
};

/// Whether a session token is a live session of that account. It may block: the relay asks it once a login.
using SessionCheck = std::function<bool(const std::string& userId, const std::string& token)>;

/// A room as the directory that relays share knows it.
struct DirectoryRoom {
    int32_t gameVersion = 0;
    std::string region;
    Lobby lobby;
    RoomListing listing;
    std::string relayAddress;  ///< where clients reach the relay that holds it

    bool operator==(const DirectoryRoom&) const = default;
};

/// The room directory that several relays share, so that a room made on one is listed and found through the others.
/// A room lives on the relay that made it. Every call may throw `std::runtime_error` when the directory cannot be
/// reached; the relay then goes on with its own rooms.
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    /// Claims a room's name for this relay; false when some relay has a room of that name.
    virtual bool Claim(const DirectoryRoom& room) = 0;
    /// Publishes what changed in a room this relay claimed.
    virtual void Update(const DirectoryRoom& room) = 0;
    virtual void Release(int32_t gameVersion, const std::string& region, const std::string& name) = 0;
    /// The room, wherever it lives.
    virtual std::optional<DirectoryRoom> Find(int32_t gameVersion, const std::string& region,
                                              const std::string& name) = 0;
    /// The rooms of a lobby that other relays hold.
    virtual std::vector<DirectoryRoom> Others(int32_t gameVersion, const std::string& region, const Lobby& lobby) = 0;
    /// Tells the others that this relay still holds its rooms.
    virtual void KeepAlive() = 0;
};

/// A room that one thread of the relay claimed and handed to another, which makes it when its creator arrives there.
struct HandedRoom {
    int32_t gameVersion = 0;
    std::string region;
    std::string name;
    Lobby lobby;
    RoomOptions options;
    std::string creator;  ///< the user id that alone may make it
};

/// Where one link of a player is.
struct Whereabouts {
    int32_t gameVersion = 0;
    std::string region;
    std::string room;  ///< empty: in none
    bool roomHasPassword = false;
};

/// The other threads of the same relay, which take rooms from this one so that the threads share the load. Any thread.
class RoomHandOff {
public:
    virtual ~RoomHandOff() = default;
    /// The address of the thread that should hold the next room: this thread's own when it should.
    virtual std::string Place() = 0;
    /// Gives the thread at `address` a room whose name is claimed for it in the directory.
    virtual void Hand(const std::string& address, HandedRoom room) = 0;
    /// The rooms handed to this thread since the last call.
    virtual std::vector<HandedRoom> Take() = 0;
    /// This thread holds `delta` rooms more, or fewer; `Place` weighs them.
    virtual void Count(int delta) = 0;
    /// Where a link of this thread is now, on logging in and on entering or leaving a room; none when it is gone.
    virtual void Seen(const std::string& userId, PeerId peer, std::optional<Whereabouts> where) = 0;
    /// Where the links of a user are, on every thread.
    virtual std::vector<Whereabouts> Where(const std::string& userId) = 0;
};

struct RelayOptions {
    /// The regions that clients may ask for; on one relay they are only labels.
    std::vector<std::string> regions = {"eu", "us", "jp"};
    /// Where a client that asks for none is placed.
    std::string bestRegion = "eu";
    std::size_t maxPeers = 4096;
    std::size_t maxRooms = 4096;
    /// Seconds that a new link has to log in; a stranger that stays silent is dropped after them.
    double loginSeconds = 3;
    /// Links that have not logged in yet. One more drops the oldest of the address that has most of them, so that
    /// strangers never hold the seats.
    std::size_t maxPendingLogins = 1024;
    /// Links from one address, logged in or not.
    std::size_t maxLinksPerAddress = 32;
    std::size_t maxLinksPerAccount = 4;
    /// Rooms that one account made and that still stand.
    std::size_t maxRoomsPerAccount = 4;
    /// Wrong room passwords that end a link.
    int wrongPasswordsPerLink = 5;
    /// Wrong room passwords of one account, over all its links: a burst, then one every ten seconds.
    double wrongPasswordBurst = 10;
    double wrongPasswordsPerSecond = 0.1;
    std::size_t maxListedRooms = 500;  ///< in one room list; the oldest rooms first
    /// Seconds that a lobby's list waits after the last one, so that rooms changing fast cost its members little.
    double listIntervalSeconds = 0.1;
    /// A peer's requests and events, on average and in a burst; the rest is dropped.
    double messagesPerSecond = 1000;
    double messageBurst = 2000;
    /// A peer's searches of a filtered lobby, a burst and then two a second, each of which tries every room there for
    /// each of its conditions; a player searches once for each rank match.
    double searchesPerSecond = 2;
    double searchBurst = 10;
    /// How this relay's clients reach it, given to clients of other relays; needed with a directory.
    std::string publicAddress;
    RoomDirectory* directory = nullptr;
    /// The relay's other threads, with `directory` for all their rooms; none when the relay has one.
    RoomHandOff* handOff = nullptr;
    /// Seconds that a handed room waits for its creator.
    double handOffSeconds = 5;
    /// Seconds between two reads of the other relays' rooms for the lobbies here.
    double directoryRefreshSeconds = 1.0;
    /// Seconds between two signs to the directory that this relay's rooms live.
    double directoryKeepAliveSeconds = 10.0;
};

/// The rooms of the relay and what happens in them, with no network of its own: the server feeds it what its peers
/// send, and it answers through a `RelayOutput`. One thread.
class RelayCore {
public:
    RelayCore(RelayOptions options, SessionCheck sessionCheck, RelayOutput& output);
    ~RelayCore();

    /// A link was made from `address` (any text that tells clients apart). False when the relay holds as many peers
    /// as it takes, or that address as many links; the link is then told so and ended.
    bool OnConnect(PeerId peer, const std::string& address, double now);
    /// One message of a peer; `now` in seconds of any steady clock.
    void OnReceive(PeerId peer, std::span<const uint8_t> message, bool reliable, double now);
    /// The peer is gone: it said so, or ENet noticed its silence.
    void OnDisconnect(PeerId peer);
    /// Drops the strangers whose time to log in is over, takes the rooms handed from other threads, and sends the
    /// room lists that changed; call after each batch of messages.
    void Flush(double now);

    std::size_t peerCount() const { return _peers.size(); }
    /// Links that have not logged in yet.
    std::size_t pendingCount() const { return _pendingLogins; }
    std::size_t roomCount() const { return _rooms.size(); }
    /// The lobbies that the relay keeps anything of: those with members, and those whose lists wait to go out.
    std::size_t lobbyCount() const { return _lobbyMembers.size() + _listSent.size() + _otherRelaysRooms.size(); }
    /// Any thread.
    uint64_t forwardedEvents() const { return _forwardedEvents.load(std::memory_order_relaxed); }
    uint64_t droppedMessages() const { return _droppedMessages.load(std::memory_order_relaxed); }

private:
    struct Peer;
    struct Room;
    /// Game version, region, and a lobby's or a room's name.
    using Key = std::tuple<int32_t, std::string, std::string>;
    using LobbyKey = std::tuple<int32_t, std::string, std::string, LobbyType>;

    void Handle(Peer& peer, MessageReader& reader, bool reliable, double now);
    void Hello(Peer& peer, MessageReader& reader);
    void JoinLobby(Peer& peer, const Lobby& lobby);
    void LeaveLobby(Peer& peer);
    /// Takes the peer out of its lobby's members, if it is in one; a lobby left without members is forgotten.
    void LeaveLobbyMembers(Peer& peer);
    void CreateRoom(Peer& peer, Request request, std::string name, const Lobby& lobby, RoomOptions options);
    void JoinRoom(Peer& peer, const std::string& name, const std::string& password, double now);
    void JoinRandomOrCreate(Peer& peer, const Lobby& lobby, const std::string& filter, RoomOptions options, double now);
    void Enter(Peer& peer, Room& room, bool created);
    /// Claims a room for the thread at `address`, and sends its creator there.
    void HandOver(Peer& peer, Request request, const std::string& address, HandedRoom handed);
    void TakeHandedRooms(double now);
    /// Makes a room handed to this thread; false when none of that name waits for this peer.
    bool MakeHandedRoom(Peer& peer, const std::string& name);
    void LeaveRoom(Peer& peer);
    void SetRoomProperties(Peer& peer, const Properties& changes);
    void SetRoomOpen(Peer& peer, bool open);
    void RaiseEvent(Peer& peer, uint8_t code, int32_t target, std::span<const uint8_t> content, bool reliable);
    void FindFriends(Peer& peer, const std::vector<std::string>& ids);
    /// Tells the other threads where a logged-in peer is now.
    void Seen(const Peer& peer);

    void Send(const Peer& peer, const MessageWriter& message, bool reliable = true);
    void Fail(const Peer& peer, Request request, Failure failure, std::string_view message);
    void Refuse(Peer& peer, Failure failure, std::string_view message);
    void Forget(PeerId id);

    // Limits: what one stranger, one address or one account may hold.
    bool Admit(Peer& peer, double now);
    /// Makes room for a new link from `address`, dropping the oldest stranger when needed; the failure otherwise.
    std::optional<std::string_view> MakeRoomForLink(const std::string& address);
    void DropStrangers(double now);
    /// Counts a link that has not logged in, by its address, or stops counting it.
    void StartWaiting(const Peer& peer);
    void StopWaiting(const Peer& peer);
    bool MayTryPassword(const Peer& peer, double now);
    /// Counts a wrong password, and ends the link after too many.
    void WrongPassword(Peer& peer, double now);
    void ForgetPasswordTries(double now);

    Room* FindRoom(const Peer& peer, const std::string& name);
    std::unique_ptr<Room> NewRoom(Key key, const Lobby& lobby, const std::string& creator, RoomOptions options);
    /// Holds a new room, counted against the account that made it.
    Room& Keep(std::unique_ptr<Room> room);
    std::string NewRoomName();
    RoomListing ListingOf(const Room& room) const;
    DirectoryRoom DirectoryEntry(const Room& room) const;
    void Changed(Room& room);
    void SendRoomList(const LobbyKey& lobby, const std::set<PeerId>& members);
    /// Reads the other relays' rooms when it is time, and sends the lists that changed.
    void FlushLobbies(double now);
    /// Runs a call of the directory; false when there is none or it failed.
    template <class Call>
    bool AskDirectory(Call&& call);

    RelayOptions _options;
    SessionCheck _sessionCheck;
    RelayOutput& _output;
    std::unordered_map<PeerId, std::unique_ptr<Peer>> _peers;
    std::map<Key, std::unique_ptr<Room>> _rooms;
    std::map<LobbyKey, std::set<PeerId>> _lobbyMembers;
    std::set<LobbyKey> _changedLobbies;
    /// This relay's rooms whose entry in the directory is to be written again: at most one write in each list interval,
    /// of what the room is then, as a master that changed its properties a thousand times a second had a write of the
    /// database made on the relay's thread for each.
    std::set<Key> _changedEntries;
    std::map<LobbyKey, double> _listSent;                               ///< when each lobby's list went out last
    std::map<LobbyKey, std::vector<DirectoryRoom>> _otherRelaysRooms;   ///< as read last
    std::unordered_map<std::string, std::vector<PeerId>> _peersOfUser;  ///< logged-in peers by user id
    std::unordered_map<std::string, std::size_t> _linksOfAddress;
    std::unordered_map<std::string, std::size_t> _roomsOfUser;    ///< standing rooms by the account that made them
    std::unordered_map<std::string, TokenBucket> _passwordTries;  ///< by user id, only after a wrong password
    std::map<Key, std::pair<HandedRoom, double>> _handed;         ///< and until when each waits
    std::deque<std::pair<double, PeerId>> _loginOrder;            ///< links as they came; some logged in or gone since
    std::size_t _pendingLogins = 0;
    std::unordered_map<std::string, std::deque<PeerId>> _waitingOf;  ///< links not logged in, by address, oldest first
    std::set<std::pair<std::size_t, std::string>> _waitingByCount;   ///< the addresses of those, by how many they have
    double _lastTriesSwept = 0;
    uint64_t _roomSerial = 0;
    uint64_t _createdRooms = 0;  ///< orders rooms by age
    std::atomic<uint64_t> _forwardedEvents = 0;
    std::atomic<uint64_t> _droppedMessages = 0;
    double _lastDirectoryRead = -1e9;
    double _lastDirectoryWrite = -1e9;
    double _lastKeepAlive = -1e9;
    std::string _namePrefix;
};

}  // namespace zentrox::services::relay
