#pragma once

#include <algorithm>
#include <span>

#include "engine/input/controllers/controller_player.h"

/// Which player holds which pad.
namespace zentrox::JoystickAssignUtil {

/// Null when every player has a pad. A player's number is its `id`.
inline ControllerPlayer* FindPlayerWithoutJoystick(std::span<ControllerPlayer> players) {
    const auto found = std::ranges::find(players, false, &ControllerPlayer::hasPad);
    return found == players.end() ? nullptr : &*found;
}

inline bool DoAllPlayersHaveJoysticks(std::span<ControllerPlayer> players) {
    return FindPlayerWithoutJoystick(players) == nullptr;
}

/// -1 when nobody holds the pad.
inline int GetAssinedPlayerIndex(int joystickIndex, std::span<ControllerPlayer> players) {
    const auto holder = std::ranges::find_if(players, [&](auto& player) { return player.HoldsPad(joystickIndex); });
    return holder == players.end() ? -1 : holder->id();
}

}  // namespace zentrox::JoystickAssignUtil
