/*
 * Runs SQL on a PostgreSQL server through libpq and picks the back-end for a database URL.
 * Parameters and cells both travel as text, so a result's cell is either NULL or a `std::string`,
 * even for a number or a `bytea`. A failed statement ends in `Fail`, which writes the server's
 * SQLSTATE in brackets into the `StorageError`, and `IsRetryable` later reads it back from that
 * message.
 */
#include <libpq-fe.h>

#include "services/storage/sql_connection.h"

namespace zentrox::services {

std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& url);
std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& file);

namespace {

/// bytea's text form.
std::string ByteaText(std::string_view bytes) {
    // The bytes 0x0A 0xFF become `\x0aff`. The loop takes each byte as unsigned, since a negative
    // `char` would index in front of the digits.
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "\\x";
    for (const unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : _connection(PQconnectdb(url.c_str())) {
        if (PQstatus(_connection) != CONNECTION_OK) {
            // The message may quote the address but never the password, which libpq leaves out.
            const std::string message = PQerrorMessage(_connection);
            // The message is copied before this, because libpq frees its own text together with
            // the connection.
            PQfinish(_connection);
            throw StorageError("Cannot reach PostgreSQL: " + message);
        }
        try {
            RunScript("SET client_min_messages = warning");
        } catch (const StorageError&) {
            PQfinish(_connection);  // no destructor runs for a connection that throws here
            throw;
        }
    }
    ~PostgresConnection() override { PQfinish(_connection); }

    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) override {
        // Owns the text that `values` points into until the statement has run. It has its full
        // size from the start, as growing it would move the strings and leave those pointers
        // dangling.
        std::vector<std::string> texts(parameters.size());
        std::vector<const char*> values(parameters.size());
        std::vector<int> lengths(parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (const auto* number = std::get_if<int64_t>(&parameters[i])) {
                texts[i] = std::to_string(*number);
            } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
                texts[i] = *text;
            } else if (const auto* textRef = std::get_if<SqlTextRef>(&parameters[i])) {
                texts[i] = textRef->text;
            } else if (const auto* bytes = std::get_if<SqlBytes>(&parameters[i])) {
                texts[i] = ByteaText(bytes->bytes);
            } else if (const auto* bytesRef = std::get_if<SqlBytesRef>(&parameters[i])) {
                texts[i] = ByteaText(bytesRef->bytes);
            } else {
                // `values[i]` stays a null pointer, which libpq sends as NULL; an empty string
                // gets a real pointer instead.
                continue;  // NULL
            }
            values[i] = texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        // Without parameter types the server infers them from the statement.
        PGresult* result = PQexecParams(_connection, std::string(sql).c_str(), static_cast<int>(parameters.size()),
                                        nullptr, values.data(), lengths.data(), nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            Fail(result);
        }
        // A command that returns no rows has zero tuples and gives an empty vector.
        std::vector<SqlRow> rows(PQntuples(result));
        const int columns = PQnfields(result);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < columns; ++column) {
                // Asked first, because `PQgetvalue` gives an empty string for NULL too.
                if (PQgetisnull(result, row, column)) {
                    rows[row].emplace_back(nullptr);
                } else {
                    rows[row].emplace_back(
                        std::string(PQgetvalue(result, row, column), PQgetlength(result, row, column)));
                }
            }
        }
        PQclear(result);
        return rows;
    }

    // `PQexec` accepts several statements in one string, which `PQexecParams` refuses.
    void RunScript(std::string_view sql) override {
        PGresult* result = PQexec(_connection, std::string(sql).c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            Fail(result);
        }
        PQclear(result);
    }

    bool IsRetryable(const StorageError& error) const override {
        const std::string_view what = error.what();
        // 40001 serialization_failure, 40P01 deadlock_detected, 23505 unique_violation: a racing transaction
        // inserted the same key, which the next try finds.
        return what.find("[40001]") != std::string_view::npos || what.find("[40P01]") != std::string_view::npos ||
               what.find("[23505]") != std::string_view::npos;
    }

private:
    [[noreturn]] void Fail(PGresult* result) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string message =
            "PostgreSQL [" + std::string(state ? state : "?????") + "]: " + PQerrorMessage(_connection);
        PQclear(result);
        if (PQstatus(_connection) == CONNECTION_BAD) {
            PQreset(_connection);
        }
        throw StorageError(message);
    }

    PGconn* _connection;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

// `sqlite:data.db` opens `data.db`. For an unknown scheme the error quotes only what precedes the
// first colon, keeping credentials that follow it out of the message.
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url) {
    if (url.starts_with("sqlite:")) {
        return OpenSqliteConnection(url.substr(7));
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return OpenPostgresConnection(url);
    }
    throw StorageError("A database is sqlite:FILE or postgresql://...; not " + url.substr(0, url.find(':')));
}

}  // namespace zentrox::services
