#pragma once

#include <algorithm>

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class Component;
class CreatureBody;
class Gadget;
class UIPlayerHud;

/// The creature that the touch controls steer. Empty outside a battle, and until it has arrived.
/// One step less of a count of steps, stopping at 0.
inline void CountDown(int& steps) { steps = std::max(0, steps - 1); }

Ref<CreatureBody> TouchPlayer();

/// Lets the player feel and see that a button was hit at this pixel.
void AcknowledgeTouch(Vector2 position);

/// A HUD part's world position in pixels: the HUD's canvas covers only its own view of a split screen.
Vector3 HudPosOnScreen(const Component& hudPart, Vector3 position);

/// The loose gadget that the first camera sees under that pixel, if any.
Ref<Gadget> GadgetUnder(Vector2 position);

/// The enemy's creature that the first camera sees under that pixel, if any.
Ref<CreatureBody> EnemyUnder(Vector2 position);

/// The arm whose pick-up offer is touched at that pixel: its prompt, within `promptRadius` of its middle, or the gadget
/// that it offers. -1 when no arm's offer is.
int PickupOfferTouched(const UIPlayerHud* hud, Vector2 position, float promptRadius);

}  // namespace zentrox
