#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace zentrox {

struct ShapedText;

/// The room a text has and the sizes it may take, in canvas units.
struct TextFrame {
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    float width = kUnbounded;
    float height = kUnbounded;
    float largestSize = 0;
    float smallestSize = 0;
    float lineSpacing = 1;  ///< times the usual distance between lines
    bool wrap = true;

    bool operator==(const TextFrame&) const = default;
};

/// A shaped text broken into lines at one font size. Lengths are in canvas units.
struct TextBlock {
    struct Line {
        std::size_t begin = 0;  ///< glyph indices
        std::size_t end = 0;
        float width = 0;     ///< without trailing spaces
        float baseline = 0;  ///< below the top of the block
    };

    std::vector<Line> lines;
    float fontSize = 0;
    float width = 0;
    float height = 0;
    bool fits = true;  ///< inside the frame, with no word cut in two

    /// Takes the largest size the frame allows at which the text fits, or else the smallest.
    static TextBlock Fit(const ShapedText& text, const TextFrame& frame);
};

}  // namespace zentrox
