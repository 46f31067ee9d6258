#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "services/storage/gathered_log.h"
#include "services/storage/sql_connection.h"

namespace zentrox::services {

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& file);

namespace {

/// SQLite numbers parameters ?1, ?2 ...; the shared SQL writes them $1, $2 ...
std::string ToSqlite(std::string_view sql) {
    std::string out(sql);
    for (char& c : out) {
        if (c == '$') {
            c = '?';
        }
    }
    return out;
}

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& file, SqliteOptions options) : _options(std::move(options)) {
        if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            GatheredLogVfs()) != SQLITE_OK) {
            const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StorageError("Cannot open the database " + file + ": " + message);
        }
        sqlite3_busy_handler(_db, &AwaitLock, this);
        if (_options.longestRun.count() > 0) {
            sqlite3_progress_handler(_db, kStepsBetweenLooks, &Overran, this);
        }
        // Commits write the log without waiting for the disk; the store copies the log into the database on a
        // thread of its own, so no request waits for that either. The database is read through a map of the file,
        // which the connections share with the system's cache, rather than copied in by a call for each page.
        try {
            RunScript(
                "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                "PRAGMA wal_autocheckpoint = 0; PRAGMA mmap_size = 1073741824;");
        } catch (const StorageError&) {
            // Another connection held the file for longer than this one waits: no destructor closes it.
            sqlite3_close(_db);
            throw;
        }
        // After the pragma above, which would clear it.
        if (_options.onCommit) {
            sqlite3_wal_hook(_db, &LogGrew, this);
        }
    }
    ~SqliteConnection() override {
        for (auto& [sql, statement] : _statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(_db);
    }

    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) override {
        _lockDeadline = {};
        StartRun();
        sqlite3_stmt* statement = Prepare(sql);
        sqlite3_reset(statement);
        // The parameters are bound where they are, without a copy each, and unbound before they go.
        struct Unbind {
            sqlite3_stmt* statement;
            ~Unbind() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } unbind{statement};
        for (size_t i = 0; i < parameters.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (const auto* number = std::get_if<int64_t>(&parameters[i])) {
                sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            } else if (const auto* bytes = std::get_if<SqlBytes>(&parameters[i])) {
                sqlite3_bind_blob(statement, index, bytes->bytes.data(), static_cast<int>(bytes->bytes.size()),
                                  SQLITE_STATIC);
            } else if (const auto* textRef = std::get_if<SqlTextRef>(&parameters[i])) {
                sqlite3_bind_text(statement, index, textRef->text.data(), static_cast<int>(textRef->text.size()),
                                  SQLITE_STATIC);
            } else if (const auto* bytesRef = std::get_if<SqlBytesRef>(&parameters[i])) {
                sqlite3_bind_blob(statement, index, bytesRef->bytes.data(), static_cast<int>(bytesRef->bytes.size()),
                                  SQLITE_STATIC);
            } else {
                sqlite3_bind_null(statement, index);
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                Fail(step);
            }
            SqlRow& row = rows.emplace_back();
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                    case SQLITE_NULL:
                        row.emplace_back(nullptr);
                        break;
                    case SQLITE_INTEGER:
                        row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
                        break;
                    case SQLITE_BLOB: {
                        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
                        row.emplace_back(
                            SqlBytes{std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, column))});
                        break;
                    }
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                        row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement, column)));
                    }
                }
            }
        }
        return rows;
    }

    void RunScript(std::string_view sql) override {
        char* error = nullptr;
        _lockDeadline = {};
        StartRun();
        if (sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StorageError("SQLite: " + message);
        }
    }

    bool IsRetryable(const StorageError& error) const override {
        return std::string_view(error.what()).find("database is locked") != std::string_view::npos;
    }

    void SyncDatabaseFile() {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
            file->pMethods == nullptr) {
            throw StorageError("The database file is not open");
        }
        if (file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
            throw StorageError("The database file could not be written to the disk");
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    /// SQLite's busy handler: waits in short steps until the statement's deadline. A writer's transaction holds its
    /// lock for tens of microseconds and a copy of the log for about a millisecond, which SQLite's own steps (1, 2, 5,
    /// 10 ms ...) would each turn into several milliseconds of sleep.
    static int AwaitLock(void* self, int tries) {
        constexpr auto kFirstStep = std::chrono::microseconds(50);
        constexpr auto kLaterStep = std::chrono::microseconds(500);
        constexpr int kFirstSteps = 40;  // 2 ms in the short steps

        auto& connection = *static_cast<SqliteConnection*>(self);
        const Clock::time_point now = Clock::now();
        if (connection._lockDeadline == Clock::time_point{}) {
            connection._lockDeadline = now + connection._options.longestLockWait;
        }
        if (now >= connection._lockDeadline) {
            return 0;
        }
        const auto step = tries < kFirstSteps ? kFirstStep : kLaterStep;
        std::this_thread::sleep_for(std::min<Clock::duration>(step, connection._lockDeadline - now));
        return 1;
    }

    /// SQLite's steps of a statement between two looks at the clock, a few microseconds of them.
    static constexpr int kStepsBetweenLooks = 1000;

    void StartRun() {
        if (_options.longestRun.count() > 0) {
            _runDeadline = Clock::now() + _options.longestRun;
        }
    }

    /// SQLite's progress handler: stops a statement that has run past its deadline, which then fails.
    static int Overran(void* self) { return Clock::now() >= static_cast<SqliteConnection*>(self)->_runDeadline; }

    static int LogGrew(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
        static_cast<SqliteConnection*>(self)->_options.onCommit(pages);
        return SQLITE_OK;
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        auto found = _statements.find(sql);
        if (found != _statements.end()) {
            return found->second;
        }
        sqlite3_stmt* statement = nullptr;
        const std::string text = ToSqlite(sql);
        if (sqlite3_prepare_v3(_db, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            Fail(sqlite3_errcode(_db));
        }
        _statements.emplace(std::string(sql), statement);
        return statement;
    }

    [[noreturn]] void Fail(int code) {
        throw StorageError(std::string("SQLite: ") + sqlite3_errstr(code) + ": " + sqlite3_errmsg(_db));
    }

    SqliteOptions _options;
    /// When the statement under way stops waiting for locks; unset until it first waits.
    Clock::time_point _lockDeadline{};
    Clock::time_point _runDeadline{};  ///< when the statement under way is stopped, with `longestRun`
    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& file) {
    return std::make_unique<SqliteConnection>(file, SqliteOptions{});
}

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& file, SqliteOptions options) {
    return std::make_unique<SqliteConnection>(file, std::move(options));
}

void SyncSqliteDatabase(SqlConnection& connection) { dynamic_cast<SqliteConnection&>(connection).SyncDatabaseFile(); }

int64_t AsInt(const SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) {
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return std::stoll(*text);
    }
    if (const auto* textRef = std::get_if<SqlTextRef>(&value)) {
        return std::stoll(std::string(textRef->text));
    }
    return 0;
}

std::optional<int64_t> AsOptionalInt(const SqlValue& value) {
    if (std::holds_alternative<std::nullptr_t>(value)) {
        return std::nullopt;
    }
    return AsInt(value);
}

std::string AsText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* bytes = std::get_if<SqlBytes>(&value)) {
        return bytes->bytes;
    }
    if (const auto* textRef = std::get_if<SqlTextRef>(&value)) {
        return std::string(textRef->text);
    }
    if (const auto* bytesRef = std::get_if<SqlBytesRef>(&value)) {
        return std::string(bytesRef->bytes);
    }
    if (const auto* number = std::get_if<int64_t>(&value)) {
        return std::to_string(*number);
    }
    return {};
}

}  // namespace zentrox::services
