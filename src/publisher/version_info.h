#pragma once

#include "engine/assets/asset.h"
#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/scene/routine.h"

namespace zentrox {

/// The version that the game shows.
class VersionInfo {
public:
    /// Empty until it has been read.
    static const std::string& version() { return _stremingVersion; }

    static Routine LoadVersion() {
        _stremingVersion = Trim(ReadFile(Assets::folder() / "version.txt").value_or(""));
        co_return;
    }

private:
    static inline std::string _stremingVersion;
};

}  // namespace zentrox
