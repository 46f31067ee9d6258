#pragma once

#include <span>

#include "engine/assets/asset.h"
#include "engine/render/picture.h"

namespace zentrox {

class GlTexture;

/// A picture for materials and the UI. Its coordinates run from (0, 0) at the bottom left to (1, 1).
///
/// A file is decoded only when it is first drawn, so a run without pictures pays nothing for it.
class Texture : public Asset {
public:
    static constexpr std::string_view kSuffix = ".png";

    enum class Channels { Grey = 1, Rgba = 4 };

    Texture();
    /// Starts out as zeros, to be filled by `Update`. The UI draws a grey one as a distance field.
    Texture(int width, int height, Channels channels = Channels::Rgba);
    explicit Texture(const Picture& picture);
    ~Texture() override;

    int width() const { return _width; }
    int height() const { return _height; }
    Vector2 size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    Channels channels() const { return _channels; }

    /// Replaces a rectangle of a texture that was made in memory. `texels` holds its rows, lowest first.
    void Update(int x, int y, int width, int height, std::span<const uint8_t> texels);

    virtual Picture ToPicture() const;

    /// For the renderer. There, colours are multiplied by their alpha.
    virtual GlTexture& gpu() const;

protected:
    void Read(const std::filesystem::path& file) override;
    void SetSize(int width, int height);

private:
    void UploadRows(std::span<const uint8_t> texels, int firstRow, int endRow) const;

    int _width = 0;
    int _height = 0;
    Channels _channels = Channels::Rgba;
    std::filesystem::path _file;
    std::vector<uint8_t> _texels;  ///< lowest row first; empty for a file
    mutable std::unique_ptr<GlTexture> _gpu;
    mutable int _firstStaleRow = 0;
    mutable int _endStaleRow = 0;
};

}  // namespace zentrox
