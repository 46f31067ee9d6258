#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/launch_flags.h"
#include "arena/arena.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

struct CommandLine {
    LaunchOptions launch{.seed = 1, .headless = true};
    FightPlan plan;
    int rounds = 1;
    bool list = false;
    bool verbose = false;
};

void DescribeOptions(CLI::App& app, CommandLine& line) {
    const auto setFighters = [&line](const std::vector<std::string>& fighters) {
        std::ranges::transform(fighters, std::back_inserter(line.plan.fighters), &FighterChoice::Parse);
    };
    const auto setShots = [&line](const std::vector<std::string>& shots) {
        for (const std::string& shot : shots) {
            const size_t equals = shot.find('=');
            const std::optional<float> seconds = ParseFloat(shot.substr(0, equals));
            if (!seconds || equals == std::string::npos) {
                throw CLI::ValidationError("--shot", "expected SECONDS=FILE");
            }
            line.plan.shots.emplace(*seconds, shot.substr(equals + 1));
        }
    };

    app.add_flag("--list", line.list, "Prints the names of the stages, creatures and gadgets");
    app.add_option("--stage", line.plan.stage, "The stage's scene");
    app.add_option_function<std::vector<std::string>>(
        "--fighter", setFighters, "TYPE[:LEFT[:RIGHT]][@LEVEL]; fighters alternate between the teams");
    app.add_option("--seconds", line.plan.seconds, "Ends an undecided round after this long")
        ->check(CLI::PositiveNumber);
    app.add_flag("--idle", line.plan.idle, "Gives the fighters no input");
    app.add_flag("--no-pickups", line.plan.noPickups, "Takes away the gadgets that lie on the stage");
    app.add_option_function<std::vector<std::string>>("--shot", setShots, "SECONDS=FILE saves a picture of the fight");
    app.add_option("--rounds", line.rounds, "Plays that many rounds in a row, a line for each")
        ->check(CLI::PositiveNumber);
    app.add_flag("--verbose", line.verbose, "Shows the game's whole log");
    DescribeLaunchFlags(app, line.launch);
}

void Run(const CommandLine& line) {
    if (!line.list && (line.plan.stage.empty() || line.plan.fighters.size() < 2)) {
        throw std::invalid_argument("a fight needs a --stage and at least two of --fighter; see --help");
    }
    Log::SetConsoleLevel(line.verbose ? LogLevel::Info : LogLevel::Warning);
    Arena arena(line.launch);
    for (int round = 0; round < line.rounds; ++round) {
        std::cout << (line.list ? Arena::List() : arena.Fight(line.plan)).Dump() << '\n' << std::flush;
    }
}

}  // namespace
}  // namespace zentrox

int main(int argc, char** argv) {
    using namespace zentrox;
    // The player's own saves and settings have no part in a measurement.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / Format("zentrox-arena-{0}", getpid());
    try {
        CLI::App app("Plays a round between computer fighters, and prints what it measured as one line of JSON");
        CommandLine line;
        line.launch.dataFolder = scratch;
        DescribeOptions(app, line);
        CLI11_PARSE(app, argc, argv);
        Run(line);
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return Log::errorCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
