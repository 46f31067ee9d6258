#pragma once

#include <optional>

#include "net/message_types.h"

namespace zentrox {

class PlayerInfo;

/// The recording of one creature.
struct ReplayStream {
    void SetInfo(const PlayerInfo& slot);

    /// Sets the slot up to play this stream.
    void GetInfo(PlayerInfo& slot) const;

    bool operator==(const ReplayStream&) const = default;

    std::uint8_t creature = 0;
    std::uint8_t color = 0;  ///< stored but not used: a replayed creature shows its own colours
    std::uint8_t weaponL = 0;
    std::uint8_t weaponR = 0;
    std::uint8_t teamId = 0;
    std::uint8_t playerIndex = 0;
    std::int32_t flagCount = 0;
    Bytes flagStream;  ///< entries of a time in seconds and the action flags
    std::int32_t serializeCount = 0;
    Bytes serializeStream;  ///< entries of a time in seconds and a record player's payload
    std::uint8_t screenIndex = 0;
};

/// A recorded battle.
struct ReplayData {
    static constexpr std::uint8_t VERSION = 0;

    void Clear() { _replayStreams.clear(); }

    /// The stored form, which ReplayManager reads.
    Bytes Write() const;

    bool operator==(const ReplayData&) const = default;

    std::uint8_t versiton = VERSION;
    std::uint8_t stage = 0;  ///< the index in the stage catalogue
    std::vector<ReplayStream> _replayStreams;
};

/// Loads stored replays, and keeps the last one.
class ReplayManager {
public:
    /// Empty, with no replay kept, when the bytes are not a sound replay.
    static const std::optional<ReplayData>& Load(ByteView bytes);
    static const std::optional<ReplayData>& replaydata() { return _replaydata; }

private:
    static inline std::optional<ReplayData> _replaydata = ReplayData{};
};

}  // namespace zentrox
