#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// Where a player sees fighter `number` on the main view, in pixels from the bottom left: 1 is the player's own
/// creature, and 2 on its enemies in the battle's order. A fighter off the side of the view is placed on its edge.
/// Throws a `ScriptError` when there is no such fighter or it is behind the camera.
Vector2 FighterOnScreen(int number);

}  // namespace zentrox
