/*
 * Converts a player's ranked record to and from bytes, in a field order that Write and Read must
 * share.
 */
#include "online/account/account_profile.h"

#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

void AccountProfile::Write(MessageWriter& writer) const {
    writer.WriteByte(VERSION);
    writer.WriteUInt16(rankWincount);
    writer.WriteUInt16(rankBattlecount);
    writer.WriteString(name);
    // Read stops after the name, so these three bytes stay unread.
    writer.WriteByte(creature);
    writer.WriteByte(gadgetL);
    writer.WriteByte(gadgetR);
}

void AccountProfile::Read(MessageReader& reader) {
    reader.ReadByte();
    // Everything is read into locals first, so a MessageError part-way leaves the record as it
    // was.
    const std::uint16_t wins = reader.ReadUInt16();
    const std::uint16_t battles = reader.ReadUInt16();
    std::string text = reader.ReadString();
    rankWincount = wins;
    rankBattlecount = battles;
    name = std::move(text);
}

Bytes AccountProfile::GetSerialized() const {
    MessageWriter writer;
    Write(writer);
    return writer.bytes();
}

void AccountProfile::Desirialize(ByteView bytes) {
    MessageReader reader(bytes);
    Read(reader);
}

}  // namespace zentrox
