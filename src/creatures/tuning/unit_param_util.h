#pragma once

namespace zentrox {

class PlayerInfo;
struct UnitParamForSave;

namespace UnitParamUtil {

/// Puts a saved unit into a player slot. Without a unit, the slot only loses its growth values.
PlayerInfo& ApplyPlayerInfo(PlayerInfo& info, const UnitParamForSave* save);

}  // namespace UnitParamUtil

}  // namespace zentrox
