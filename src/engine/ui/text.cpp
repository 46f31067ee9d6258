/*
 * Turns a string into letters on screen in stages: `shaped` parses and shapes the characters,
 * `block` fits them into the rectangle, and `BuildMesh` makes the triangles. The first two keep
 * their result together with the inputs it came from and redo the work when these differ, so a
 * setter need not clear them. `PreferredSize` shares the shaping but fits a block of its own,
 * because it asks about other bounds than the current rectangle.
 */
#include "engine/ui/text.h"

#include "engine/ui/sprite.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/ui/text/utf8.h"

namespace zentrox {
namespace {

/// For the Latin and Cyrillic letters that the game's languages use.
char32_t ToCapital(char32_t code) {
    const bool isLatin = (code >= U'a' && code <= U'z') || (code >= U'à' && code <= U'þ' && code != U'÷');
    if (isLatin || (code >= U'а' && code <= U'я')) {
        // In these ranges a small letter lies 32 places after its capital. The division sign sits
        // among the Latin ones and is left out, and ё has a different distance, so it is handled
        // below.
        return code - (U'a' - U'A');
    }
    return code == U'ё' ? U'Ё' : code;
}

/// All that shaping depends on.
struct Wording {
    std::string text;
    Font font = Font::Body;
    int region = 0;
    bool richText = false;
    bool capitals = false;
    float letterSpacing = 0;

    // Compares every member. Anything new that shaping reads must be added here, or `shaped` would
    // go on returning the old glyphs.
    bool operator==(const Wording&) const = default;
};

}  // namespace

struct Text::Cache {
    Wording wording;
    ShapedText shaped;
    // Empty when `block` has to be fitted again.
    std::optional<TextFrame> frame;
    TextBlock block;
    float measuredSize = 0;  ///< the font size when the rectangle last asked for a preferred size
};

REGISTER_COMPONENT(Text);

Text::Text() : _cache(std::make_unique<Cache>()) {}
// Defined where `Cache` is complete, which its `unique_ptr` needs in order to delete it.
Text::~Text() = default;

void Text::ListFields(FieldList& fields) {
    Graphic::ListFields(fields);
    fields.Add("text", _text);
    fields.Add("font", _font);
    fields.Add("size", _fontSize);
    fields.Add("bestFit", _bestFit);
    fields.Add("smallestShare", _smallestShare);
    fields.Add("align", _align);
    fields.Add("wrap", _wrap);
    fields.Add("richText", _richText);
    fields.Add("capitals", _capitals);
    fields.Add("lineSpacing", _lineSpacing);
    fields.Add("letterSpacing", _letterSpacing);
    fields.Add("weight", _weight);
    fields.Add("outline", _outline);
    fields.Add("outlineColor", _outlineColor);
    fields.Add("shadow", _shadow);
    fields.Add("shadowColor", _shadowColor);
    fields.Add("sprites", _sprites);
}

void Text::OnFieldsChanged() {
    InvalidateMesh();
    // Once the text has been measured, a change of colour alone redraws it without a new layout.
    // `measuredSize` is 0 until then, so any other font size gives notice.
    if (isCreated() && (_text != _cache->wording.text || _fontSize != _cache->measuredSize)) {
        uiRect().NotifyContentChanged();
    }
}

void Text::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        OnFieldsChanged();
    }
}

void Text::SetRichText(bool rich) { Change(_richText, rich); }

std::string Text::plainText() const { return _richText ? StripTags(_text) : _text; }

std::string Text::seenText() const { return _richText ? PicturesByName(_text) : _text; }

void Text::SetFont(Font font) {
    if (std::exchange(_font, font) != font) {
        // `OnFieldsChanged` compares the text and the size but not the font, so the size is reset
        // to force the notice.
        _cache->measuredSize = 0;
        OnFieldsChanged();
    }
}

void Text::SetFontSize(float size) {
    if (std::exchange(_fontSize, size) != size) {
        OnFieldsChanged();
    }
}

