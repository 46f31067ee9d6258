#pragma once

#include <vector>

namespace zentrox {

struct UiLayer;

/// Turns all that the canvases show into triangles for the renderer, back first. They last until the next call.
std::vector<const UiLayer*> BuildUiLayers();

}  // namespace zentrox
