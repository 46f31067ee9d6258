#pragma once

#include "engine/render/pipeline/view.h"

namespace zentrox {

class Device;

/// Draws what a view sees, in linear light: shadows, opaque things, the sky, then see-through things.
/// Where there is nothing, the picture is clear. Null when all of it would be.
std::shared_ptr<GlTarget> DrawScene(Device& device, const View& view, std::span<const Drawable> drawables);

}  // namespace zentrox
