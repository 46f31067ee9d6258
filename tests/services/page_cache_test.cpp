// The page cache that spares each commit a pass through all of its pages: a page past the database's end is still
// dropped whenever one may be there.

#include "services/storage/page_cache.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

TEST(PageCacheTest, PagesOfAnUndoneGrowthAndOfSplitTreesReadBackAsCommitted) {
    // The store's connections open through its file system, which puts the sparing cache in first.
    const testing::SqliteWriterAndReader file{
        "CREATE TABLE entries (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID"};
    SqlConnection* const writer = file.writer.get();
    // Keys in no order split pages all through the tree, which renumbers them; each undone transaction had grown
    // the file past what the next one writes there.
    for (int round = 0; round < 20; ++round) {
        for (const bool keep : {false, true}) {
            writer->Run("BEGIN IMMEDIATE");
            for (int i = 0; i < (keep ? 50 : 400); ++i) {
                const std::string key =
                    Sha256Hex(std::to_string(round) + (keep ? "kept" : "undone") + std::to_string(i));
                writer->Run("INSERT INTO entries (key, value) VALUES ($1, $2)",
                            {key, keep ? key : std::string(600, 'u')});
            }
            writer->Run(keep ? "COMMIT" : "ROLLBACK");
        }
    }
    EXPECT_TRUE(UseSparingPageCache());
    for (SqlConnection* const connection : {file.writer.get(), file.reader.get()}) {
        EXPECT_EQ(AsInt(connection->Run("SELECT count(*) FROM entries")[0][0]), 20 * 50);
        EXPECT_EQ(AsInt(connection->Run("SELECT count(*) FROM entries WHERE value <> key")[0][0]), 0);
        EXPECT_EQ(AsText(connection->Run("PRAGMA integrity_check")[0][0]), "ok");
    }
}

}  // namespace
}  // namespace zentrox::services