const ShapedText& Text::shaped() const {
    // The values must stand in the order of the members of `Wording`.
    Wording wording{_text, _font, Fonts::region(), _richText, _capitals, _letterSpacing};
    if (wording != _cache->wording) {
        std::vector<StyledCharacter> characters = _richText ? ParseRichText(_text) : ParsePlainText(_text);
        for (StyledCharacter& character : characters) {
            // Capitals are made after parsing, so that the tags are read as they were written.
            character.code = _capitals ? ToCapital(character.code) : character.code;
        }
        _cache->shaped = ShapedText::Shape(std::move(characters), _font, _letterSpacing);
        _cache->wording = std::move(wording);
        // The new glyphs may meet an unchanged frame, and `block` would then keep the lines of the
        // old ones.
        _cache->frame.reset();
    }
    return _cache->shaped;
}

const TextBlock& Text::block() const {
    // Has to come before the comparison below, because it may reset the cached frame.
    const ShapedText& text = shaped();
    // Without best fit both sizes are equal. With it, a size of 40 and a smallest share of 0.5
    // allow anything down to 20.
    const TextFrame frame{.width = uiRect().width(),
                          .height = uiRect().height(),
                          .largestSize = _fontSize,
                          .smallestSize = _bestFit ? _fontSize * _smallestShare : _fontSize,
                          .lineSpacing = _lineSpacing,
                          .wrap = _wrap};
    if (std::exchange(_cache->frame, frame) != frame) {
        _cache->block = TextBlock::Fit(text, frame);
    }
    return _cache->block;
}

float Text::PreferredSize(int axis) const {
    _cache->measuredSize = _fontSize;
    // The width is measured without a bound, the height at the rectangle's present width, which
    // must therefore be settled first. Best fit plays no part: the full font size is used.
    const TextBlock block = TextBlock::Fit(shaped(), {.width = axis == 0 ? TextFrame::kUnbounded : uiRect().width(),
                                                      .largestSize = _fontSize,
                                                      .smallestSize = _fontSize,
                                                      .lineSpacing = _lineSpacing,
                                                      .wrap = _wrap});
    return axis == 0 ? block.width : block.height;
}

Rect Text::textBounds() const {
    const Vector2 size{block().width, block().height};
    // In a rectangle 200 wide, text of 80 aligned at 0.5 begins 60 from the left, at 100 - 40.
    return RectAt(PointIn(uiRect().rect(), _align) - Scale(size, _align), size);
}

Vector2 Text::CaretPosition(size_t character) const {
    float ems = 0;
    for (const ShapedText::Glyph& glyph : shaped().glyphs) {
        // Advances are in ems: 0.5 and 0.6 before the caret at a font size of 20 put it 22 units
        // from the left. An index past the end gives the end of the text.
        ems += glyph.character < character ? glyph.advance : 0;
    }
    const Rect bounds = textBounds();
    return {bounds.x + ems * block().fontSize, bounds.center().y};
}

bool Text::isClipped() const { return !block().fits; }

std::vector<std::string> Text::MissingGlyphs() const {
    std::vector<std::string> missing;
    for (const char32_t code : shaped().missing) {
        missing.push_back(EncodeUtf8({&code, 1}));
    }
    for (const StyledCharacter& character : shaped().characters) {
        // A picture also counts as missing when no sprite set is assigned. A name used twice is
        // listed twice.
        if (!character.sprite.empty() && !(_sprites && _sprites->Find(character.sprite))) {
            missing.push_back(character.sprite);
        }
    }
    return missing;
}

void Text::BuildMesh(UiMesh& mesh, Rect) {
    _meshRegion = Fonts::region();
    const TextMesh letters(shaped(), block(), textBounds(), _align.x, _font == Font::Display);
    // The shadow, outline and pictures fade with the text but do not take on its colour.
    const Color opacity = Color::white.WithAlpha(color().a);
    if (_shadow != Vector2::zero) {
        // Widened by the outline, so that the shadow matches the outlined letters. The silhouettes
        // are added before the letters, which belong on top.
        letters.AddSilhouette(mesh, _shadowColor * opacity, _weight + _outline, _shadow);
    }
    if (_outline > 0) {
        letters.AddSilhouette(mesh, _outlineColor * opacity, _weight + _outline, {});
    }
    letters.AddLetters(mesh, color(), _weight);
    if (_sprites) {
        letters.AddPictures(mesh, *_sprites, opacity);
    }
}

}  // namespace zentrox
