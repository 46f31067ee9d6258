#pragma once

#include <cstdint>
#include <string>

#include "net/message_types.h"

namespace zentrox {

class MessageReader;
class MessageWriter;

/// A player's ranked record as peers may exchange it.
class AccountProfile {
public:
    static constexpr std::uint8_t VERSION = 0;

    void Write(MessageWriter& writer) const;
    /// Reads the counts and the name. Throws a `MessageError` on what is cut short.
    void Read(MessageReader& reader);
    Bytes GetSerialized() const;
    void Desirialize(ByteView bytes);

    std::uint16_t rankWincount = 0;
    std::uint16_t rankBattlecount = 0;
    std::string name;
    std::uint8_t creature = 0;
    std::uint8_t gadgetL = 0;
    std::uint8_t gadgetR = 0;
    std::uint8_t color = 0;  ///< not written
};

}  // namespace zentrox
