/*
 * Turns styled characters into a row of glyphs with advances, kinds and places where a line may
 * start. AddGlyphs cuts the text into runs that share a face and has each run shaped as a whole;
 * pictures and line ends become glyphs of their own. Shape then goes over the result once more to
 * apply letter spacing and each character's scale, and to mark the possible line starts.
 */
#include "engine/ui/text/shaped_text.h"

#include "engine/ui/text/typeface.h"

namespace zentrox {
namespace {

using Kind = ShapedText::Kind;

constexpr std::u32string_view kNeverFirst =
    U"!%),.:;?]}’”…‥、。〉》」』】〕〜ぁぃぅぇぉっゃゅょァィゥェォッャュョ・ー々！％），．：；？］｝～";
constexpr std::u32string_view kNeverLast = U"([{‘“〈《「『【〔（［｛";

bool IsSpace(char32_t code) { return code == U' ' || code == U'\t' || code == U'\r' || code == U'\u3000'; }

/// Chinese and Japanese wrap between any two characters. Korean, like Latin, wraps between words.
bool WrapsAnywhere(char32_t code) {
    // Hangul syllables, from 0xAC00 on, fall between these ranges, which is why Korean waits for a
    // space.
    return (code >= 0x2E80 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x9FFF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

bool MayWrapBetween(char32_t before, char32_t after) {
    // Refusing to wrap before a space leaves spaces at the end of a line, where the line breaker
    // lets them overhang.
    if (IsSpace(after) || kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) {
        return false;
    }
    // "well-known" may wrap after its hyphen, but "-5" stays whole.
    const bool afterHyphen = before == U'-' && (after < U'0' || after > U'9');
    return IsSpace(before) || afterHyphen || WrapsAnywhere(before) || WrapsAnywhere(after);
}

/// The face that draws a character; none for pictures and line ends.
const Typeface* FaceOf(const StyledCharacter& character, Font font) {
    if (!character.sprite.empty() || character.code == U'\n') {
        return nullptr;
    }
    const Font weighted = character.style.bold && font == Font::Body ? Font::Bold : font;
    // Only Body has a bold counterpart here; the other fonts ignore the tag.
    return &Fonts::FaceFor(weighted, character.code < U' ' ? U' ' : character.code);
}

void AddRun(ShapedText& text, const Typeface& face, std::uint32_t begin, std::uint32_t end) {
    std::u32string run;
    for (std::uint32_t i = begin; i < end; ++i) {
        // Control characters become spaces one for one, so positions in the run still match those
        // in the text.
        run += std::max(text.characters[i].code, U' ');
    }
    for (const Typeface::Glyph& glyph : face.Shape(run)) {
        const char32_t code = run[glyph.character];
        // Glyph 0 is what a font draws for a character it lacks.
        if (glyph.id == 0) {
            text.missing += code;
        }
        text.glyphs.push_back({
            .kind = IsSpace(code) ? Kind::Space : Kind::Letter,
            .face = &face,
            .id = glyph.id,
            .character = begin + glyph.character,
            .advance = glyph.advance,
            .offset = glyph.offset,
        });
    }
}

void AddGlyphs(ShapedText& text, Font font) {
    const auto count = static_cast<std::uint32_t>(text.characters.size());
    for (std::uint32_t begin = 0, end = 1; begin < count; begin = end++) {
        if (const Typeface* face = FaceOf(text.characters[begin], font)) {
            // A run goes on through changes of colour or size, since only the face matters to
            // shaping. If it stops at 4, the next one begins at 4 with end at 5.
            while (end < count && FaceOf(text.characters[end], font) == face) {
                ++end;
            }
            AddRun(text, *face, begin, end);
        } else if (text.characters[begin].sprite.empty()) {
            text.glyphs.push_back({.kind = Kind::LineEnd, .character = begin});
        } else {
            text.glyphs.push_back({.kind = Kind::Picture, .character = begin, .advance = ShapedText::kPictureSize});
        }
    }
}

}  // namespace

ShapedText ShapedText::Shape(std::vector<StyledCharacter> characters, Font font, float letterSpacing) {
    ShapedText text;
    text.characters = std::move(characters);
    AddGlyphs(text, font);

    std::uint32_t previous = 0;
    for (Glyph& glyph : text.glyphs) {
        const StyledCharacter& character = text.characters[glyph.character];
        // Marks without an advance get no spacing, so they stay on their letter. Otherwise 0.5 ems
        // with 0.1 of spacing at double scale gives 1.2.
        glyph.advance = glyph.advance > 0 ? (glyph.advance + letterSpacing) * character.style.scale : 0;
        glyph.offset *= character.style.scale;
        // Glyphs that share a character must not be parted. As previous starts at 0, this test
        // also keeps the first character from looking at the one before it.
        glyph.mayStartLine =
            glyph.character != previous && MayWrapBetween(text.characters[glyph.character - 1].code, character.code);
        previous = glyph.character;
    }
    return text;
}

}  // namespace zentrox
