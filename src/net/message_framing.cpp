/*
 * Writes and reads the header around a payload: StartMessage, then the payload, then FinishMessage
 * if the length is wanted.
 */
#include "net/message_framing.h"

#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox::MirrorExtension {

namespace {

constexpr std::size_t kHeaderSize = 4;

}  // namespace

void StartMessage(MessageWriter& writer, MessageId msgType) {
    writer.Rewind();
    writer.WriteUInt16(0);
    writer.WriteInt16(msgType.value);
}

void FinishMessage(MessageWriter& writer) {
    // The position counts the header too: at 14, the length is 10.
    writer.OverwriteUInt16(0, static_cast<std::uint16_t>(writer.position() - kHeaderSize));
}

std::int16_t ReadMessage(MessageReader& reader) {
    // The length is skipped unchecked, so frames that leave it at 0 read the same.
    reader.ReadUInt16();
    return reader.ReadInt16();
}

}  // namespace zentrox::MirrorExtension
