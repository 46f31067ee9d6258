// Loads an account server and prints one line of JSON: requests a second, their latency, failures, and the fewest
// answers any one client had in any one second.
//   bench-account_load URL signin|purchase|fixed SECONDS [CLIENTS]   CLIENTS kept-alive connections, each waiting for
//                                                                     its answer before it sends again
//   bench-account_load direct DATABASE CONTENT SECONDS               signs in on this thread without HTTP
//   bench-account_load sqlite FILE SECONDS [GROUP [FROM]]            the sign-in's transaction in SQLite alone, or
//                                                                     GROUP sign-ins in each transaction; FILE
//                                                                     starts as a copy of the database FROM
//   bench-account_load hash                                          one password hash at the service's cost

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "services/accounts/account_handler.h"
#include "services/accounts/secrets.h"
#include "services/storage/device_index.h"
#include "services/storage/gathered_log.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int TimeHash() {
    zentrox::services::PasswordHasher hasher;
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        hasher.Hash("a password of some length");
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::ranges::sort(times);
    const zentrox::services::PasswordCost cost;
    std::printf("{\"mode\": \"hash\", \"memory_kib\": %u, \"passes\": %u, \"median_ms\": %.1f}\n", cost.memoryKiB,
                cost.passes, times[times.size() / 2]);
    return 0;
}

/// What one client saw.
struct ClientRecord {
    std::vector<double> latencies;     ///< ms
    std::vector<int> answersBySecond;  ///< answers in each whole second of the run
    int errors = 0;
};

/// `extra` is more of the line's fields, each with its comma before it.
void Print(const std::string& mode, int clients, std::vector<ClientRecord>& records, double elapsed,
           const std::string& extra = "") {
    std::vector<double> latencies;
    int errors = 0;
    int slowest = records.empty() || records[0].answersBySecond.empty() ? 0 : records[0].answersBySecond[0];
    for (const ClientRecord& record : records) {
        latencies.insert(latencies.end(), record.latencies.begin(), record.latencies.end());
        errors += record.errors;
        for (const int answers : record.answersBySecond) {
            slowest = std::min(slowest, answers);
        }
    }
    std::ranges::sort(latencies);
    const auto at = [&](double share) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(share * latencies.size()))];
    };
    std::printf(
        "{\"mode\": \"%s\", \"clients\": %d, \"requests\": %zu, \"per_second\": %.0f, \"p50_ms\": %.2f, "
        "\"p99_ms\": %.2f, \"max_ms\": %.2f, \"errors\": %d, \"fewest_a_client_second\": %d%s}\n",
        mode.c_str(), clients, latencies.size(), latencies.size() / elapsed, at(0.5), at(0.99),
        latencies.empty() ? 0.0 : latencies.back(), errors, slowest, extra.c_str());
}

int SignInDirectly(const std::string& database, const std::string& content, double seconds) {
    using namespace zentrox::services;
    AccountStore store(database, 1);
    // Every sign-in is a new account from one address, as the HTTP runs' are with their server's cap lifted.
    AccountHandler handler(store, ServerContent::Load(content),
                           HandlerOptions{.newAccountsPerAddress = 0, .signInsPerAddress = 0});
    const std::string prefix = "direct-" + RandomHex(6) + "-";
    std::vector<ClientRecord> records(1);
    const auto start = Clock::now();
    const auto end = start + Seconds(seconds);
    for (int i = 0; Clock::now() < end; ++i) {
        const auto sent = Clock::now();
        const Json body = {{"titleId", "ZNTRX"}, {"deviceId", prefix + std::to_string(i)}, {"createAccount", true}};
        if (handler.Handle("/v1/LoginWithDevice", "", body.dump(), "127.0.0.1").status != 200) {
            ++records[0].errors;
        }
        records[0].latencies.push_back(Milliseconds(Clock::now() - sent));
    }
    Print("signin without HTTP", 1, records, std::chrono::duration<double>(Clock::now() - start).count());
    return records[0].errors == 0 ? 0 : 1;
}

/// Makes `file` a copy of the database `from`, page by page as it is, so that its trees are as deep and as full.
void CopyDatabase(const std::string& from, const std::string& file) {
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    const auto close = [&] {
        sqlite3_close(source);
        sqlite3_close(copy);
    };
    // Through the store's own file system, which puts in its page cache before SQLite first starts: opened as
    // SQLite's own, the sign-ins after the copy went through their whole cache at every commit, as the store's do not.
    const char* files = zentrox::services::GatheredLogVfs();
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, files) != SQLITE_OK ||
        sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, files) != SQLITE_OK) {
        close();
        throw std::runtime_error("cannot open " + from + " and " + file);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    const int done = backup == nullptr ? sqlite3_errcode(copy) : sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    close();
    if (done != SQLITE_DONE) {
        throw std::runtime_error("cannot copy " + from + ": " + sqlite3_errstr(done));
    }
}

