#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/relay/relay_core.h"
#include "services/storage/sql_connection.h"

namespace zentrox::services::relay {

/// The room directory in the database that the accounts use: a table that every relay writes its own rooms to and
/// reads the others' from. A relay that stops without a word leaves its rooms behind; they count as gone once they
/// have not been kept alive for `kStaleSeconds`. One thread, with a connection of its own.
class SqlRoomDirectory final : public RoomDirectory {
public:
    static constexpr int64_t kStaleSeconds = 30;

    /// Opens the database, whose schema the account store has migrated, and forgets the rooms that a relay of this
    /// address left behind; throws `StorageError`.
    SqlRoomDirectory(const std::string& url, std::string relayAddress);

    bool Claim(const DirectoryRoom& room) override;
    void Update(const DirectoryRoom& room) override;
    void Release(int32_t gameVersion, const std::string& region, const std::string& name) override;
    std::optional<DirectoryRoom> Find(int32_t gameVersion, const std::string& region, const std::string& name) override;
    std::vector<DirectoryRoom> Others(int32_t gameVersion, const std::string& region, const Lobby& lobby) override;
    void KeepAlive() override;

private:
    std::unique_ptr<SqlConnection> _db;
    std::string _relayAddress;
};

}  // namespace zentrox::services::relay
