#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/text/font.h"

namespace zentrox {

class SpriteSet;
struct ShapedText;
struct TextBlock;

/// Words in a rectangle. It understands `<color=#rrggbb>`, `<size=80%>`, `<b>` and `<sprite name="x">`.
class Text : public Graphic, public SizedContent {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    /// Off, tags are shown as they stand: for what players have typed.
    void SetRichText(bool rich);
    /// The words without their tags.
    std::string plainText() const;
    /// The words without their tags, and each picture among them as its name in brackets.
    std::string seenText() const;

    Font font() const { return _font; }
    void SetFont(Font font);
    /// Canvas units to the em. With best fit, the largest size.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    /// Shrinks a text that is too long for its rectangle.
    bool bestFit() const { return _bestFit; }
    void SetBestFit(bool bestFit) { Change(_bestFit, bestFit); }

    /// Where the lines sit in the rectangle: (0, 0) is the lower left, (1, 1) the upper right.
    Vector2 align() const { return _align; }
    void SetAlign(Vector2 align) { Change<Anchor>(_align, align); }
    void SetOutlineColor(Color color) { Change(_outlineColor, color); }

    const AssetRef<SpriteSet>& sprites() const { return _sprites; }
    void SetSprites(AssetRef<SpriteSet> sprites) { Change(_sprites, std::move(sprites)); }

    float PreferredSize(int axis) const override;
    /// The box around the lines, in the rectangle's own space.
    Rect textBounds() const;
    /// The middle of the gap before a character of the first line, in the rectangle's own space.
    Vector2 CaretPosition(size_t character) const;

    /// The words spill out of the rectangle, or one is cut in two.
    bool isClipped() const;
    /// The characters that no font has, and the names of the pictures that the sprite set lacks.
    std::vector<std::string> MissingGlyphs() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnFieldsChanged() override;
    void BuildMesh(UiMesh& mesh, Rect rect) override;
    bool isOutdated() const override { return _meshRegion != Fonts::region(); }

private:
    struct Cache;

    /// These are worked out when they are first asked for, and again only when what they depend on has changed.
    const ShapedText& shaped() const;
    const TextBlock& block() const;

    std::string _text;
    Font _font = Font::Body;
    float _fontSize = 36;
    bool _bestFit = true;
    float _smallestShare = 0.5f;  ///< of the font size, for best fit
    Anchor _align;
    bool _wrap = true;
    bool _richText = true;
    bool _capitals = false;
    float _lineSpacing = 1;
    float _letterSpacing = 0;  ///< ems
    float _weight = 0;         ///< ems added around every stroke
    float _outline = 0;        ///< ems; with the weight, at most 0.15
    Color _outlineColor = Color::black;
    Vector2 _shadow;  ///< ems
    Color _shadowColor{0, 0, 0, 0.6f};
    AssetRef<SpriteSet> _sprites;

    std::unique_ptr<Cache> _cache;
    int _meshRegion = 0;
};

}  // namespace zentrox
