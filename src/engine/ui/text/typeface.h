#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace zentrox {

/// One face of a font file. Every length is in ems, with y up from the baseline.
class Typeface {
public:
    struct Glyph {
        std::uint32_t id = 0;         ///< 0 when the face lacks the character
        std::uint32_t character = 0;  ///< index of the character it was made from
        float advance = 0;
        glm::vec2 offset{0};
    };

    /// A straight piece of a glyph's closed contours.
    struct Edge {
        glm::vec2 from;
        glm::vec2 to;
    };

    /// Throws when the file cannot be read as a font.
    Typeface(const std::filesystem::path& file, int faceIndex);
    ~Typeface();

    bool Has(char32_t character) const;
    bool isItalic() const;

    /// Picks and kerns the glyphs of a left-to-right run.
    std::vector<Glyph> Shape(std::u32string_view run) const;

    std::vector<Edge> Outline(std::uint32_t glyph) const;

private:
    struct Handles;
    std::unique_ptr<Handles> _handles;
};

}  // namespace zentrox
