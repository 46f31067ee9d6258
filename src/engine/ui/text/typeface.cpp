/*
 * Opens one face of a font file in two libraries: FreeType answers character lookup, style and
 * outlines, while HarfBuzz shapes runs of text. Both get the same file and face index, so a glyph
 * id returned by Shape can be handed to Outline. Both also report font units, which a single
 * factor set in the constructor turns into ems. Outline loads its glyph into the FreeType face
 * that all calls share, so calls on one Typeface must not run at the same time.
 */
#include "engine/ui/text/typeface.h"

#include <hb.h>

#include <stdexcept>

#include <ft2build.h>
#include <glm/common.hpp>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace zentrox {
namespace {

constexpr int kEdgesPerCurve = 8;

// The deleter is a stateless type, and unique_ptr skips it for null, so a handle that was never
// set releases nothing.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

/// Collects the contours that FreeType walks, cutting curves into straight edges.
struct Pen {
    float emsPerUnit;
    glm::vec2 at{0};
    std::vector<Typeface::Edge> edges;

    glm::vec2 ToEms(const FT_Vector* point) const { return glm::vec2(point->x, point->y) * emsPerUnit; }

    // Drops edges of no length, so that each stored edge has a direction.
    void LineTo(glm::vec2 to) {
        if (to != at) {
            edges.push_back({at, to});
        }
        at = to;
    }

    // Samples a cubic Bézier curve at t = 1/8 to 7/8; at t = 1/2 the four points weigh 1/8, 3/8,
    // 3/8 and 1/8. The start is copied first because each LineTo moves `at`. The last edge goes to
    // `to` itself, so rounding leaves no gap before the next piece.
    void CurveTo(glm::vec2 first, glm::vec2 second, glm::vec2 to) {
        const glm::vec2 from = at;
        for (int i = 1; i < kEdgesPerCurve; ++i) {
            const float t = static_cast<float>(i) / kEdgesPerCurve;
            const float s = 1 - t;
            LineTo(s * s * s * from + 3 * s * s * t * first + 3 * s * t * t * second + t * t * t * to);
        }
        LineTo(to);
    }
};

// Starts a contour without adding an edge. As in the other callbacks, any result but 0 would stop
// FreeType's walk.
int OnMove(const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    pen.at = pen.ToEms(to);
    return 0;
}

int OnLine(const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    pen.LineTo(pen.ToEms(to));
    return 0;
}

int OnQuadratic(const FT_Vector* control, const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    const glm::vec2 middle = pen.ToEms(control);
    const glm::vec2 end = pen.ToEms(to);
    // The same curve as a cubic: each control point lies two thirds of the way from an end to the
    // quadratic's control. With x at 0, 3 and 6 for start, control and end, the cubic's controls
    // are at 2 and 4.
    pen.CurveTo(glm::mix(pen.at, middle, 2.0f / 3), glm::mix(end, middle, 2.0f / 3), end);
    return 0;
}

int OnCubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    pen.CurveTo(pen.ToEms(first), pen.ToEms(second), pen.ToEms(to));
    return 0;
}

}  // namespace

struct Typeface::Handles {
    Owned<FT_LibraryRec_, FT_Done_FreeType> library;
    FT_Face face = nullptr;  ///< released with the library
    Owned<hb_font_t, hb_font_destroy> shaper;
    float emsPerUnit = 0;
};

Typeface::Typeface(const std::filesystem::path& file, int faceIndex) : _handles(std::make_unique<Handles>()) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    // Owned before anything can throw, so a failed load still closes the library.
    _handles->library.reset(library);
    if (!library || FT_New_Face(library, file.c_str(), faceIndex, &_handles->face) != 0) {
        throw std::runtime_error("Cannot read the font " + file.string() +
                                 ": install the packages fonts-noto-core and fonts-noto-cjk");
    }
    // With 1000 units to the em, an advance of 600 becomes 0.6.
    _handles->emsPerUnit = 1.0f / static_cast<float>(_handles->face->units_per_EM);

    // HarfBuzz counts references: the font keeps the face and the face keeps the blob, so both
    // locals may go at the end of the constructor.
    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), faceIndex));
    _handles->shaper.reset(hb_font_create(face.get()));
}

// Defined here because destroying the unique_ptr needs the complete Handles.
Typeface::~Typeface() = default;

bool Typeface::Has(char32_t character) const { return FT_Get_Char_Index(_handles->face, character) != 0; }

bool Typeface::isItalic() const { return (_handles->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

std::vector<Typeface::Glyph> Typeface::Shape(std::u32string_view run) const {
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (unsigned i = 0; i < run.size(); ++i) {
        // The index given as cluster comes back with the glyphs and becomes their `character`.
        hb_buffer_add(buffer.get(), run[i], i);
    }
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // The face decides regional forms; left unset, the language would come from the user's locale.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
    // Fills in only what is still unset, here the script, so it must come after the direction and
    // language.
    hb_buffer_guess_segment_properties(buffer.get());

    // Without ligatures, letters can be spaced out and a caret can stand between any two.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(_handles->shaper.get(), buffer.get(), &noLigatures, 1);

    // The count can differ from the run's length: one character may give several glyphs, and
    // several may merge into one.
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    std::vector<Glyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({
            .id = infos[i].codepoint,
            .character = infos[i].cluster,
            .advance = static_cast<float>(positions[i].x_advance) * _handles->emsPerUnit,
            .offset = glm::vec2(positions[i].x_offset, positions[i].y_offset) * _handles->emsPerUnit,
        });
    }
    return glyphs;
}

std::vector<Typeface::Edge> Typeface::Outline(std::uint32_t glyph) const {
    // Unscaled loading keeps the points in font units, as emsPerUnit expects. A glyph that fails
    // to load gives no edges, just like a blank one.
    if (FT_Load_Glyph(_handles->face, glyph, FT_LOAD_NO_SCALE) != 0) {
        return {};
    }
    Pen pen{.emsPerUnit = _handles->emsPerUnit, .edges = {}};
    const FT_Outline_Funcs steps{OnMove, OnLine, OnQuadratic, OnCubic, 0, 0};
    FT_Outline_Decompose(&_handles->face->glyph->outline, &steps, &pen);
    // A member is not moved out of a local implicitly, so without the move the edges would be
    // copied.
    return std::move(pen.edges);
}

}  // namespace zentrox
