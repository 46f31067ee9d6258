#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

// The screen as a player would read it, for tests and play scripts. Texts are compared without their tags, and a line
// break counts as a blank.

namespace zentrox {

/// Every text that can be read on the screen, back first. One that a panel covers still counts.
std::vector<std::string> VisibleTexts();

/// Some visible text holds these words.
bool IsTextVisible(std::string_view words);

/// Where to press the front-most usable control that shows these words, where nothing covers it or is drawn over it. A
/// text that is just these words goes before one that only holds them.
std::optional<Vector2> FindTapPoint(std::string_view words);

/// A line for each shown text that does not fit its rectangle, runs off its view or lacks a glyph.
std::vector<std::string> FindTextFaults();

}  // namespace zentrox
