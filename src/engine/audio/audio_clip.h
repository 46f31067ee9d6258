#pragma once

#include "engine/assets/asset.h"

namespace zentrox {

/// A sound or a piece of music. Only its length is read at first; the samples are left to whatever plays them.
class AudioClip : public Asset {
public:
    static constexpr std::string_view kSuffix = ".ogg";

    /// The sound in any Ogg file, such as a video's. Null when it has none.
    static AssetRef<AudioClip> FromFile(const std::filesystem::path& file);

    /// Seconds, exact to the sample.
    double length() const { return _length; }
    const std::filesystem::path& file() const { return _file; }

protected:
    void Read(const std::filesystem::path& file) override;

private:
    bool TryRead(const std::filesystem::path& file);

    std::filesystem::path _file;
    double _length = 0;
};

}  // namespace zentrox
