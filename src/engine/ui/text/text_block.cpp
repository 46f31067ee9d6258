/*
 * Breaks shaped text into lines and searches for the font size at which they fit the frame. Fit
 * calls BreakLines once per size tried; that repeats FindLineBreak and AddLine until the glyphs
 * run out. Widths are compared in ems, so the glyphs need no new shaping when the size changes.
 */
#include "engine/ui/text/text_block.h"

#include <algorithm>

#include "engine/ui/text/shaped_text.h"

namespace zentrox {
namespace {

using Kind = ShapedText::Kind;

// The baseline puts capitals and ideographs in the middle of their line.
constexpr float kLineHeight = 1.24f;  ///< ems
constexpr float kBaseline = 0.98f;    ///< ems below the top of the line
constexpr float kLeading = 0.24f;     ///< ems of a line that are blank, and so may lie outside the frame
constexpr float kTolerance = 0.01f;   ///< canvas units
// Each step halves the range: sizes 18 to 36 are narrowed to within about 0.14.
constexpr int kFitSteps = 7;

struct LineBreak {
    std::size_t end;
    bool cutsWord;
};

LineBreak FindLineBreak(const ShapedText& text, std::size_t begin, float maxEms) {
    std::size_t lastChance = begin;
    float pen = 0;
    for (std::size_t i = begin; i < text.glyphs.size(); ++i) {
        const ShapedText::Glyph& glyph = text.glyphs[i];
        if (glyph.kind == Kind::LineEnd) {
            // The line end belongs to the line it closes, so one at the very end of the text adds
            // no empty line.
            return {i + 1, false};
        }
        // Noted before the width is tested, so the glyph that overflows may itself start the next
        // line.
        if (glyph.mayStartLine) {
            lastChance = i;
        }
        pen += glyph.advance;
        // Spaces may overhang. A line takes at least one glyph however narrow the frame, or
        // BreakLines would never get to the end.
        if (pen > maxEms && glyph.kind != Kind::Space && i > begin) {
            return lastChance > begin ? LineBreak{lastChance, false} : LineBreak{i, true};
        }
    }
    return {text.glyphs.size(), false};
}

void AddLine(TextBlock& block, const ShapedText& text, std::size_t begin, std::size_t end, float lineSpacing) {
    float pen = 0;
    float ems = 0;
    float scale = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const ShapedText::Glyph& glyph = text.glyphs[i];
        pen += glyph.advance;
        // Line ends count too, so an empty line still has height.
        scale = std::max(scale, text.characters[glyph.character].style.scale);
        if (glyph.kind == Kind::Letter || glyph.kind == Kind::Picture) {
            ems = pen;
        }
    }

    const float size = block.fontSize * scale;
    // Extra spacing goes above each line but the first: at size 100 and spacing 1.5 it adds 62 to
    // the usual 124.
    const float top = block.lines.empty() ? 0 : block.height + (lineSpacing - 1) * kLineHeight * size;
    block.lines.push_back({begin, end, ems * block.fontSize, top + kBaseline * size});
    block.width = std::max(block.width, ems * block.fontSize);
    block.height = top + kLineHeight * size;
}

TextBlock BreakLines(const ShapedText& text, const TextFrame& frame, float fontSize) {
    TextBlock block;
    block.fontSize = fontSize;
    const float maxEms = frame.wrap ? (frame.width + kTolerance) / fontSize : TextFrame::kUnbounded;
    for (std::size_t begin = 0; begin < text.glyphs.size();) {
        const LineBreak lineBreak = FindLineBreak(text, begin, maxEms);
        AddLine(block, text, begin, lineBreak.end, frame.lineSpacing);
        block.fits &= !lineBreak.cutsWord;
        begin = lineBreak.end;
    }
    if (!block.lines.empty()) {
        block.fits &= block.width <= frame.width + kTolerance;
        // One line at size 100 is 124 high but needs only 100 of the frame.
        block.fits &= block.height - kLeading * fontSize <= frame.height + kTolerance;
    }
    return block;
}

}  // namespace

TextBlock TextBlock::Fit(const ShapedText& text, const TextFrame& frame) {
    TextBlock best = BreakLines(text, frame, frame.largestSize);
    if (best.fits || frame.smallestSize >= frame.largestSize) {
        return best;
    }

    // From here best fits and tooLarge does not, and the loop closes the gap: between 20 and 40 it
    // tries 30, then 35 if that fits. When even the smallest size fails, the loop is skipped and
    // that block is returned with fits false.
    best = BreakLines(text, frame, frame.smallestSize);
    float tooLarge = frame.largestSize;
    for (int step = 0; best.fits && step < kFitSteps; ++step) {
        TextBlock trial = BreakLines(text, frame, (best.fontSize + tooLarge) / 2);
        if (trial.fits) {
            best = std::move(trial);
        } else {
            tooLarge = trial.fontSize;
        }
    }
    return best;
}

}  // namespace zentrox
