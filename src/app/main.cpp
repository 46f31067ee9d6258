#include <random>

#include <CLI/CLI.hpp>

#include "app/play_script.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "framework/startup/initializer.h"

namespace zentrox {
namespace {

struct CommandLine {
    LaunchOptions launch{.seed = std::random_device{}()};
    std::string scene = "boot";
    std::string script;
    std::string screenshot;
};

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

void DescribeOptions(CLI::App& app, CommandLine& line) {
    const auto setEdition = [&line](const std::string& name) {
        line.launch.edition = name == "phone" ? Edition::Phone : Edition::Desktop;
    };
    const auto setSize = [&line](const std::string& size) { ReadSize(size, line.launch); };

    app.add_option_function<std::string>("--edition", setEdition, "The phone edition is touch first")
        ->check(CLI::IsMember({"desktop", "phone"}));
    app.add_option("--data-dir", line.launch.dataFolder, "Where saves and the log live");
    app.add_option_function<std::string>("--size", setSize, "The window's size, as WIDTHxHEIGHT");
    app.add_option("--seed", line.launch.seed, "The same seed and input give the same run");
    app.add_flag("--headless", line.launch.headless, "No window or sound, and as fast as the machine can");
    app.add_option("--script", line.script, "A play script that drives the game");
    app.add_option("--record-sound", line.launch.soundFile, "Writes the sound to a WAV file instead of the speakers");
    app.add_option_function<std::string>("--first-scene", Initializer::OverrideFirstScene,
                                         "Starts the game up, then opens this scene in place of the title");
    app.add_option("--scene", line.scene, "Opens this scene in place of the boot scene");
    app.add_option("--screenshot", line.screenshot, "Runs the scene headless for a moment, and saves its picture")
        ->excludes("--script");
}

void Photograph(CommandLine line) {
    constexpr int kSettleFrames = 2 * Time::kFramesPerSecond;

    line.launch.headless = true;
    Engine engine(line.launch);
    Scenes::LoadNow(line.scene, LoadMode::Single);
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine.RunFrame();
    }
    if (!Graphics::Capture().Save(line.screenshot)) {
        throw std::runtime_error("cannot write " + line.screenshot);
    }
}

void Play(const CommandLine& line) {
    std::optional<PlayScript> script;
    if (!line.script.empty()) {
        script.emplace(line.script);
    }
    Engine engine(line.launch);
    Scenes::LoadNow(line.scene, LoadMode::Single);
    engine.Run([&script] {
        if (!script) {
            return;
        }
        script->Advance();
        // Without a window nobody could carry on from the script's end.
        if (script->isFinished() && Application::isHeadless()) {
            Application::Quit();
        }
    });
    if (script) {
        script->Advance();
    }
}

}  // namespace
}  // namespace zentrox

int main(int argc, char** argv) {
    using namespace zentrox;
    try {
        CLI::App app("Zentrox, a physics-driven fighting game");
        CommandLine line;
        DescribeOptions(app, line);
        CLI11_PARSE(app, argc, argv);
        if (line.screenshot.empty()) {
            Play(line);
        } else {
            Photograph(line);
        }
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
    }
    return Log::errorCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
