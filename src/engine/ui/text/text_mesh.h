#pragma once

#include "engine/ui/text/shaped_text.h"
#include "engine/ui/text/text_block.h"
#include "engine/ui/ui_mesh.h"

namespace zentrox {

class SpriteSet;

/// A block of text with every glyph in its place, to be added to a mesh layer by layer. Widths and shifts are in ems.
class TextMesh {
public:
    /// `align` runs from 0 for lines set left to 1 for lines set right. `text` must outlive this.
    TextMesh(const ShapedText& text, const TextBlock& block, Rect bounds, float align, bool slanted);

    /// The letters in one colour, grown by `width`: an outline or a shadow.
    void AddSilhouette(UiMesh& mesh, Color color, float width, Vector2 shift) const;
    void AddLetters(UiMesh& mesh, Color color, float weight) const;
    void AddPictures(UiMesh& mesh, const SpriteSet& sprites, Color color) const;

private:
    struct Placed {
        const ShapedText::Glyph& glyph;
        const StyledCharacter& character;
        Vector2 origin;
        float size;
    };

    void AddLetter(UiMesh& mesh, const Placed& letter, Color color, float width, Vector2 shift) const;

    std::vector<Placed> _letters;
    std::vector<Placed> _pictures;
    bool _slanted;
};

}  // namespace zentrox
