#pragma once

#include <cstdint>

#include "engine/core/enum.h"

namespace zentrox {

/// The session's own message ids. The game's (eMsgTypeVosk) share the same number space.
NAMED_ENUM(eMsgTypeVelquor, std::int16_t, DisconnectReq = 1, UpdateVars = 8, AssinId = 50, CoopProfile = 51,
           CoopStart = 52, CoopEnd = 53, Message = 55, PingRes = 98, Ping = 99, SteamMessage = 100, PiaMessage = 100,
           LocalPlayerCount = 101, BasicProfile = 102, AvatarId = 103, PlayerHistoryKey = 104, Platform = 105);

/// An owner has destroyed its networked object.
inline constexpr std::int16_t kMsgIdentityDestroyed = 1;

/// A client leaves, or is told to.
inline constexpr std::int16_t kMsgDisconnectNotice = 33;

}  // namespace zentrox
