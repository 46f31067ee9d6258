/*
 * Holds a picture either as texels in memory or as the path of a PNG file, and makes its GPU copy
 * on the first call of `gpu`. `Update` changes the texels in memory and widens a range of stale
 * rows, which the next `gpu` call uploads. For a file only the size and path are kept, and
 * `ToPicture` decodes it anew on each call. Alpha is multiplied in on the way to the GPU, so the
 * texels in memory stay straight.
 */
#include "engine/render/texture.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/gl/gl_texture.h"

namespace zentrox {
namespace {

std::vector<uint8_t> LowestRowFirst(Picture picture) {
    picture.FlipVertically();
    std::vector<uint8_t> texels(picture.pixels().size_bytes());
    std::memcpy(texels.data(), picture.pixels().data(), texels.size());
    return texels;
}

/// Filtering straight alpha would drag the colour of invisible texels into every edge.
void Premultiply(std::span<uint8_t> texels) {
    for (size_t index = 0; index < texels.size(); index += 4) {
        for (size_t channel = index; channel < index + 3; ++channel) {
            // Adding 127 rounds to the nearest value: 150 at alpha 100 gives 15127 / 255 = 59,
            // where plain division would give 58. The inner loop stops before the alpha, which
            // must stay as it is.
            texels[channel] = static_cast<uint8_t>((texels[channel] * texels[index + 3] + 127) / 255);
        }
    }
}

}  // namespace

Texture::Texture() = default;

Texture::Texture(int width, int height, Channels channels)
    : _width(width),
      _height(height),
      _channels(channels),
      _texels(static_cast<size_t>(width) * height * static_cast<size_t>(channels)) {}

Texture::Texture(const Picture& picture)
    : _width(picture.width()), _height(picture.height()), _texels(LowestRowFirst(picture)) {}

Texture::~Texture() = default;

void Texture::SetSize(int width, int height) {
    _width = width;
    _height = height;
}

void Texture::Read(const std::filesystem::path& file) {
    constexpr size_t kWidthAt = 16;
    constexpr size_t kHeightAt = 20;

    std::string header(kHeightAt + 4, '\0');
    if (!std::ifstream(file, std::ios::binary).read(header.data(), std::ssize(header)) ||
        header.substr(1, 3) != "PNG") {
        throw DataError("not a PNG file");
    }
    // The upper two bytes of each size are zero in any picture that a graphics processor would take.
    const auto sizeAt = [&header](size_t at) { return uint8_t(header[at + 2]) << 8 | uint8_t(header[at + 3]); };
    // PNG stores sizes with the high byte first, so the bytes 0, 0, 4, 0 give 4 << 8 | 0 = 1024.
    SetSize(sizeAt(kWidthAt), sizeAt(kHeightAt));
    _file = file;
}

void Texture::Update(int x, int y, int width, int height, std::span<const uint8_t> texels) {
    const auto texelSize = static_cast<size_t>(_channels);
    const size_t rowSize = width * texelSize;
    // A texture from a file has no texels in memory and is refused here, so stale rows occur only
    // in textures made in memory.
    if (_texels.empty() || std::min({x, y, width, height}) < 0 || x + width > _width || y + height > _height ||
        texels.size() != rowSize * height) {
        throw std::invalid_argument("the update does not fit the texture");
    }
    for (int row = 0; row < height; ++row) {
        // With 4 bytes a texel and a width of 256, the texel at x = 3, y = 2 starts at byte (2 *
        // 256 + 3) * 4 = 2060.
        const size_t start = (static_cast<size_t>(y + row) * _width + x) * texelSize;
        std::copy_n(texels.data() + row * rowSize, rowSize, _texels.data() + start);
    }
    // An empty range must not take part in the minimum, or its 0 would make every update start at
    // row 0. Two updates are joined into one range: rows 10 to 12 and 40 to 42 also bring along
    // the rows between them.
    _firstStaleRow = _firstStaleRow < _endStaleRow ? std::min(_firstStaleRow, y) : y;
    _endStaleRow = std::max(_endStaleRow, y + height);
}

Picture Texture::ToPicture() const {
    Picture picture(_width, _height);
    if (!_file.empty()) {
        std::optional<Picture> loaded = Picture::Load(_file);
        // The file may have changed since `Read`. The GPU copy and the row arithmetic in
        // `UploadRows` go by the noted size, so a smaller picture would be read past its end. A
        // blank one of the right size takes its place.
        if (!loaded || loaded->width() != _width || loaded->height() != _height) {
            Log::Error("The picture {0} cannot be read", id());
            return picture;
        }
        return std::move(*loaded);
    }

    const uint8_t* texel = _texels.data();
    for (Pixel& pixel : picture.pixels()) {
        pixel = _channels == Channels::Grey ? Pixel{*texel, *texel, *texel, 255}
                                            : Pixel{texel[0], texel[1], texel[2], texel[3]};
        texel += static_cast<int>(_channels);
    }
    picture.FlipVertically();
    return picture;
}

GlTexture& Texture::gpu() const {
    if (!_gpu) {
        const GlFormat format = _channels == Channels::Grey ? GlFormat::Grey8 : GlFormat::Rgba8;
        _gpu = std::make_unique<GlTexture>(_width, _height, format, !_file.empty());
        // This sends every row, including those updated before the GPU copy existed, and
        // `UploadRows` then clears the stale range.
        UploadRows(_file.empty() ? _texels : LowestRowFirst(ToPicture()), 0, _height);
    } else if (_firstStaleRow < _endStaleRow) {
        UploadRows(_texels, _firstStaleRow, _endStaleRow);
    }
    return *_gpu;
}

void Texture::UploadRows(std::span<const uint8_t> texels, int firstRow, int endRow) const {
    const size_t rowSize = _width * static_cast<size_t>(_channels);
    // Works on a copy, as multiplying `_texels` in place would darken the same rows again at each
    // later upload.
    std::vector<uint8_t> rows(texels.data() + firstRow * rowSize, texels.data() + endRow * rowSize);
    if (_channels == Channels::Rgba) {
        Premultiply(rows);
    }
    _gpu->UploadRows(firstRow, endRow - firstRow, rows.data());
    _firstStaleRow = 0;
    _endStaleRow = 0;
}

}  // namespace zentrox
