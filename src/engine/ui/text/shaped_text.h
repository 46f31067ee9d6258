#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/text/font.h"
#include "engine/ui/text/rich_text.h"

namespace zentrox {

/// A text turned into glyphs. Lengths are in ems, so one shaping serves every size and width.
struct ShapedText {
    enum class Kind : std::uint8_t { Letter, Picture, Space, LineEnd };

    struct Glyph {
        Kind kind = Kind::Letter;
        bool mayStartLine = false;
        const Typeface* face = nullptr;  ///< letters only
        std::uint32_t id = 0;
        std::uint32_t character = 0;  ///< index into `characters`
        float advance = 0;
        glm::vec2 offset{0};
    };

    static constexpr float kPictureSize = 1.3f;  ///< ems

    std::vector<StyledCharacter> characters;
    std::vector<Glyph> glyphs;
    std::u32string missing;  ///< the characters that no face can draw

    /// `letterSpacing` is added to every advance, in ems.
    static ShapedText Shape(std::vector<StyledCharacter> characters, Font font, float letterSpacing = 0);
};

}  // namespace zentrox
