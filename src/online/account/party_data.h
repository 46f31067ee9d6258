#pragma once

#include <cstdint>
#include <vector>

#include "net/session_types.h"

namespace zentrox {

class MessageReader;
class MessageWriter;
class PlayerInfo;

/// The creatures of one side as a leaderboard row may carry them.
class PartyData {
public:
    struct Unit {
        int creatureType() const { return creature; }
        /// Hand 0 is the left one.
        std::uint8_t GetGadget(int hand) const { return hand == 0 ? gadgetL : gadgetR; }
        void Set(std::uint8_t creatureType, std::uint8_t left, std::uint8_t right, std::uint8_t colour);
        void SetInfo(const PlayerInfo& info);

        std::uint8_t creature = 0;
        std::uint8_t gadgetR = 0;
        std::uint8_t gadgetL = 0;
        std::uint8_t color = 0;
    };

    /// The side 0 players of a game mode.
    void Load(eGameMode mode);
    void Write(MessageWriter& writer) const;
    /// Throws a `MessageError` on what is cut short.
    void Read(MessageReader& reader);

    std::uint8_t VERSION = 1;
    std::vector<Unit> _units;
};

}  // namespace zentrox
