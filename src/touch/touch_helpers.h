#pragma once

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class CreatureBody;

/// The creature that the touch controls steer. Empty outside a battle, and until it has arrived.
Ref<CreatureBody> TouchPlayer();

/// Lets the player feel and see that a button was hit at this pixel.
void AcknowledgeTouch(Vector2 position);

}  // namespace zentrox
