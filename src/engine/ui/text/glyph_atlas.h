#pragma once

#include <cstdint>

#include "engine/assets/asset.h"
#include "engine/core/math/geometry.h"

namespace zentrox {

class Texture;
class Typeface;

/// The distance fields of all glyphs drawn so far, packed into a few textures. One field serves every size.
class GlyphAtlas {
public:
    struct Entry {
        AssetRef<Texture> page;  ///< empty for a glyph without ink
        Rect uv;
        Rect bounds;  ///< ems from the glyph's origin
    };

    /// Adds the glyph when it is first asked for.
    static const Entry& Find(const Typeface& face, uint32_t glyph);
};

}  // namespace zentrox
