/*
 * Joins the threads of one relay into a single set of rooms, with an optional outer directory
 * behind it for the rooms of other machines. Each Thread object serves one relay thread as both
 * its directory and its hand-off, and all of them work on the maps of the one RelayShards that
 * made them. A name is looked up here first and in the outer directory only after that. The rooms,
 * the presence and each inbox have a mutex of their own, and no method here holds two of these at
 * once.
 */
#include "services/relay/relay_shards.h"

#include <algorithm>

namespace zentrox::services::relay {
namespace {

/// How long the rooms of a lobby that the outer directory listed stay fresh enough for the threads' lists.
constexpr std::chrono::seconds kOuterListSeconds{1};

}  // namespace

// One thread's view of the shared state. Its address marks which rooms in the shared map are its
// own, and its index tells its links from those of the others. Other threads reach into it too:
// Place reads its count and Hand fills its inbox.
class RelayShards::Thread final : public RoomDirectory, public RoomHandOff {
public:
    Thread(RelayShards& shards, std::size_t index, std::string address)
        : _shards(shards), _index(index), _address(std::move(address)) {}

    bool Claim(const DirectoryRoom& room) override {
        const std::lock_guard lock(_shards._mutex);
        const Key key{room.gameVersion, room.region, room.listing.name};
        // The lock spans this check, the outer claim and the insert, so two threads that want one
        // name cannot both get it. A name held here is refused without asking the outer directory,
        // and one that the outer refuses leaves no entry in the map.
        if (_shards._rooms.contains(key) || (_shards._outer && !_shards._outer->Claim(room))) {
            return false;
        }
        _shards._rooms.emplace(key, room);
        return true;
    }

    void Update(const DirectoryRoom& room) override {
        const std::lock_guard lock(_shards._mutex);
        const auto found = _shards._rooms.find(Key{room.gameVersion, room.region, room.listing.name});
        // Only the holder may change an entry, and only its lobby and listing: the key and the
        // address stay as claimed.
        if (found != _shards._rooms.end() && found->second.relayAddress == _address) {
            found->second.lobby = room.lobby;
            found->second.listing = room.listing;
        }
        if (_shards._outer) {
            _shards._outer->Update(room);
        }
    }

    void Release(int32_t gameVersion, const std::string& region, const std::string& name) override {
        const std::lock_guard lock(_shards._mutex);
        const auto found = _shards._rooms.find(Key{gameVersion, region, name});
        if (found != _shards._rooms.end() && found->second.relayAddress == _address) {
            _shards._rooms.erase(found);
        }
        if (_shards._outer) {
            _shards._outer->Release(gameVersion, region, name);
        }
    }

    std::optional<DirectoryRoom> Find(int32_t gameVersion, const std::string& region,
                                      const std::string& name) override {
        const std::lock_guard lock(_shards._mutex);
        const auto found = _shards._rooms.find(Key{gameVersion, region, name});
        if (found != _shards._rooms.end()) {
            return found->second;
        }
        return _shards._outer ? _shards._outer->Find(gameVersion, region, name) : std::nullopt;
    }

    std::vector<DirectoryRoom> Others(int32_t gameVersion, const std::string& region, const Lobby& lobby) override {
        const std::lock_guard lock(_shards._mutex);
        std::vector<DirectoryRoom> rooms;
        for (const auto& [key, room] : _shards._rooms) {
            if (room.relayAddress != _address && room.gameVersion == gameVersion && room.region == region &&
                room.lobby == lobby) {
                rooms.push_back(room);
            }
        }
        if (_shards._outer) {
            auto& [read, outer] = _shards._outerRooms[LobbyKey{gameVersion, region, lobby.name, lobby.type}];
            // A new entry starts at the clock's zero and so counts as stale. A list read at 10.0 s
            // answers a call at 10.4 s as it stands, while a call at 11.0 s reads it again. If the
            // outer call throws, the time stays as it was and the next call tries again.
            if (const auto now = std::chrono::steady_clock::now(); now - read >= kOuterListSeconds) {
                outer = _shards._outer->Others(gameVersion, region, lobby);
                read = now;
                // Lobbies are named by their players: a list that nobody asked for since it went stale would be read
                // again anyway, and one kept for every name ever asked would pile up without end.
                std::erase_if(_shards._outerRooms,
                              [&](const auto& entry) { return now - entry.second.first >= kOuterListSeconds; });
            }
            // The sweep cannot have erased this entry, whose age was just set to zero, and erasing
            // others from a map leaves the reference to it valid.
            rooms.insert(rooms.end(), outer.begin(), outer.end());
        }
        return rooms;
    }

