/*
 * Places the glyphs of a broken text in a rectangle and adds them to a mesh as textured quads. The
 * constructor walks the lines once and sorts what has ink into letters and pictures. The Add
 * methods can then be called as layers over the same positions, and what is added first depends on
 * the caller. Letters take their shape from distance fields, so a stroke is widened by lowering
 * the brightness that counts as its edge.
 */
#include "engine/ui/text/text_mesh.h"

#include "engine/ui/sprite.h"
#include "engine/ui/text/distance_field.h"
#include "engine/ui/text/glyph_atlas.h"
#include "engine/ui/ui_geometry.h"

namespace zentrox {
namespace {

constexpr float kSlant = 0.2f;          ///< of upright faces, to match the italic one
constexpr float kMiddleHeight = 0.36f;  ///< ems from the baseline to the middle of a capital
// At 0.15 ems LevelAt gives about 0.06, just above the black at the field's rim.
constexpr float kWidestGrowth = 0.15f;  ///< ems; beyond this a glyph's distance field runs out

Color FromRgba(uint32_t rgba) {
    const auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xFF) / 255; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

TextMesh::TextMesh(const ShapedText& text, const TextBlock& block, Rect bounds, float align, bool slanted)
    : _slanted(slanted) {
    for (const TextBlock::Line& line : block.lines) {
        Vector2 pen{bounds.x + (bounds.width - line.width) * align, bounds.max().y - line.baseline};
        for (size_t index = line.begin; index < line.end; ++index) {
            const ShapedText::Glyph& glyph = text.glyphs[index];
            const StyledCharacter& character = text.characters[glyph.character];
            // Shaping has already scaled the offset and the advance by the character's style, so
            // they take the plain font size. The outline has not been scaled, so the size stored
            // beside them includes the style.
            const Placed placed{glyph, character, pen + Vector2{glyph.offset.x, glyph.offset.y} * block.fontSize,
                                block.fontSize * character.style.scale};
            if (glyph.kind == ShapedText::Kind::Letter) {
                _letters.push_back(placed);
            } else if (glyph.kind == ShapedText::Kind::Picture) {
                _pictures.push_back(placed);
            }
            pen.x += glyph.advance * block.fontSize;
        }
    }
}

void TextMesh::AddSilhouette(UiMesh& mesh, Color color, float width, Vector2 shift) const {
    // Colours from tags are ignored here, so the shape has one colour throughout.
    for (const Placed& letter : _letters) {
        AddLetter(mesh, letter, color, width, shift);
    }
}

void TextMesh::AddLetters(UiMesh& mesh, Color color, float weight) const {
    for (const Placed& letter : _letters) {
        const auto& rgba = letter.character.style.rgba;
        // Dense ideographs would clog at a weight that suits an alphabet.
        const bool isDense = letter.character.code >= 0x2E80;
        // A tag's colour replaces the text's own but still takes its alpha, so coloured words fade
        // along with the rest.
        AddLetter(mesh, letter, rgba ? FromRgba(*rgba) * Color::white.WithAlpha(color.a) : color,
                  isDense ? weight / 3 : weight, {});
    }
}

void TextMesh::AddPictures(UiMesh& mesh, const SpriteSet& sprites, Color color) const {
    for (const Placed& picture : _pictures) {
        // A picture that the set lacks is skipped, though its room in the line remains.
        if (const Sprite sprite = sprites.Find(picture.character.sprite)) {
            const Vector2 texels = sprite->size();
            // The longer side becomes 1.3 ems: a 64 by 32 sprite at size 40 is drawn 52 by 26.
            const Vector2 size = texels * (ShapedText::kPictureSize * picture.size / std::max(texels.x, texels.y));
            const Vector2 center = picture.origin + Vector2{ShapedText::kPictureSize / 2, kMiddleHeight} * picture.size;
            mesh.UseTexture(sprite);
            mesh.AddRect(RectAt(center - size / 2, size), color);
        }
    }
}

void TextMesh::AddLetter(UiMesh& mesh, const Placed& letter, Color color, float width, Vector2 shift) const {
    const GlyphAtlas::Entry& entry = GlyphAtlas::Find(*letter.glyph.face, letter.glyph.id);
    if (!entry.page) {
        return;
    }
    const float slant = _slanted && !letter.glyph.face->isItalic() ? kSlant : 0;
    // A width of 0 puts the edge at 0.5, on the outline itself; a larger width lowers it and
    // thickens the letter.
    const float edge = DistanceField::LevelAt(std::min(width, kWidestGrowth));
    const auto corner = [&](Vector2 share) {
        Vector2 ems = PointIn(entry.bounds, share);
        // Leaning about the middle of the capitals keeps a letter centred in its place: points
        // above move right, points below move left.
        ems.x += slant * (ems.y - kMiddleHeight);
        return UiMesh::Vertex{letter.origin + (ems + shift) * letter.size, color, PointIn(entry.uv, share), edge};
    };
    mesh.UseTexture(entry.page);
    mesh.AddQuad(corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0}));
}

}  // namespace zentrox
