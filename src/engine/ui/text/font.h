#pragma once

#include <string_view>

#include "engine/core/enum.h"

namespace zentrox {

class Typeface;

/// Every font covers Latin, Cyrillic, Japanese, Chinese and Korean. `Display` is the slanted one for headings.
NAMED_ENUM(Font, int, Body, Bold, Display);

/// The faces behind each font, each opened on first use and kept for the run.
class Fonts {
public:
    /// Chooses the regional forms of ideographs: "ja", "ko", "zh-Hans" or "zh-Hant". Any other tag counts as "ja".
    static void SetLanguage(std::string_view tag);
    /// Changes when the regional forms do.
    static int region();

    /// The first of the font's faces that has the character, or else its main face.
    static const Typeface& FaceFor(Font font, char32_t character);
};

}  // namespace zentrox
