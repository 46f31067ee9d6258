// The devices' index in memory: every position added under a key is found again, and only those of its prefix.

#include "services/storage/device_index.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "services/accounts/secrets.h"

namespace zentrox::services {
namespace {

/// The positions that `index` offers for `key`.
std::set<int64_t> Offered(const DeviceIndex& index, const std::string& key) {
    std::set<int64_t> positions;
    index.Find(key, [&](int64_t position) {
        positions.insert(position);
        return false;
    });
    return positions;
}

TEST(DeviceIndexTest, EveryPositionIsFoundUnderItsKeysPrefixThroughEveryGrowth) {
    DeviceIndex index;
    std::map<std::string, std::set<int64_t>> byPrefix;
    // Hashes, as the store keys devices, and keys that share their first 8 bytes with another, as a client that
    // ground them could make; past a table of 1,024 slots several times over.
    for (int64_t position = 1; position <= 5000; ++position) {
        std::string key = Sha256Hex(std::to_string(position)).substr(0, 32);
        if (position % 7 == 0) {
            key = "shared!!" + key.substr(8);
        }
        index.Add(key, position);
        byPrefix[key.substr(0, 8)].insert(position);
    }
    EXPECT_EQ(index.size(), 5000u);
    for (int64_t position : {int64_t{1}, int64_t{2}, int64_t{999}, int64_t{5000}}) {
        const std::string key = Sha256Hex(std::to_string(position)).substr(0, 32);
        EXPECT_EQ(Offered(index, key), byPrefix[key.substr(0, 8)]) << position;
    }
    EXPECT_EQ(Offered(index, "shared!!anything").size(), 5000u / 7);
    EXPECT_TRUE(Offered(index, "never added, never offered").empty());
    // The search stops at the first position that its caller takes.
    int asked = 0;
    EXPECT_TRUE(index.Find("shared!!", [&](int64_t) { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    // A key shorter than a prefix is its own.
    index.Add("ab", 6000);
    EXPECT_EQ(Offered(index, "ab"), std::set<int64_t>{6000});
    EXPECT_THROW(index.Add("zero", 0), std::invalid_argument);
}

// A table that fills is moved into one twice its size a few slots at each addition: a row is found throughout, in
// whichever table holds it, and offered once.
TEST(DeviceIndexTest, EveryRowIsFoundOnceWhileItsTableGrows) {
    DeviceIndex index;
    const auto key = [](int64_t position) { return Sha256Hex(std::to_string(position)).substr(0, 32); };
    for (int64_t position = 1; position <= 6000; ++position) {
        index.Add(key(position), position);
        for (const int64_t added : {int64_t{1}, position / 2 + 1, position}) {
            ASSERT_EQ(Offered(index, key(added)), std::set<int64_t>{added}) << added << " after " << position;
        }
        int offered = 0;
        index.Find(key(position / 3 + 1), [&](int64_t) { return ++offered, false; });
        ASSERT_EQ(offered, 1) << position;
    }
}

}  // namespace
}  // namespace zentrox::services
