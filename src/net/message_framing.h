#pragma once

#include "net/message_types.h"

namespace zentrox {

class MessageReader;
class MessageWriter;

/// The four-byte header of every frame: the payload's length, which most senders leave at 0, then the message id.
namespace MirrorExtension {

/// Rewinds the writer and writes a header.
void StartMessage(MessageWriter& writer, MessageId msgType);

/// Fills in the header's length.
void FinishMessage(MessageWriter& writer);

/// Reads a header and returns its message id.
std::int16_t ReadMessage(MessageReader& reader);

}  // namespace MirrorExtension

}  // namespace zentrox
