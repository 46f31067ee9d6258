/*
 * Checks the byte layout of duel records and how closely two situations match. SampleDuel builds a
 * set that is written, read back and compared field by field, within what its version stores. The
 * damaged case alters the header of the same sample.
 */
#include "net/records/action_record.h"

#include "net/message_writer.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

constexpr std::size_t kHeaderSize = 128;

// Three records are held but the header's length says 2, so only two are written. The fractions
// used are exact in binary, so they can be compared with ==.
RecordSet SampleDuel(std::uint16_t version) {
    ActionRecord record{.enemyDamage = 7, .myDamage = 9, .enemyRelativePos = {1, 2, 3}, ._enemyRightLegCycle = 0.25f};
    record.basicRecord = {.armRight = {4, 5, 6}, .dashForce = {0, 0, 8}, ._bodyStamina = 0.5f};
    record.enemyRelativeRot = Quaternion::Euler(0, 90.5f, 0);
    record.myTorque = {1, 2, 3};
    return {.header = {.version = version, .length = 2, .enemyCreature = 3}, ._records = {{}, record, {}}};
}

TEST(ActionRecords, EachVersionKeepsWhatItHasRoomFor) {
    // Version 0 is written and read back as 2. Version 1 records are six bytes shorter and lose
    // myTorque, which reads as zero.
    for (const auto [version, readVersion, recordSize] : {std::array{0, 2, 132}, {1, 1, 126}, {2, 2, 132}}) {
        const RecordSet written = SampleDuel(static_cast<std::uint16_t>(version));
        const Bytes bytes = written.Write();
        EXPECT_EQ(bytes.size(), kHeaderSize + 2 * recordSize);

        RecordSet set;
        set.Read(bytes);
        const ActionRecord& record = set._records.at(1);
        EXPECT_EQ(set.header.version, readVersion);
        EXPECT_EQ(set.header.GetCreatureType(1), eCreatureType::Blue);
        EXPECT_EQ(record.basicRecord, written._records[1].basicRecord);
        // The sample's yaw was 90.5; storage drops the half degree.
        EXPECT_LT(Angle(record.enemyRelativeRot, Quaternion::Euler(0, 90, 0)), 0.1f);
        EXPECT_EQ(record._enemyRightLegCycle, 0.25f);
        EXPECT_EQ(record.myTorque.z, readVersion == 2 ? 3 : 0);
        EXPECT_EQ(std::pair(int{record.myDamage}, int{record.enemyDamage}), std::pair(9, 7));
    }
}

TEST(ActionRecords, ASetThatClaimsMoreThanItHoldsIsRefusedWhole) {
    RecordSet boastful = SampleDuel(2);
    boastful.header.length = std::numeric_limits<std::int32_t>::max();

    RecordSet set;
    EXPECT_THROW(set.Read(boastful.Write()), MessageError);
    // Nothing may be kept from a refused set, and matching against an empty one gives 0.
    EXPECT_THAT(set._records, testing::IsEmpty());
    EXPECT_EQ(set.Match({}), 0);
}

TEST(ActionRecords, MatchFallsWithDistanceAndWithFacing) {
    const ActionRecord record{.enemyRelativeRot = Quaternion::Euler(0, 30, 0), .enemyRelativePos = {0, 0, 5}};
    const auto match = [&](float yaw, float z) {
        return record.Match({.enemyRelativeRot = Quaternion::Euler(0, yaw, 0), .enemyRelativePos = {0, 0, z}});
    };
    EXPECT_NEAR(match(30, 5), 1, 1e-4f);
    EXPECT_NEAR(match(210, 5), 0, 1e-4f);
    // Both costs combine: 90 degrees and 2 units off.
    EXPECT_NEAR(match(120, 7), 0.1f, 1e-4f);
}

TEST(NetworkRecords, TravelInTheirOwnOrder) {
    // Each number is its place in the stream: the four scalars 7 to 10 are declared after the
    // vectors but travel before 11 to 22.
    const NetworkRecord record{{1, 2, 3}, {4, 5, 6}, {11, 12, 13}, {14, 15, 16}, {17, 18, 19}, {20, 21, 22}, 7, 8, 9,
                               10,        23};
    MessageWriter expected;
    for (int value = 1; value <= 23; ++value) {
        expected.WriteFloat(static_cast<float>(value));
    }

    MessageWriter writer;
    record.Write(writer);
    EXPECT_EQ(writer.bytes(), expected.bytes());
}

}  // namespace
}  // namespace zentrox
