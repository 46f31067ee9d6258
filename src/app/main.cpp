/*
 * Reads the command line and runs the game, either in play or for a single picture. `main` parses
 * into a `CommandLine`, loads a replay if one is named, and hands over to `Play` or `Photograph`,
 * each of which builds its own `Engine`, loads the scene and runs frames. Failures travel as
 * exceptions to `main`, which logs them. The exit code comes from the log's error count, so an
 * error that the game logs without throwing fails the run as well.
 */
#include <random>

#include <CLI/CLI.hpp>

#include "app/launch_flags.h"
#include "app/play_script.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "framework/startup/initializer.h"
#include "net/records/replay_data.h"
#include "net/records/replay_recording.h"
#include "online/account/service/account_service.h"
#include "online/transport/network_transport_photon.h"
#include "publisher/quenda_ad_adc.h"

namespace zentrox {
namespace {

struct CommandLine {
    // A fresh seed for each run, which stays unless --seed overwrites it.
    LaunchOptions launch{.seed = std::random_device{}()};
    std::string scene = "boot";
    std::string script;
    std::string screenshot;
    std::filesystem::path replay;
};

// Some options write into `line`, others straight into static settings of the classes that use
// them, and --first-scene calls `Initializer` during the parse itself. The parse must therefore
// come before the engine starts, and `line` must outlive it.
void DescribeOptions(CLI::App& app, CommandLine& line) {
    DescribeLaunchFlags(app, line.launch);
    app.add_flag("--headless", line.launch.headless, "No window or sound, and as fast as the machine can");
    app.add_option("--script", line.script, "A play script that drives the game");
    app.add_option_function<std::string>("--first-scene", Initializer::OverrideFirstScene,
                                         "Starts the game up, then opens this scene in place of the title");
    app.add_option(
        "--scene", line.scene,
        "Opens this scene in place of the boot scene: one that stands alone, such as theme_sample; the game's "
        "screens need the start-up, so --first-scene opens them");
    app.add_option("--server", AccountService::commandLineServer,
                   "The account service, as http://HOST:PORT; without one the game serves itself");
    app.add_option("--relay", NetworkTransportPhoton::commandLineRelay,
                   "The room relay, as HOST:PORT; without one, the relay that the account server tells of");
    app.add_option("--feed", plexcore::QuendaAdAdc::commandLineFeed,
                   "The partner feed, as http://HOST:PORT, in place of the settings'");
    app.add_option("--screenshot", line.screenshot, "Runs the scene headless for a moment, and saves its picture")
        ->excludes("--script");
    app.add_option("--record-replay", ReplayRecording::path,
                   "Records the creatures of each battle, and stores them in this file as the battle ends");
    // --replay sets the first scene itself, in `LoadReplay`, so it cannot go together with
    // --first-scene.
    app.add_option("--replay", line.replay, "Starts the game up, then plays the replay that this file holds")
        ->excludes("--first-scene", "--record-replay");
}

/// The replay scene plays whatever was loaded last.
void LoadReplay(const std::filesystem::path& file) {
    constexpr uintmax_t kLargestReplay = uintmax_t{64} << 20;
    const std::optional<std::string> bytes = ReadFile(file, kLargestReplay);
    if (!bytes) {
        throw std::runtime_error(Format("cannot read {0}, or it is larger than 64 MiB", file.string()));
    }
    // The view only points into `bytes`, which has to stay alive until `Load` returns.
    const ByteView view{reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()};
    if (!ReplayManager::Load(view)) {
        throw std::runtime_error(Format("{0} holds no replay", file.string()));
    }
    // Comes after the load, so that a file without a replay leaves the first scene as it was.
    Initializer::OverrideFirstScene("replay");
}

// Takes its own copy of the options, because it forces `headless` on whatever the command line
// said.
void Photograph(CommandLine line) {
    // Both limits count frames, not time on the clock: two seconds and one minute of the game's
    // own time, however fast the machine runs them.
    constexpr int kSettleFrames = 2 * Time::kFramesPerSecond;
    constexpr int kMostStartFrames = 60 * Time::kFramesPerSecond;

    line.launch.headless = true;
    Engine engine(line.launch);
    Scenes::LoadNow(line.scene, LoadMode::Single);
    // From the boot scene, the picture is of the first scene that the start-up opens.
    for (int frame = 0; line.scene == "boot" && !Initializer::isReady(); ++frame) {
        // Tested before the frame runs, so the start-up gets exactly `kMostStartFrames` frames
        // before the run is given up.
        if (frame == kMostStartFrames) {
            throw std::runtime_error("the game did not start up within a minute");
        }
        engine.RunFrame();
    }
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
        // The script is made before the engine, so a script with a mistake fails before the engine
        // is built. It also hears what the engine logs while starting, and an error logged there
        // stops the script at its first line.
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
    // The game may end while a line is still waiting, for example when its window is closed. This
    // last call gives that line one more try, and notices an error logged in the last frame. After
    // a "quit" line the queue is empty and nothing happens.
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
        // This macro returns from `main` by itself for a wrong command line and for --help, so
        // nothing below runs then.
        CLI11_PARSE(app, argc, argv);
        if (!line.replay.empty()) {
            LoadReplay(line.replay);
        }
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
