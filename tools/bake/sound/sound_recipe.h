#pragma once

#include <string_view>

#include "bake/recipe.h"
#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// Mixes the layers of a sound effect and brings it to its loudness. The name seeds whatever is random in it.
Waveform RenderSound(const Recipe& recipe, std::string_view name);

}  // namespace zentrox::bake
