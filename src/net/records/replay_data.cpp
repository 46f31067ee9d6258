/*
 * Converts a replay to and from bytes, and its streams to and from player slots. A stored replay
 * is a signature, a version byte, a stage byte and a stream count, followed by the streams. Load
 * parses all of this, and a malformed replay ends as a logged warning and an empty result instead
 * of an exception.
 */
#include "net/records/replay_data.h"

#include "engine/core/log.h"
#include "framework/match/player_info.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

/// The first bytes of a stored replay: "ZRPL".
constexpr std::uint32_t kSignature = 0x4C50525A;

constexpr int kMaxScreenCount = 4;
// Stands for "no screen" in a byte, where a slot uses a negative index.
constexpr std::uint8_t kNoScreen = 255;

// ReadStream takes the fields in this order, so a change here needs the same change there.
void WriteStream(MessageWriter& writer, const ReplayStream& stream) {
    for (const std::uint8_t value : {stream.creature, stream.color, stream.weaponL, stream.weaponR, stream.teamId,
                                     stream.playerIndex, stream.screenIndex}) {
        writer.WriteByte(value);
    }
    writer.WriteInt32(stream.flagCount);
    writer.WriteBytesAndSize(stream.flagStream);
    writer.WriteInt32(stream.serializeCount);
    writer.WriteBytesAndSize(stream.serializeStream);
}

/// Reads a byte that must be one of an enumeration's values before `end`.
template <class Enum>
std::uint8_t ReadBelow(MessageReader& reader, Enum end) {
    // The enumeration's end value is itself excluded, so the byte can later be cast back to the
    // enumeration.
    return static_cast<std::uint8_t>(reader.ReadIndex(static_cast<std::size_t>(end)));
}

// Copies the bytes out of the view, so that the replay owns its entries and does not depend on the
// loaded buffer.
Bytes ReadEntries(MessageReader& reader) {
    const ByteView bytes = reader.ReadBytesAndSize();
    return {bytes.begin(), bytes.end()};
}

ReplayStream ReadStream(MessageReader& reader) {
    ReplayStream stream;
    stream.creature = ReadBelow(reader, eCreatureType::Num);
    stream.color = reader.ReadByte();
    stream.weaponL = ReadBelow(reader, eGadgetType::Num);
    stream.weaponR = ReadBelow(reader, eGadgetType::Num);
    stream.teamId = ReadBelow(reader, eTEAM_ID::NUM);
    stream.playerIndex = reader.ReadByte();
    stream.screenIndex = reader.ReadByte();
    // Screens 0 to 3 and the marker 255 pass; 4 to 254 are refused.
    if (stream.screenIndex >= kMaxScreenCount && stream.screenIndex != kNoScreen) {
        throw MessageError(Format("there is no screen {0}", stream.screenIndex));
    }

    stream.flagCount = reader.ReadInt32();
    stream.flagStream = ReadEntries(reader);
    stream.serializeCount = reader.ReadInt32();
    stream.serializeStream = ReadEntries(reader);
    return stream;
}

// The signature is checked before anything else is read. The replay is built in a local, so an
// exception midway hands no partial result to the caller.
ReplayData ReadReplay(MessageReader reader) {
    if (reader.ReadUInt32() != kSignature) {
        throw MessageError("this is no replay");
    }

    ReplayData replay;
    replay.versiton = reader.ReadByte();
    replay.stage = reader.ReadByte();
    for (int count = reader.ReadByte(); count > 0; --count) {
        replay._replayStreams.push_back(ReadStream(reader));
    }
    return replay;
}

}  // namespace

// Fills in the slot's identity and equipment; `color` and the recorded streams are left alone.
void ReplayStream::SetInfo(const PlayerInfo& slot) {
    playerIndex = static_cast<std::uint8_t>(slot.playerIndex);
    creature = static_cast<std::uint8_t>(slot.creatureType);
    weaponL = static_cast<std::uint8_t>(slot.gadGet[0]);
    weaponR = static_cast<std::uint8_t>(slot.gadGet[1]);
    teamId = static_cast<std::uint8_t>(slot.teamId());
    // Any negative index is stored as 255, and GetInfo turns that into -1.
    screenIndex = slot.screenIndex < 0 ? kNoScreen : static_cast<std::uint8_t>(slot.screenIndex);
}

// Reverses SetInfo and also switches the slot's input to the replay. `color` is not passed on.
void ReplayStream::GetInfo(PlayerInfo& slot) const {
    slot.playerIndex = playerIndex;
    slot.creatureType = static_cast<eCreatureType>(creature);
    slot.gadGet = {static_cast<eGadgetType>(weaponL), static_cast<eGadgetType>(weaponR)};
    slot.SetTeamId(static_cast<eTEAM_ID>(teamId));
    slot.screenIndex = screenIndex == kNoScreen ? -1 : screenIndex;
    slot.inputType = eInputType::Replay;
}

Bytes ReplayData::Write() const {
    MessageWriter writer;
    writer.WriteUInt32(kSignature);
    writer.WriteByte(versiton);
    writer.WriteByte(stage);
    // The count takes a single byte, so the format has room for up to 255 streams.
    writer.WriteByte(static_cast<std::uint8_t>(_replayStreams.size()));
    for (const ReplayStream& stream : _replayStreams) {
        WriteStream(writer, stream);
    }
    return writer.bytes();
}

// The returned reference is to the manager's own member, so the next Load changes what it shows. A
// failed load also drops a replay loaded earlier.
const std::optional<ReplayData>& ReplayManager::Load(ByteView bytes) {
    try {
        _replaydata = ReadReplay(MessageReader(bytes));
    } catch (const MessageError& error) {
        Log::Warning("The replay cannot be loaded: {0}", error.what());
        _replaydata.reset();
    }
    return _replaydata;
}

}  // namespace zentrox
