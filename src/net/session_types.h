#pragma once

#include "engine/core/enum.h"

namespace zentrox {

NAMED_ENUM(eGameMode, int, Versus, Campaign, DummyForPrivate, DummyForRankmatch, Watching, Num);

/// How the players of a session found each other.
NAMED_ENUM(eSessionType, int, FreeMatch, FriendMatch, RankMatch);

NAMED_ENUM(eNetworkInfra, int, Invarid = -1, Photon = 0);
NAMED_ENUM(eNetworkType, int, Local, Inet);

/// Who finds a hosted room: every searcher, or only those who follow its owner.
NAMED_ENUM(eVisibilty, int, Public, Friend);

NAMED_ENUM(eDisconnectReason, int, General, CantConnect, ErrorHandled, JoinFailed, SteamNoConnection, OpponentLeftRoom,
           SelfLeftRoom);

}  // namespace zentrox
