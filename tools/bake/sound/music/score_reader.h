#pragma once

#include "bake/recipe.h"
#include "bake/sound/music/score.h"

namespace zentrox::bake {

/// Reads `tracks`, and the named `sections` in the order that the lists `intro` and `loop` give.
Score ReadPiece(const Recipe& recipe);

/// Reads a score that is a single section, written beside its `tracks`.
Score ReadPhrase(const Recipe& recipe);

}  // namespace zentrox::bake
