// The log's index shared with another program's connections, which use the system's own file system.

#include "services/storage/log_index.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using Clock = std::chrono::steady_clock;

/// Runs `work` in a child process over the database `file` with SQLite's own file system, and gives its exit code:
/// 0 when every statement succeeded. The child waits at most `busyMs` for a lock at each statement.
template <class Work>
pid_t StartOtherProgram(const std::string& file, int busyMs, Work work) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    sqlite3* db = nullptr;
    int failed = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK;
    if (!failed) {
        sqlite3_busy_timeout(db, busyMs);
        failed = !work(db);
    }
    sqlite3_close(db);
    _exit(failed ? 1 : 0);
}

int ExitOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

TEST(LogIndexTest, AnotherProgramWritesBetweenOurTransactionsAndEachSeesWhatTheOtherCommitted) {
    testing::FreshDatabase database("sqlite");
    OpenSqlConnection(database.url)->RunScript("CREATE TABLE ours (x INTEGER); CREATE TABLE theirs (x INTEGER)");
    constexpr int kTheirs = 300;
    const pid_t other = StartOtherProgram(database.file(), 10000, [](sqlite3* db) {
        for (int i = 0; i < kTheirs; ++i) {
            if (!Execute(db,
                         "BEGIN IMMEDIATE; INSERT INTO theirs VALUES (1); "
                         "SELECT count(*) FROM ours; COMMIT")) {
                return false;
            }
        }
        return true;
    });
    // We write a transaction a millisecond for as long as they write: theirs come between ours.
    const auto ours = OpenSqlConnection(database.url);
    int64_t seen = 0;
    int64_t written = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(30); seen < kTheirs && Clock::now() < end;) {
        ours->Run("BEGIN IMMEDIATE");
        ours->Run("INSERT INTO ours VALUES (1)");
        const int64_t theirs = AsInt(ours->Run("SELECT count(*) FROM theirs")[0][0]);
        ours->Run("COMMIT");
        ++written;
        ASSERT_GE(theirs, seen);
        seen = theirs;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, kTheirs);
    EXPECT_EQ(ExitOf(other), 0);
    EXPECT_EQ(AsInt(ours->Run("SELECT count(*) FROM ours")[0][0]), written);
    EXPECT_EQ(AsText(ours->Run("PRAGMA integrity_check")[0][0]), "ok");
}

TEST(LogIndexTest, LocksThatOurIdleConnectionsKeptAreGivenBackSoonAfter) {
    testing::FreshDatabase database("sqlite");
    const auto ours = OpenSqlConnection(database.url);
    ours->RunScript("CREATE TABLE rows (x INTEGER); INSERT INTO rows VALUES (1)");
    // The connection stays open and does nothing: what the process kept of the system's locks goes back within
    // their lease, so another program that does not wait at all writes.
    std::this_thread::sleep_for(std::chrono::microseconds(kLogIndexLeaseMicroseconds) * 10);
    const pid_t other = StartOtherProgram(database.file(), 0, [](sqlite3* db) {
        return Execute(db, "BEGIN IMMEDIATE; INSERT INTO rows VALUES (2); COMMIT");
    });
    EXPECT_EQ(ExitOf(other), 0);
    EXPECT_EQ(AsInt(ours->Run("SELECT count(*) FROM rows")[0][0]), 2);
}

}  // namespace
}  // namespace zentrox::services
