#pragma once

#include <string>

namespace zentrox::ButtonStrings {

/// Replaces each button placeholder in a text by the picture or name of its button.
// TODO(touch): the glyphs.
inline std::string GetButtonStringRemaped(std::string text) { return text; }

}  // namespace zentrox::ButtonStrings
