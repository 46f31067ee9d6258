#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zentrox::bake {

struct BakeOptions {
    std::filesystem::path contentFolder;
    std::filesystem::path outputFolder;      ///< the baker's own: it removes what it once put there and no longer makes
    std::filesystem::path codeFolder = {};   ///< the baker's sources, which tell when a kind must be baked again
    std::filesystem::path cacheFolder = {};  ///< empty for no cache
    int threadCount = 1;
    std::function<void(size_t done, size_t total, const std::string& asset)> onProgress = {};
};

struct BakeReport {
    int baked = 0;
    int fromCache = 0;
    int unchanged = 0;
    int removed = 0;
    std::vector<std::string> errors;
};

/// Brings the output folder up to date with the content. A faulty source does not stop the others.
BakeReport BakeContent(const BakeOptions& options);

}  // namespace zentrox::bake