/// A new device's first sign-in on one connection with the store's schema, settings and keys (its file system for
/// the log, its checkpoint thread, ids and session keys that begin with the time): the least that SQLite itself
/// spends on one, `group` sign-ins to a transaction. A database that holds many accounts costs more a sign-in than a
/// new one, as its trees are deeper and fewer of their pages are cached: `from` names one to start from.
int SignInSqliteAlone(const std::string& file, double seconds, int group = 1, const std::string& from = "") {
    if (!from.empty()) {
        CopyDatabase(from, file);
    }
    // The store migrates the file and copies its log into it meanwhile, as it does for the service.
    zentrox::services::AccountStore store("sqlite:" + file, 1, zentrox::services::AccountStore::EmptyFile::Create);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        zentrox::services::GatheredLogVfs()) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + file);
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                 "PRAGMA wal_autocheckpoint = 0; PRAGMA mmap_size = 0; PRAGMA cache_size = -65536",
                 nullptr, nullptr, nullptr);
    // The store's statements, and its index of the devices in memory, which finds none of these new devices.
    const char* sql[] = {
        "BEGIN IMMEDIATE",
        // Whether another connection committed since, as the store asks at a transaction's start.
        "PRAGMA data_version",
        // The starting balances of bench/accounts, named on the account's row as the store names them.
        "INSERT INTO accounts (id, created, starting_currencies) VALUES (?2, ?3, 'RP,SP=2000000000')",
        "INSERT INTO devices (position, device_hash, account_id) VALUES (?5, ?1, ?2)",
        "INSERT INTO sessions (token_hash, account_id, expires) VALUES (?4, ?2, ?3 + 86400)",
        "COMMIT",
    };
    zentrox::services::KnownDevices devices;
    {
        // Every device of the copy, as the store reads them when it opens.
        sqlite3_stmt* all = nullptr;
        sqlite3_prepare_v2(db, "SELECT position, device_hash FROM devices", -1, &all, nullptr);
        while (sqlite3_step(all) == SQLITE_ROW) {
            devices.through = devices.last = sqlite3_column_int64(all, 0);
            devices.index.Add({static_cast<const char*>(sqlite3_column_blob(all, 1)),
                               static_cast<size_t>(sqlite3_column_bytes(all, 1))},
                              devices.through);
        }
        sqlite3_finalize(all);
    }
    // What the commits wrote to the log: the frames that each commit added, a page each.
    struct LogWrites {
        int64_t frames = 0;
        int64_t commits = 0;
        int last = 0;
    } log;
    sqlite3_wal_hook(
        db,
        [](void* writes, sqlite3*, const char*, int pages) {
            auto& counted = *static_cast<LogWrites*>(writes);
            counted.frames += pages >= counted.last ? pages - counted.last : pages;  // the log may start again
            counted.last = pages;
            ++counted.commits;
            return SQLITE_OK;
        },
        &log);
    std::vector<sqlite3_stmt*> statements;
    for (const char* text : sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        statements.push_back(statement);
    }
    std::vector<ClientRecord> records(1);
    // Only SQLite's own time counts: the keys are drawn outside it, as the service draws them before the writer.
    Clock::duration inSqlite{};
    const auto end = Clock::now() + Seconds(seconds);
    while (Clock::now() < end) {
        // The device's key is a hash's 32 bytes; the account's and the session's begin with the time.
        const std::string digits = zentrox::services::Sha256Hex(zentrox::services::RandomHex(16));
        std::string device(32, '\0');
        for (size_t i = 0; i < device.size(); ++i) {
            device[i] = static_cast<char>(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
        }
        const std::string account = store.NewAccountId(zentrox::services::RandomHex(8));
        const std::string token = zentrox::services::SessionKey(zentrox::services::NewSessionToken());
        const int64_t now = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
        const auto began = Clock::now();
        const bool first = records[0].latencies.size() % group == 0;
        const bool last = records[0].latencies.size() % group == size_t(group - 1);
        for (size_t s = 0; s < statements.size(); ++s) {
            sqlite3_stmt* statement = statements[s];
            if ((s <= 1 && !first) || (s + 1 == statements.size() && !last)) {
                continue;
            }
            if (s == 2 && devices.index.Find(device, [](int64_t) { return true; })) {
                throw std::runtime_error("a new device was found");
            }
            sqlite3_bind_blob(statement, 1, device.data(), static_cast<int>(device.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, account.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(statement, 3, now);
            sqlite3_bind_text(statement, 4, token.c_str(), -1, SQLITE_STATIC);
            if (s == 3) {
                // Past every row there is; the index learns it once it is committed.
                sqlite3_bind_int64(statement, 5, devices.NextPosition());
                devices.added.emplace_back(device, devices.NextPosition());
            }
            while (sqlite3_step(statement) == SQLITE_ROW) {
            }
            sqlite3_reset(statement);
            if (s + 1 == statements.size()) {
                devices.Committed(true);
            }
        }
        const auto took = Clock::now() - began;
        inSqlite += took;
        records[0].latencies.push_back(Milliseconds(took));
    }
    sqlite3_stmt* pageSize = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &pageSize, nullptr);
    const int pageBytes = (sqlite3_step(pageSize) == SQLITE_ROW ? sqlite3_column_int(pageSize, 0) : 0) +
                          24;  // a frame's header before its page
    sqlite3_finalize(pageSize);
    const double signIns = std::max<double>(1, double(records[0].latencies.size()));
    char extra[160];
    std::snprintf(extra, sizeof extra, ", \"log_pages_a_commit\": %.1f, \"log_bytes_a_signin\": %.0f",
                  double(log.frames) / double(std::max<int64_t>(1, log.commits)),
                  double(log.frames) * pageBytes / signIns);
    Print("signin in SQLite alone", 1, records, std::chrono::duration<double>(inSqlite).count(), extra);
    for (sqlite3_stmt* statement : statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return 0;
}

/// One kept-alive client that sends `mode`'s request, waits for its answer, and sends again until `end`.
void Load(const std::string& url, const std::string& mode, Clock::time_point start, Clock::time_point end,
          std::atomic<int>& ready, ClientRecord& record) {
    httplib::Client client(url);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    const std::string prefix = "bench-" + zentrox::services::RandomHex(8) + "-";
    const auto post = [&](const char* route, const Json& body, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        return client.Post(route, headers, body.dump(), "application/json");
    };
    std::string token;
    Json purchase;
    if (mode == "purchase") {
        const auto login = post("/v1/LoginWithDevice",
                                {{"titleId", "ZNTRX"}, {"deviceId", prefix + "buyer"}, {"createAccount", true}}, "");
        if (!login || login->status != 200) {
            throw std::runtime_error("cannot log in");
        }
        token = Json::parse(login->body)["sessionToken"];
        const auto store = post("/v1/GetStoreItems", {{"catalogVersion", "Global"}, {"storeId", "Shop"}}, token);
        const Json item = Json::parse(store->body)["store"][0];
        purchase = {{"catalogVersion", "Global"},
                    {"storeId", "Shop"},
                    {"itemId", item["itemId"]},
                    {"virtualCurrency", "SP"},
                    {"price", item["virtualCurrencyPrices"]["SP"]}};
    }
    ++ready;
    std::this_thread::sleep_until(start);
    record.answersBySecond.assign(static_cast<size_t>(std::chrono::duration<double>(end - start).count()), 0);
    for (int i = 0;; ++i) {
        const auto sent = Clock::now();
        if (sent >= end) {
            break;
        }
        const auto answer =
            mode == "purchase"
                ? post("/v1/PurchaseItem", purchase, token)
                : post("/v1/LoginWithDevice",
                       {{"titleId", "ZNTRX"}, {"deviceId", prefix + std::to_string(i)}, {"createAccount", true}}, "");
        const auto received = Clock::now();
        record.latencies.push_back(Milliseconds(received - sent));
        if (!answer || answer->status != 200) {
            ++record.errors;
        }
        const auto second = static_cast<size_t>(std::chrono::duration<double>(received - start).count());
        if (second < record.answersBySecond.size()) {
            ++record.answersBySecond[second];
        }
    }
}

int LoadServer(const std::string& url, const std::string& mode, double seconds, int clients) {
    if (mode != "signin" && mode != "purchase" && mode != "fixed") {
        throw std::invalid_argument("the mode is signin, purchase or fixed");
    }
    std::vector<ClientRecord> records(clients);
    std::vector<std::thread> threads;
    std::atomic<int> ready = 0;
    // Every client logs in first, then all start at once.
    constexpr double kSetUpSeconds = 0.5;
    const auto start = Clock::now() + Seconds(kSetUpSeconds);
    const auto end = start + Seconds(seconds);
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] { Load(url, mode, start, end, ready, records[i]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (ready != clients) {
        throw std::runtime_error("a client could not start");
    }
    Print(mode, clients, records, std::chrono::duration<double>(end - start).count());
    int errors = 0;
    for (const ClientRecord& record : records) {
        errors += record.errors;
    }
    return errors == 0 ? 0 : 1;
}

int Run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 2 && mode == "hash") {
        return TimeHash();
    }
    if (argc == 5 && mode == "direct") {
        return SignInDirectly(argv[2], argv[3], std::stod(argv[4]));
    }
    if (argc >= 4 && argc <= 6 && mode == "sqlite") {
        return SignInSqliteAlone(argv[2], std::stod(argv[3]), argc >= 5 ? std::stoi(argv[4]) : 1,
                                 argc == 6 ? argv[5] : "");
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: bench-account_load URL signin|purchase|fixed SECONDS [CLIENTS]\n"
                     "       bench-account_load direct DATABASE CONTENT SECONDS\n"
                     "       bench-account_load sqlite FILE SECONDS [GROUP [FROM]]\n"
                     "       bench-account_load hash\n");
        return 2;
    }
    return LoadServer(argv[1], argv[2], std::stod(argv[3]), argc == 5 ? std::stoi(argv[4]) : 1);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        // A number on the command line that does not read, or a service that answers what it should not.
        std::fprintf(stderr, "bench-account_load: %s\n", error.what());
        return 2;
    }
}
