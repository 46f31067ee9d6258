/*
 * Keeps the rooms of many relays in one SQL table, relay_rooms, so that a relay can claim a name
 * among all of them and find or list the rooms of the others. Each row carries the address of its
 * relay and the time of its last update; a row older than kStaleSeconds is passed over by reads
 * and may be taken over by a claim. Writes to existing rows are bound to the relay's own address.
 * Nothing here locks the single connection.
 */
#include "services/relay/room_directory.h"

#include <ctime>

namespace zentrox::services::relay {
namespace {

// Wall-clock seconds, because the times are compared between machines; their clocks must roughly
// agree for staleness to work.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // High half first: 47 is 2 * 16 + 15 and becomes "2f", which FromHex turns back into 47.
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::vector<uint8_t> FromHex(const std::string& text) {
    const auto digit = [](char c) -> int {
        // Capitals count as invalid, as ToHex writes small letters only.
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::vector<uint8_t> bytes;
    if (text.size() % 2 != 0) {
        throw ProtocolError("odd listing");
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            throw ProtocolError("listing is not hexadecimal");
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

/// A listing in the wire's form, behind an operation byte that is never read.
std::string Encode(const RoomListing& listing) { return ToHex(MessageWriter(0).Listing(listing).bytes()); }

// Reads columns by position, in the order of kColumns. A lobby type other than 1 is taken as the
// default one. Only a ProtocolError turns into an empty answer; other exceptions reach the caller.
std::optional<DirectoryRoom> Decode(const SqlRow& row) {
    // game_version, region, lobby_name, lobby_type, listing, relay_address
    try {
        DirectoryRoom room{.gameVersion = static_cast<int32_t>(AsInt(row[0])),
                           .region = AsText(row[1]),
                           .lobby = {AsText(row[2]), AsInt(row[3]) == 1 ? LobbyType::SqlFilter : LobbyType::Default},
                           .relayAddress = AsText(row[5])};
        const std::vector<uint8_t> bytes = FromHex(AsText(row[4]));
        MessageReader reader(bytes);
        room.listing = reader.Listing();
        reader.Finish();
        return room;
    } catch (const ProtocolError&) {
        return std::nullopt;  // written by something else; not listed
    }
}

// Decode depends on this order, so a column added or moved here must be moved there too.
constexpr const char* kColumns = "game_version, region, lobby_name, lobby_type, listing, relay_address";

}  // namespace

SqlRoomDirectory::SqlRoomDirectory(const std::string& url, std::string relayAddress)
    : _db(OpenSqlConnection(url)), _relayAddress(std::move(relayAddress)) {
    // Rows under this address can only be left from an earlier run, and removing them frees their
    // names at once rather than after they go stale. This needs an address that no other running
    // relay uses, or its rows would go as well.
    _db->Run("DELETE FROM relay_rooms WHERE relay_address = $1", {_relayAddress});
}

// One statement both checks and takes the name, so of two relays that ask at once only one gets
// it. It needs a unique key over game version, region and name. The row gets this directory's
// address, not the one in `room`.
bool SqlRoomDirectory::Claim(const DirectoryRoom& room) {
    // A name is free when no row holds it, or only one that its relay stopped keeping alive.
    const auto rows = _db->Run(
        "INSERT INTO relay_rooms (game_version, region, name, lobby_name, lobby_type, listing, relay_address, updated) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
        "ON CONFLICT (game_version, region, name) DO UPDATE SET lobby_name = excluded.lobby_name, "
        "lobby_type = excluded.lobby_type, listing = excluded.listing, relay_address = excluded.relay_address, "
        "updated = excluded.updated WHERE relay_rooms.updated < $9 RETURNING name",
        {int64_t{room.gameVersion}, room.region, room.listing.name, room.lobby.name,
         int64_t{static_cast<int64_t>(room.lobby.type)}, Encode(room.listing), _relayAddress, Now(),
         Now() - kStaleSeconds});
    // RETURNING gives a row only if one was inserted or a stale one overwritten; a conflict with a
    // fresh row, even the relay's own, gives none.
    return !rows.empty();
}

// Also renews the row's time. Once another relay has taken over a stale name, the address no
// longer matches and nothing is written. The lobby columns stay as claimed.
void SqlRoomDirectory::Update(const DirectoryRoom& room) {
    _db->Run(
        "UPDATE relay_rooms SET listing = $1, updated = $2 "
        "WHERE game_version = $3 AND region = $4 AND name = $5 AND relay_address = $6",
        {Encode(room.listing), Now(), int64_t{room.gameVersion}, room.region, room.listing.name, _relayAddress});
}

void SqlRoomDirectory::Release(int32_t gameVersion, const std::string& region, const std::string& name) {
    _db->Run("DELETE FROM relay_rooms WHERE game_version = $1 AND region = $2 AND name = $3 AND relay_address = $4",
             {int64_t{gameVersion}, region, name, _relayAddress});
}

// The limit fits the one in Claim: a row aged exactly kStaleSeconds is still found here and still
// refused there.
std::optional<DirectoryRoom> SqlRoomDirectory::Find(int32_t gameVersion, const std::string& region,
                                                    const std::string& name) {
    const auto rows = _db->Run(std::string("SELECT ") + kColumns +
                                   " FROM relay_rooms WHERE game_version = $1 AND region = $2 AND name = $3 AND "
                                   "updated >= $4",
                               {int64_t{gameVersion}, region, name, Now() - kStaleSeconds});
    return rows.empty() ? std::nullopt : Decode(rows[0]);
}

std::vector<DirectoryRoom> SqlRoomDirectory::Others(int32_t gameVersion, const std::string& region,
                                                    const Lobby& lobby) {
    const auto rows = _db->Run(std::string("SELECT ") + kColumns +
                                   " FROM relay_rooms WHERE game_version = $1 AND region = $2 AND lobby_name = $3 AND "
                                   "lobby_type = $4 AND relay_address <> $5 AND updated >= $6 ORDER BY name "
                                   "LIMIT 1000",
                               {int64_t{gameVersion}, region, lobby.name, int64_t{static_cast<int64_t>(lobby.type)},
                                _relayAddress, Now() - kStaleSeconds});
    std::vector<DirectoryRoom> rooms;
    for (const SqlRow& row : rows) {
        // Rows that cannot be decoded are skipped after the limit was applied, so 1000 rows with 3
        // unreadable ones give 997 rooms.
        if (auto room = Decode(row)) {
            rooms.push_back(std::move(*room));
        }
    }
    return rooms;
}

// Renews all rows of this relay at once. It must run more often than kStaleSeconds, or rooms that
// had no update drop out of the lists and their names can be claimed by others.
void SqlRoomDirectory::KeepAlive() {
    _db->Run("UPDATE relay_rooms SET updated = $1 WHERE relay_address = $2", {Now(), _relayAddress});
}

}  // namespace zentrox::services::relay
