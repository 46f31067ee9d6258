// The write-ahead log's frames gathered into one write for each transaction.

#include <string>

#include <gtest/gtest.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

TEST(GatheredLogTest, EveryCommitIsInTheFileForOtherConnectionsOnceItEndsWhateverItsSize) {
    const testing::SqliteWriterAndReader file{"CREATE TABLE records (id BIGINT PRIMARY KEY, value TEXT NOT NULL)"};
    SqlConnection* const writer = file.writer.get();
    SqlConnection* const reader = file.reader.get();
    // A frame, several writes' worth of frames, and more than a transaction gathers before it writes all the same,
    // which also spills the writer's cache, so that it reads back frames of its own before it commits.
    const size_t sizes[] = {10, 300 * 1024, 6 * 1024 * 1024, 20};
    for (int64_t id = 0; id < static_cast<int64_t>(std::size(sizes)); ++id) {
        const std::string value(sizes[id], static_cast<char>('a' + id));
        writer->Run("BEGIN IMMEDIATE");
        writer->Run("INSERT INTO records (id, value) VALUES ($1, $2)", {id, value});
        writer->Run("UPDATE records SET value = value WHERE id < $1", {id});
        writer->Run("COMMIT");
        const auto rows = reader->Run("SELECT value FROM records WHERE id = $1", {id});
        ASSERT_EQ(rows.size(), 1U) << id;
        EXPECT_EQ(AsText(rows[0][0]), value) << id;
    }
    // What a transaction gathered and never committed stays out.
    writer->Run("BEGIN IMMEDIATE");
    writer->Run("INSERT INTO records (id, value) VALUES (99, 'never')");
    writer->Run("ROLLBACK");
    EXPECT_EQ(AsInt(reader->Run("SELECT count(*) FROM records")[0][0]), static_cast<int64_t>(std::size(sizes)));
    EXPECT_EQ(AsText(OpenSqlConnection(file.database.url)->Run("PRAGMA integrity_check")[0][0]), "ok");
}

}  // namespace
}  // namespace zentrox::services
