#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// Where a player sees fighter `number` on the main view, in pixels from the bottom left: 1 is the player's own
/// creature, and 2 on the enemies still in the fight, in the battle's order. A fighter off the view lies on its edge,
/// and one behind the camera half way up the edge of its side. Throws a `ScriptError` when there is no such fighter.
Vector2 FighterOnScreen(int number);

/// Where the player sees the enemy still in the fight that stands nearest to the player's creature, as
/// `FighterOnScreen` sees one. Throws a `ScriptError` when no enemy is left.
Vector2 NearestEnemyOnScreen();

/// Where the player sees the free gadget, one that any claw may take, that lies nearest to the player's creature, as
/// `FighterOnScreen` sees a fighter. Throws a `ScriptError` when none lies free.
Vector2 NearestGadgetOnScreen();

}  // namespace zentrox
