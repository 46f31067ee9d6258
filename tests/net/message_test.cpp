/*
 * Checks the byte formats of single values, what the reader refuses, and how frames are grouped
 * into batches. The format tests compare a MessageWriter's bytes with hand-written ones and read
 * some of them back, so both ends are held to the same numbers. The SendBuffer tests give frames
 * to a NetworkSendBuffer and look at what reaches a ScriptedTransport, which Outline reduces to
 * target, channel and length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/message_framing.h"
#include "net/records/compact_vectors.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

TEST(Messages, ValuesHaveTheirExactBytesAndReadBack) {
    MessageWriter writer;
    // The header is the length and the id in two bytes each, and FinishMessage fills in the
    // length. The payload here is 2 + 4 + 4 + 5 + 2 + 3 = 20 bytes, low byte first. Strings and
    // byte arrays store their length plus one, so "abc" starts with 4, 0 and the empty string is
    // 1, 0.
    MirrorExtension::StartMessage(writer, 99);
    writer.WriteInt16(-2);
    writer.WriteUInt32(0x01020304);
    writer.WriteFloat(1);
    writer.WriteString("abc");
    writer.WriteString("");
    writer.WriteBytesAndSize(Bytes{7, 8});
    MirrorExtension::FinishMessage(writer);

    EXPECT_EQ(writer.bytes(),
              (Bytes{20, 0, 99, 0, 0xFE, 0xFF, 4, 3, 2, 1, 0, 0, 0x80, 0x3F, 4, 0, 'a', 'b', 'c', 1, 0, 3, 7, 8}));

    NetworkMessage message(writer.bytes(), 0);
    EXPECT_EQ(message.msgType(), 99);
    EXPECT_EQ(message.ReadInt16(), -2);
    EXPECT_EQ(message.ReadUInt32(), 0x01020304U);
    EXPECT_EQ(message.ReadFloat(), 1);
    EXPECT_EQ(message.ReadString(), "abc");
    EXPECT_EQ(message.ReadString(), "");
    EXPECT_EQ(message.ReadBytesAndSize().size(), 2U);
    EXPECT_TRUE(message.atEnd());
}

TEST(Messages, PackedIntegersChangeTheirFormAtEachLimit) {
    // Up to 240 a value is its own byte. Up to 2287 the first byte is 241 plus the high part of
    // value - 240: 301 - 240 = 61 gives 0xF1, 0x3D. Up to 67823, 249 is followed by value - 2288.
    // Beyond that the first byte tells how many bytes follow, from 250 for three to 255 for eight,
    // low byte first.
    const std::pair<std::uint64_t, Bytes> cases[] = {
        {240, {240}},
        {241, {241, 1}},
        {301, {0xF1, 0x3D}},
        {2287, {248, 255}},
        {2288, {249, 0, 0}},
        {67823, {249, 255, 255}},
        {67824, {250, 0xF0, 0x08, 0x01}},
        {1U << 24, {251, 0, 0, 0, 1}},
        {1ULL << 32, {252, 0, 0, 0, 0, 1}},
        {1ULL << 56, {255, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& [value, bytes] : cases) {
        MessageWriter writer;
        writer.WritePacked(value);
        EXPECT_EQ(writer.bytes(), bytes) << value;
        EXPECT_EQ(MessageReader(bytes).ReadPacked(), value);
    }
}

TEST(Messages, TheReaderRefusesWhatMakesNoSense) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(MessageReader&)> read;
    };
    // The prefix announces 0x8001 - 1 = 32768 characters and 39998 bytes follow it, so the text is
    // refused for its length and not for being cut short.
    Bytes overlongText(40000, 'a');
    overlongText[0] = 1;
    overlongText[1] = 0x80;

    const Case cases[] = {
        {"a short number", {1, 2, 3}, &MessageReader::ReadInt32},
        {"not a number", {0, 0, 0xC0, 0x7F}, &MessageReader::ReadFloat},
        {"infinity", {0, 0, 0x80, 0xFF}, &MessageReader::ReadFloat},
        {"a huge number", {0, 0, 0, 0x7F}, &MessageReader::ReadBoundedFloat},
        {"a zero rotation", Bytes(16), &MessageReader::ReadRotation},
        {"a short text", {5, 0, 'a'}, &MessageReader::ReadString},
        {"an overlong text", overlongText, &MessageReader::ReadString},
        {"a huge array", Bytes(12, 255), &MessageReader::ReadBytesAndSize},
        {"an index past the end", {2}, [](MessageReader& reader) { reader.ReadIndex(2); }},
        {"an unknown value", {3}, [](MessageReader& reader) { reader.ReadEnum<eSessionType>(); }},
    };
    for (const Case& bad : cases) {
        MessageReader reader(bad.bytes);
        EXPECT_THROW(bad.read(reader), MessageError) << bad.what;
    }
}

TEST(Messages, CompactVectorsRoundDownAndAnglesTowardsZero) {
    UnitVector ratios;
    ratios.SetUnitVector({1, 0.5f, -0.2f});
    Vector3Direction direction;
    direction.Set({1, 0, 0.5f});

    MessageWriter writer;
    VectorExtension::Write(writer, ratios);
    // The weight may pass 1 and the result is held to a byte: 200 to 250 at 1.5 would be 275 and
    // gives 255, where a weight held at 1 would give 250.
    VectorExtension::Write(writer, UnitVector::Lerp({0, 255, 200}, {255, 0, 250}, 1.5f));
    // Angles go as whole degrees in two bytes: 359.9 gives 359 = 0x167, and -0.5 gives 0, where
    // rounding down would give -1.
    VectorExtension::WriteAngles(writer, {359.9f, -0.5f, 90.7f});

    EXPECT_EQ(writer.bytes(), (Bytes{255, 127, 0, 255, 0, 255, 0x67, 1, 0, 0, 90, 0}));
    EXPECT_LT(Distance(direction.direction(), {1, 0, 0.498f}), 1e-3f);
}

/// The target, channel and length of each batch.
std::vector<std::tuple<int, eNetworkChannels, int>> Outline(const ScriptedTransport& transport) {
    std::vector<std::tuple<int, eNetworkChannels, int>> outline;
    for (const ScriptedTransport::Batch& batch : transport.sent) {
        outline.emplace_back(batch.target, batch.channel, batch.bytes.size());
    }
    return outline;
}

TEST(SendBuffer, SendsOneBatchPerChannelAndTargetWithThoseForAllFirst) {
    using enum eNetworkChannels;
    constexpr int kAll = ScriptedTransport::kEveryone;
    ScriptedTransport transport;
    NetworkSendBuffer buffer;

    // Each of these frames costs one byte more for its size. Both frames for target 2 end in one
    // Unreliable batch of 5 + 5, so PreferReliable to a single target travels as Unreliable, while
    // to everyone it keeps its channel.
    buffer.Send(2, Bytes(4), PreferReliable, transport);
    buffer.Send(2, Bytes(4), Unreliable, transport);
    buffer.Send(3, Bytes(5), Reliable, transport);
    buffer.Send(Bytes(7), PreferReliable, transport);
    buffer.Send(Bytes(4), Reliable, transport);
    buffer.Send(Bytes(6), Reliable, transport);
    buffer.Update(transport);
    // The first Update has emptied the buffer, so this one must add no batch.
    buffer.Update(transport);

    EXPECT_THAT(Outline(transport), ElementsAre(std::tuple(kAll, Reliable, 12), std::tuple(kAll, PreferReliable, 8),
                                                std::tuple(3, Reliable, 6), std::tuple(2, Unreliable, 10)));
}

TEST(SendBuffer, AFullBatchLeavesEarlyAndAHugeFrameTravelsAlone) {
    using enum eNetworkChannels;
    ScriptedTransport transport;
    NetworkSendBuffer buffer;

    // The batch limit is 1024 bytes. 2000 needs two bytes of size and travels alone as 2002. Then
    // 998 + 2 and 23 + 1 fill 1024 exactly, and the frame of 4 pushes that batch out.
    for (const std::size_t length : {2000, 998, 23, 4}) {
        buffer.Send(1, Bytes(length), Reliable, transport);
    }
    buffer.Send(Bytes(998), Reliable, transport);
    // 1000 + 25 would be 1025, so the batch of 1000 leaves first. Update is not called, so the
    // last frame for each target stays in the buffer.
    buffer.Send(Bytes(24), Reliable, transport);

    EXPECT_THAT(Outline(transport), ElementsAre(std::tuple(1, Reliable, 2002), std::tuple(1, Reliable, 1024),
                                                std::tuple(ScriptedTransport::kEveryone, Reliable, 1000)));
}

}  // namespace
}  // namespace zentrox
