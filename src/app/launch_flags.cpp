/*
 * Declares the shared launch options on a CLI11 app and turns their texts into fields of
 * `LaunchOptions`. Nothing is read here: the app keeps references to `launch` and fills it during
 * its parse, so `launch` must live until then. Sizes and seeds that do not fit throw a
 * `ValidationError`, which the parse reports like its own errors.
 */
#include "app/launch_flags.h"

#include <charconv>

#include <CLI/CLI.hpp>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

// A side that is no number becomes 0 and fails the range test with the sizes that are too small.
// The count of sides matters too: "800" has one piece, which is both front and back, and would
// otherwise pass as 800 by 800. `launch` changes only once everything has passed.
void ReadSize(const std::string& text, LaunchOptions& launch) {
    constexpr int64_t kSmallest = 64;
    constexpr int64_t kLargest = 8192;
    const std::vector<std::string_view> sides = Split(text, 'x');
    const int64_t width = ParseInt(sides.front()).value_or(0);
    const int64_t height = ParseInt(sides.back()).value_or(0);
    if (sides.size() != 2 || std::min(width, height) < kSmallest || std::max(width, height) > kLargest) {
        throw CLI::ValidationError("--size",
                                   Format("expected WIDTHxHEIGHT, each from {0} to {1}", kSmallest, kLargest));
    }
    launch.width = static_cast<int>(width);
    launch.height = static_cast<int>(height);
}

void ReadSeed(const std::string& text, LaunchOptions& launch) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), launch.seed);
    // `from_chars` stops at the first character it cannot use, so "12ab" reads as 12 without an
    // error, and only the comparison of `end` turns it down. A number too large for the seed sets
    // `error`.
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size()) {
        throw CLI::ValidationError("--seed", "expected a whole number from 0 to " + std::to_string(UINT64_MAX));
    }
}

}  // namespace

void DescribeLaunchFlags(CLI::App& app, LaunchOptions& launch) {
    const auto setEdition = [&launch](const std::string& name) {
        // The `IsMember` check on the option runs before this, so any name other than "phone" is
        // "desktop".
        launch.edition = name == "phone" ? Edition::Phone : Edition::Desktop;
    };
    const auto setSize = [&launch](const std::string& size) { ReadSize(size, launch); };
    const auto setSeed = [&launch](const std::string& seed) { ReadSeed(seed, launch); };
    const CLI::Validator isNotEmpty(
        [](const std::string& text) { return text.empty() ? std::string("expected a folder") : std::string(); }, "DIR");

    app.add_option_function<std::string>("--edition", setEdition, "The phone edition is touch first")
        ->check(CLI::IsMember({"desktop", "phone"}));
    app.add_option("--data-dir", launch.dataFolder, "Where saves and the log live")->check(isNotEmpty);
    app.add_option_function<std::string>("--size", setSize, "The window's size, as WIDTHxHEIGHT");
    app.add_option_function<std::string>("--seed", setSeed, "The same seed and input give the same run");
    app.add_option("--record-sound", launch.soundFile, "Writes the sound to a WAV file instead of the speakers");
}

}  // namespace zentrox
