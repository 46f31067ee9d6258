/*
 * Hands out recoloured textures and counts their users, so that equal requests share one copy.
 * GetShiftedTexture builds the copy on first use, and the matching last ReturnTexture drops the
 * entry.
 */
#include "creatures/appearance/texture_manager.h"

#include "engine/render/picture.h"
#include "engine/render/texture.h"

namespace zentrox {

REGISTER_COMPONENT(TextureManager);

AssetRef<Texture> TextureManager::GetShiftedTexture(const AssetRef<Texture>& texture, Vector3 shift) {
    // The shift is keyed by its text, so two shifts that print alike share a copy. A missing entry
    // is created here with a count of zero.
    Entry& entry = textureDic[{texture, Format("{0}", shift)}];
    if (entry.refCount++ == 0) {
        entry.shifted = CreateShiftedTexture(*texture, shift);
    }
    return entry.shifted;
}

void TextureManager::ReturnTexture(const AssetRef<Texture>& shifted) {
    const auto found =
        std::ranges::find_if(textureDic, [&](const auto& item) { return item.second.shifted == shifted; });
    // A texture that is not in the table is ignored.
    if (found != textureDic.end() && --found->second.refCount == 0) {
        textureDic.erase(found);
    }
}

AssetRef<Texture> TextureManager::CreateShiftedTexture(const Texture& texture, Vector3 shift) {
    constexpr float kFull = 255;
    // Shifted channels can leave the range 0 to 1, and clamping keeps 1.2 at 255 rather than
    // overflowing the byte.
    const auto toByte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * kFull)); };
    Picture picture = texture.ToPicture();
    for (Pixel& pixel : picture.pixels()) {
        const Color color = shift_col({pixel.r / kFull, pixel.g / kFull, pixel.b / kFull}, shift);
        pixel = {toByte(color.r), toByte(color.g), toByte(color.b), pixel.a};
    }
    return std::make_shared<Texture>(picture);
}

/// A turn about the grey axis of the YIQ colour space.
Color TextureManager::shift_col(Color color, Vector3 shift) {
    const Vector3 rgb{color.r, color.g, color.b};
    // With the shift {0, 1, 1}, u is 1 and w is 0, so red comes out as 0.299 + 0.701 = 1. A
    // saturation of 0 leaves only the grey.
    const float u = shift.z * shift.y * std::cos(shift.x * kDegToRad);
    const float w = shift.z * shift.y * std::sin(shift.x * kDegToRad);
    const float grey = shift.z * Dot(rgb, {0.299f, 0.587f, 0.114f});
    return {grey + u * Dot(rgb, {0.701f, -0.587f, -0.114f}) + w * Dot(rgb, {0.168f, 0.330f, -0.497f}),
            grey + u * Dot(rgb, {-0.299f, 0.413f, -0.114f}) + w * Dot(rgb, {-0.328f, 0.035f, 0.292f}),
            grey + u * Dot(rgb, {-0.300f, -0.588f, 0.886f}) + w * Dot(rgb, {1.250f, -1.050f, -0.203f}), color.a};
}

}  // namespace zentrox