    void KeepAlive() override {
        // The outer directory knows the relay by the first thread's address alone.
        if (_index == 0 && _shards._outer) {
            const std::lock_guard lock(_shards._mutex);
            _shards._outer->KeepAlive();
        }
    }

    std::string Place() override {
        const Thread* fewest = this;
        for (const auto& thread : _shards._threads) {
            // Strictly fewer, starting from the caller, so a tie keeps the room here: with 3 here
            // and 3 and 2 elsewhere, the thread with 2 is chosen; with 3 everywhere, the caller.
            // Counts may move during the loop, so the answer is approximate.
            if (thread->_rooms.load(std::memory_order_relaxed) < fewest->_rooms.load(std::memory_order_relaxed)) {
                fewest = thread.get();
            }
        }
        return fewest->_address;
    }

    void Hand(const std::string& address, HandedRoom room) override {
        for (const auto& thread : _shards._threads) {
            if (thread->_address == address) {
                // Counted before the receiver takes it, so that a Place in between already sees
                // the room as load.
                thread->_rooms.fetch_add(1, std::memory_order_relaxed);
                const std::lock_guard lock(thread->_inboxMutex);
                thread->_inbox.push_back(std::move(room));
                return;
            }
        }
    }

    std::vector<HandedRoom> Take() override {
        const std::lock_guard lock(_inboxMutex);
        // Leaves an empty inbox behind, so each handed room is taken once, in the order of
        // arrival.
        return std::exchange(_inbox, {});
    }

    void Count(int delta) override { _rooms.fetch_add(delta, std::memory_order_relaxed); }

    void Seen(const std::string& userId, PeerId peer, std::optional<Whereabouts> where) override {
        const std::lock_guard lock(_shards._presenceMutex);
        auto& links = _shards._presence[userId];
        // The link's former place goes first, so that a link has at most one entry. The peer id
        // alone would not tell links apart, since each thread numbers its own from 1.
        std::erase_if(links,
                      [&](const auto& link) { return std::get<0>(link) == _index && std::get<1>(link) == peer; });
        if (where) {
            links.emplace_back(_index, peer, std::move(*where));
        } else if (links.empty()) {
            // This also removes the empty entry that the lookup above makes for a user who had
            // none.
            _shards._presence.erase(userId);
        }
    }

    std::vector<Whereabouts> Where(const std::string& userId) override {
        const std::lock_guard lock(_shards._presenceMutex);
        std::vector<Whereabouts> places;
        if (const auto found = _shards._presence.find(userId); found != _shards._presence.end()) {
            for (const auto& link : found->second) {
                places.push_back(std::get<2>(link));
            }
        }
        return places;
    }

private:
    RelayShards& _shards;
    std::size_t _index;
    // Not changed after construction, so other threads compare it without a lock.
    std::string _address;
    std::atomic<int> _rooms = 0;  ///< held and awaited
    std::mutex _inboxMutex;
    std::vector<HandedRoom> _inbox;
};

RelayShards::RelayShards(std::vector<std::string> addresses, RoomDirectory* outer) : _outer(outer) {
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        _threads.push_back(std::make_unique<Thread>(*this, i, std::move(addresses[i])));
    }
}

// Defined here because destroying the threads needs the whole of Thread, which the header only
// declares.
RelayShards::~RelayShards() = default;

// The same object that handOff() gives for this index. An index without a thread throws
// std::out_of_range.
RoomDirectory& RelayShards::directory(std::size_t thread) { return *_threads.at(thread); }

RoomHandOff& RelayShards::handOff(std::size_t thread) { return *_threads.at(thread); }

std::size_t RelayShards::outerListCount() {
    const std::lock_guard lock(_mutex);
    return _outerRooms.size();
}

}  // namespace zentrox::services::relay
