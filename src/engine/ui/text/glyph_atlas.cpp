/*
 * Draws each glyph's distance field once and remembers where it was put. Find looks the glyph up
 * by face and index; on a first request it builds the field and has the packer copy it into the
 * current page.
 */
#include "engine/ui/text/glyph_atlas.h"

#include <map>

#include "engine/render/texture.h"
#include "engine/ui/text/distance_field.h"

namespace zentrox {
namespace {

constexpr int kPageSize = 2048;  ///< texels

/// Fills pages row by row. A field fades to black at its rim, so neighbours need no gap.
class Packer {
public:
    GlyphAtlas::Entry Add(const DistanceField& field) {
        // With the pen at 1980, a field 100 wide would end at 2080, past 2048, so it opens a new
        // row above the tallest field of the last.
        if (_x + field.width > kPageSize) {
            _x = 0;
            _y += std::exchange(_rowHeight, 0);
        }
        // Resetting the packer lets go of a full page, but entries made earlier hold their own
        // references to it.
        if (!_page || _y + field.height > kPageSize) {
            *this = {};
            _page = std::make_shared<Texture>(kPageSize, kPageSize, Texture::Channels::Grey);
        }
        _page->Update(_x, _y, field.width, field.height, field.texels);

        const Rect uv = Divided(_x, _y, field, kPageSize);
        _x += field.width;
        _rowHeight = std::max(_rowHeight, field.height);
        return {_page, uv, Divided(field.left, field.bottom, field, DistanceField::kTexelsPerEm)};
    }

private:
    static Rect Divided(int x, int y, const DistanceField& field, int divisor) {
        const auto share = [divisor](int texels) { return static_cast<float>(texels) / static_cast<float>(divisor); };
        return {share(x), share(y), share(field.width), share(field.height)};
    }

    AssetRef<Texture> _page;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};

}  // namespace

const GlyphAtlas::Entry& GlyphAtlas::Find(const Typeface& face, uint32_t glyph) {
    [[clang::no_destroy]] static std::map<std::pair<const Typeface*, uint32_t>, Entry> entries;
    [[clang::no_destroy]] static Packer packer;

    const auto [entry, isNew] = entries.try_emplace({&face, glyph});
    // A glyph without ink keeps its blank entry, so its outline isn't asked for again.
    if (isNew) {
        if (const DistanceField field = DistanceField::FromOutline(face.Outline(glyph)); !field.texels.empty()) {
            entry->second = packer.Add(field);
        }
    }
    return entry->second;
}

}  // namespace zentrox
