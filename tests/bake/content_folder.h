/*
 * Gives a bake test a content folder to write sources into, with room beside it for outputs and
 * caches.
 */
#pragma once

#include <unistd.h>

#include "bake/files.h"

namespace zentrox::bake {

/// A scratch folder that is gone when the test ends.
class ContentFolder {
public:
    ContentFolder() { std::filesystem::create_directories(content()); }
    ~ContentFolder() { std::filesystem::remove_all(_root); }

    void Write(const std::string& file, const std::string& text) const { WriteBytes(content() / file, text); }

    std::filesystem::path root() const { return _root; }
    std::filesystem::path content() const { return _root / "content"; }

private:
    // The process id keeps test processes running side by side apart; two instances alive in one
    // process would share the folder.
    std::filesystem::path _root = std::filesystem::temp_directory_path() / ("zentrox-bake-" + std::to_string(getpid()));
};

}  // namespace zentrox::bake
