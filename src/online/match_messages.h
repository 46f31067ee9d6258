#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The game's message ids. The session's own (eMsgTypeVelquor) share the same number space.
NAMED_ENUM(eMsgTypeVosk, std::int16_t, UpdateSelector = 57, UpdateCoop = 58, RoomInfo = 59, Winner = 60, TimeUp = 61,
           VersusStart = 62, Effect = 63, BattleReady = 64, TimeUpdate = 65, BattleTime = 66, BattleTimeRes = 67,
           TeamChange = 68, Variable = 69, BattleRadyStarted = 70, PiaMessage = 100, Surrender = 101);

}  // namespace zentrox
