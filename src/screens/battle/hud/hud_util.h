#pragma once

#include <string>

#include "engine/core/math/vector.h"
#include "input/buttons.h"

namespace zentrox {

class Camera;
class Canvas;
class IBattleCamera;
class Image;
class Transform;
class UiGroup;

/// What the widgets that float over the fight have in common.
namespace HudUtil {

/// Where a world point lies on a view's canvas, from its middle.
struct Spot {
    Vector3 position;
    float depth = 0;         ///< along the view; negative behind the camera
    bool isClamped = false;  ///< the point itself is out of sight
};

/// With `clamp`, a point that is out of sight gives a spot near the edge.
Spot Project(Vector3 point, const IBattleCamera& camera, const Canvas& canvas, bool clamp);
Spot Project(Vector3 point, const Camera& camera, const Canvas& canvas, bool clamp);

/// Puts a widget there, or as near as leaves its whole rectangle on the canvas. Its parent is centred on the canvas.
void PlaceInside(Transform& widget, Vector3 position, const Canvas& canvas);

/// One frame of a prompt's arrival: it shrinks to its size as it fades in.
void PopIn(UiGroup& group);
void FadeIn(UiGroup& group);

/// Shows the picture of one player's button, or nothing when it has none.
void ShowButton(Image& image, eBUTTONS button, int player);

/// The devices that the HUD words its hints for.
enum class Device { Pad, Keys, Touch };
/// What the player fights with now. Only the first player has the keyboard and the touch screen.
Device DeviceOf(int player);
/// A button of the player's device as a text shows it: a picture's tag, or "[A]" for a key that has no picture.
std::string ButtonGlyph(eBUTTONS button, int player);

}  // namespace HudUtil

}  // namespace zentrox
