// The SQLite file a server holds for itself: another process is kept out, the server's own connections lock among
// themselves and see each other's commits, and a file that an older server left behind opens with all it held.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

/// Runs `work` in a process of its own and gives its exit status, or -1 when it did not end by itself.
int InAnotherProcess(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

/// SQLite's own file system, as any other program on the machine opens the file: 0 when it both reads and writes.
int PlainSqliteStatus(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int read = sqlite3_exec(db, "SELECT count(*) FROM schema_version", nullptr, nullptr, nullptr);
    const int write = sqlite3_exec(db, "CREATE TABLE intruder (x INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (read == SQLITE_BUSY && write == SQLITE_BUSY) {
        return 2;
    }
    return read == SQLITE_OK && write == SQLITE_OK ? 0 : 1;
}

TEST(HeldDatabaseTest, AnotherProcessIsKeptOutWhileAServerHoldsTheFileAndLetInOnceItIsDone) {
    testing::FreshDatabase database{"sqlite"};
    const std::string file = database.file().string();
    auto store = std::make_unique<AccountStore>(database.url, 2);
    const auto SignIn = [](AccountStore& into) {
        return into.DeviceAccount(Sha256Hex("held-device"), true, into.NewAccountId(RandomHex(8)), 100, {})->second;
    };
    ASSERT_TRUE(SignIn(*store));

    // A second server is refused, saying why; SQLite's own file system finds the database busy, to read or write.
    EXPECT_EQ(InAnotherProcess([&] {
                  try {
                      AccountStore second(database.url, 1);
                  } catch (const StorageHeldElsewhere& refused) {
                      return std::string(refused.what()).find("another process") != std::string::npos ? 0 : 3;
                  } catch (...) {
                      return 4;
                  }
                  return 5;
              }),
              0);
    EXPECT_EQ(InAnotherProcess([&] { return PlainSqliteStatus(file); }), 2);

    // The server's own further connections share its hold.
    EXPECT_EQ(AsInt(OpenSqlConnection(database.url)->Run("SELECT count(*) FROM accounts")[0][0]), 1);

    store.reset();
    EXPECT_EQ(InAnotherProcess([&] { return PlainSqliteStatus(file); }), 0);
    EXPECT_EQ(InAnotherProcess([&] {
                  AccountStore next(database.url, 1);
                  return SignIn(next) ? 6 : 0;
              }),
              0);
}

TEST(HeldDatabaseTest, ReadersOnOtherConnectionsSeeEveryCommitWholeWhileTheLogIsCopiedAndStartedAgain) {
    constexpr int kCommits = 3000;
    constexpr int kReaders = 3;
    testing::FreshDatabase database{"sqlite"};
    const auto writer = OpenSqlConnection(database.url);
    writer->RunScript(
        "CREATE TABLE entries (id BIGINT PRIMARY KEY); CREATE TABLE tally (n BIGINT NOT NULL);"
        "INSERT INTO tally VALUES (0)");

    std::atomic<bool> written = false;
    std::atomic<int> torn = 0;
    std::atomic<int> backwards = 0;
    std::vector<std::thread> threads;
    for (int reader = 0; reader < kReaders; ++reader) {
        threads.emplace_back([&] {
            const auto connection = OpenSqlConnection(database.url);
            int64_t last = 0;
            for (bool done = false; !done;) {
                done = written;
                try {
                    connection->Run("BEGIN");
                    const int64_t tally = AsInt(connection->Run("SELECT n FROM tally")[0][0]);
                    // Long enough for commits, copies and a log started again to pass under this reader.
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                    const int64_t count = AsInt(connection->Run("SELECT count(*) FROM entries")[0][0]);
                    const int64_t again = AsInt(connection->Run("SELECT n FROM tally")[0][0]);
                    connection->Run("COMMIT");
                    torn += tally != count || again != tally;
                    backwards += tally < last;
                    last = tally;
                } catch (const StorageError& failure) {
                    ADD_FAILURE() << failure.what();
                    return;
                }
            }
            EXPECT_EQ(last, kCommits);
        });
    }
    threads.emplace_back([&] {
        const auto checkpointer = OpenSqlConnection(database.url);
        checkpointer->RunScript("PRAGMA synchronous = OFF");  // copies as often as it can: no power is cut here
        for (int turn = 0; !written; ++turn) {
            checkpointer->Run(turn % 2 == 0 ? "PRAGMA wal_checkpoint(PASSIVE)" : "PRAGMA wal_checkpoint(RESTART)");
        }
    });
    for (int64_t i = 1; i <= kCommits; ++i) {
        writer->Run("BEGIN IMMEDIATE");
        writer->Run("INSERT INTO entries (id) VALUES ($1)", {i});
        writer->Run("UPDATE tally SET n = $1", {i});
        writer->Run("COMMIT");
        if (i % 20 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // time to copy it all and start again
        }
    }
    written = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(AsText(writer->Run("PRAGMA integrity_check")[0][0]), "ok");
}

TEST(HeldDatabaseTest, AFileThatAKilledOlderServerLeftWithItsLogAndIndexOpensWithEveryCommit) {
    constexpr int kCommits = 200;
    testing::FreshDatabase database{"sqlite"};
    const std::string file = database.file().string();
    // SQLite's own file system, its index in a file beside the log, and a process gone without closing anything.
    ASSERT_EQ(InAnotherProcess([&] {
                  sqlite3* db = nullptr;
                  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
                  sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                               "CREATE TABLE entries (id BIGINT PRIMARY KEY)",
                               nullptr, nullptr, nullptr);
                  for (int i = 0; i < kCommits; ++i) {
                      const std::string insert = "INSERT INTO entries VALUES (" + std::to_string(i) + ")";
                      if (sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                          return 1;
                      }
                  }
                  return 0;
              }),
              0);
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
    ASSERT_TRUE(std::filesystem::exists(file + "-shm"));

    {
        const auto connection = OpenSqlConnection(database.url);
        EXPECT_EQ(AsInt(connection->Run("SELECT count(*) FROM entries")[0][0]), kCommits);
        connection->Run("INSERT INTO entries VALUES (-1)");
        EXPECT_EQ(AsText(connection->Run("PRAGMA integrity_check")[0][0]), "ok");
    }
    // And what this server wrote is there for SQLite's own file system after it.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), kCommits + 1);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
}  // namespace zentrox::services
