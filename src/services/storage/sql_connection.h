#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentrox::services {

/// A failure of the database itself: the request that met it changes nothing.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Bytes that are no text: a BLOB in SQLite, `bytea` in PostgreSQL.
struct SqlBytes {
    std::string bytes;
};
/// A parameter's text or bytes that the caller keeps until its statement has run, bound without a copy. Never a
/// result's cell.
struct SqlTextRef {
    std::string_view text;
};
struct SqlBytesRef {
    std::string_view bytes;
};
/// A statement's parameter or a result's cell.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string, SqlBytes, SqlTextRef, SqlBytesRef>;
using SqlRow = std::vector<SqlValue>;

/// One connection to a database. Statements use $1, $2 ... for their parameters, in SQL that both back-ends speak.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    /// Runs one statement and gives its rows; throws `StorageError`.
    virtual std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters = {}) = 0;
    /// Runs several statements without parameters.
    virtual void RunScript(std::string_view sql) = 0;
    /// Whether a failure was a conflict worth one more try (a busy database, a serialisation failure).
    virtual bool IsRetryable(const StorageError& error) const = 0;
};

/// Opens `sqlite:FILE` or `postgresql://...`; throws `StorageError`.
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url);

/// What the store's own SQLite connections are given beyond the defaults.
struct SqliteOptions {
    /// Called on the committing thread after each commit, with the write-ahead log's length in pages; keep it short.
    std::function<void(int pages)> onCommit;
    /// How long one statement waits in all for the locks that other connections hold.
    std::chrono::microseconds longestLockWait = std::chrono::seconds(5);
    /// How long one statement may run before it is stopped and fails; none when zero.
    std::chrono::microseconds longestRun{0};
};
/// Opens the SQLite database `file` with `options`; throws `StorageError`.
std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& file, SqliteOptions options);
/// Has the system write the pages of the database file of `connection`, one that `OpenSqliteConnection` opened, to the
/// disk, as a copy of the log into it does when nothing was added to the log meanwhile; throws `StorageError`.
void SyncSqliteDatabase(SqlConnection& connection);

/// Cell readers that take NULL as empty; `AsText` gives bytes as they are.
int64_t AsInt(const SqlValue& value);
std::string AsText(const SqlValue& value);
std::optional<int64_t> AsOptionalInt(const SqlValue& value);

}  // namespace zentrox::services
