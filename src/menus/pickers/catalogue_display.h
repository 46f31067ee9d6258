#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "gadgets/gadget_type.h"

// What the cells, details and panels of creatures and gadgets share. A layout may leave out any of their parts.
namespace zentrox {

class Image;
class SceneObject;

/// Hides the image when there is no picture.
void ShowIcon(Ref<Image> image, const Sprite& icon);
void ShowMark(Ref<SceneObject> mark, bool shown);
/// A gadget's name. An empty hand has one too, since its button is still there to be pressed.
std::string GadgetLabel(eGadgetType type);

}  // namespace zentrox
