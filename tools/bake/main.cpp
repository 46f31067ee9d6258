/*
 * Reads the folders and options from the command line, runs BakeContent with them, and prints the
 * progress, the errors and a summary.
 */
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "bake/driver/baker.h"
#include "bake/driver/cache.h"

// The try spans the whole function, so a fault while the options are set up also ends in a message
// and exit code 1.
int main(int argc, char** argv) try {
    using namespace zentrox::bake;

    BakeOptions options;
    options.threadCount = static_cast<int>(std::thread::hardware_concurrency());
    bool skipsCache = false;

    CLI::App app("Bakes the game's content into the files that the game loads.");
    app.add_option("content", options.contentFolder, "The folder of sources")->required();
    app.add_option("output", options.outputFolder, "The folder to bring up to date")->required();
    app.add_option("-j,--jobs", options.threadCount, "How many assets to bake at once")->check(CLI::PositiveNumber);
    app.add_flag("--no-cache", skipsCache, "Neither read nor fill the cache that checkouts share");
    CLI11_PARSE(app, argc, argv);

    // Has to follow the parse, which is what fills skipsCache.
    options.cacheFolder = skipsCache ? "" : Cache::DefaultFolder();
    options.onProgress = [](size_t done, size_t total, const std::string& asset) {
        fmt::print("[{}/{}] {}\n", done, total, asset);
        // Without the flush, progress would sit in the buffer when the output goes to a pipe.
        std::fflush(stdout);
    };

    // Found beside the content folder: game/content gives game/tools/bake. The paths in Kind::code
    // are relative to it.
    options.codeFolder = std::filesystem::weakly_canonical(options.contentFolder / "../tools/bake");
    const BakeReport report = BakeContent(options);
    for (const std::string& error : report.errors) {
        fmt::print(stderr, "error: {}\n", error);
    }
    fmt::print("{} baked, {} from the cache, {} unchanged, {} removed, {} failed\n", report.baked, report.fromCache,
               report.unchanged, report.removed, report.errors.size());
    return report.errors.empty() ? 0 : 1;
} catch (const std::exception& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
}
