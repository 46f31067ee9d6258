/*
 * Reads the command line and plays what it asks for: an online duel, campaign levels, or rounds
 * between computer fighters, with results printed as lines of JSON. The Describe functions bind
 * each option to a CommandLine, which Run then reads to pick the mode, online before campaign
 * before plain rounds. Bad input found after parsing is thrown as an exception, which main logs.
 * The count of logged errors decides the exit status, and this is also how a level played in a
 * child process reports failure to its parent.
 */
#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/launch_flags.h"
#include "arena/arena.h"
#include "arena/level_command.h"
#include "battle/levels/level_dictionary.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

struct CommandLine {
    LaunchOptions launch{.seed = 1, .headless = true};
    FightPlan plan;
    std::optional<int> hostPort;
    std::optional<int> joinPort;
    std::string relay;
    std::string server;
    float lagMilliseconds = 0;
    float lossPercent = 0;
    int rounds = 1;
    bool list = false;
    std::optional<std::string> campaign;  ///< a stage's name, or "all"
    std::vector<std::string> levels;      ///< numbers from 1, or "endless"
    std::vector<int> difficulties{0};
    LevelPlan level;
    bool secondsGiven = false;  ///< by --seconds, which then also bounds a campaign level
    bool verbose = false;
    std::vector<std::string> arguments;  ///< as given, the program's name first
};

void DescribeOnlineOptions(CLI::App& app, CommandLine& line) {
    const CLI::Range ports(1, 65535);
    CLI::Option* host = app.add_option("--host", line.hostPort, "Waits on this loopback port for an opponent");
    CLI::Option* join = app.add_option("--join", line.joinPort, "Fights the host on this loopback port, in its stage");
    // CLI11 makes an exclusion mutual, so it holds whichever of the two comes first. One process
    // is therefore either host or guest.
    host->check(ports)->excludes(join)->excludes("--rounds");
    join->check(ports)->excludes("--rounds");
    app.add_option("--relay", line.relay,
                   "Meets the opponent through this room relay, HOST:PORT; the port of --host "
                   "or --join then numbers the room")
        ->needs(app.add_option("--server", line.server, "The account service whose sessions the relay trusts"));
    app.add_option("--lag", line.lagMilliseconds, "Delays all that this side sends by so many milliseconds")
        ->check(CLI::Range(0, 2000));
    app.add_option("--loss", line.lossPercent, "Loses this percentage of what this side sends unreliably")
        ->check(CLI::Range(0, 100));
}

void DescribeCampaignOptions(CLI::App& app, CommandLine& line) {
    CLI::Option* campaign = app.add_option(
        "--campaign", line.campaign, "Plays the levels of this stage of the campaign, or of \"all\", a line for each");
    campaign->excludes("--fighter")->excludes("--stage");
    app.add_option("--level", line.levels, "Only these levels: numbers from 1, or \"endless\"")->needs(campaign);
    app.add_option("--difficulty", line.difficulties, "0 normal, 1 hard, 3, 5 and 7 very hard")
        ->check(CLI::IsMember({0, 1, 3, 5, 7}))
        ->needs(campaign);
    app.add_option("--player-level", line.level.playerLevel, "The level of the computer in the player's place")
        ->check(CLI::Range(1, 5))
        ->needs(campaign);
    app.add_flag("--air-strike", line.level.airStrike, "Plays each level as a retry with the air strike")
        ->needs(campaign);
    app.add_option("--endless-waves", line.level.endlessWaves, "How many waves the endless level is run for")
        ->check(CLI::Range(1, 1000))
        ->needs(campaign);
}

/// The levels of the plan, in the campaign's order.
std::vector<LevelPlan> CampaignLevels(const CommandLine& line) {
    const LevelDictionary& catalogue = *LevelDictionary::Instance();
    std::vector<eStages> stages;
    // The ring's levels are the lessons, which wait on a player's answers and are no fights for the computer.
    if (*line.campaign == "all") {
        for (int id = 1; id < catalogue.stageCount(); ++id) {
            stages.push_back(static_cast<eStages>(id));
        }
    } else if (const std::optional<eStages> stage = EnumFromName<eStages>(*line.campaign);
               stage && *stage != eStages::Ring && catalogue.GetStage(*stage)) {
        stages.push_back(*stage);
    } else if (stage == eStages::Ring) {
        // `stage` from the condition above is still in scope here. An empty optional is not equal
        // to Ring, so an unknown name falls through to the last branch.
        throw std::invalid_argument("the ring's levels are the lessons, which the computer does not play");
    } else {
        throw std::invalid_argument(Format("\"{0}\" is no stage of the campaign", *line.campaign));
    }
    std::vector<LevelPlan> plans;
    for (const eStages stage : stages) {
        const LevelDictionary::Stage& entry = *catalogue.GetStage(stage);
        std::vector<int> levels;
        // Numbers are checked against each stage in turn, since stages differ in length. With
        // "all", a number that a single stage lacks throws, and this happens before any level is
        // played.
        for (const std::string& level : line.levels) {
            const std::optional<int64_t> number = ParseInt(level);
            if (level == "endless") {
                // The index after the last numbered level stands for the endless one, as LevelName
                // reads it back.
                levels.push_back(entry.levelCount());
            } else if (number && *number >= 1 && *number <= entry.levelCount()) {
                levels.push_back(static_cast<int>(*number) - 1);
            } else {
                throw std::invalid_argument(Format("{0} has no level \"{1}\"", stage, level));
            }
        }
        // Without --level the stage is played whole: each numbered level, then the endless one
        // unless the stage disables it.
        if (levels.empty()) {
            for (int level = 0; level < entry.levelCount(); ++level) {
                levels.push_back(level);
            }
            if (!entry.disableInfinit()) {
                levels.push_back(entry.levelCount());
            }
        }
        // Each difficulty runs through all chosen levels before the next begins, so difficulties 0
        // and 1 with levels 1 to 3 give six plans for a stage.
        for (const int difficulty : line.difficulties) {
            for (const int level : levels) {
                // The copy carries the options that hold for every level, such as --player-level
                // and --air-strike.
                LevelPlan plan = line.level;
                plan.shots = line.plan.shots;
                if (line.secondsGiven) {
                    // Numbered and endless levels have separate limits, and --seconds sets both.
                    // Without it the plan's own defaults stay.
                    plan.seconds = plan.endlessSeconds = line.plan.seconds;
                }
                plan.stage = stage;
                plan.level = level;
                plan.difficulty = difficulty;
                plans.push_back(plan);
            }
        }
    }
    return plans;
}

/// A day; a round of more would outlast the clock's count of steps.
constexpr float kLongestRound = 24 * 60 * 60;

void DescribeOptions(CLI::App& app, CommandLine& line) {
    const auto setFighters = [&line](const std::vector<std::string>& fighters) {
        // Parse throws std::invalid_argument, which is no CLI11 parse error, so it passes through
        // CLI11_PARSE to the handler in main.
        std::ranges::transform(fighters, std::back_inserter(line.plan.fighters), &FighterChoice::Parse);
    };
    const auto setShots = [&line](const std::vector<std::string>& shots) {
        for (const std::string& shot : shots) {
            // Only the first equals sign divides, so "2.5=a=b.png" saves to "a=b.png" at 2.5
            // seconds. Without one, substr takes the whole text, and the test below rejects it
            // before `equals + 1` is used.
            const size_t equals = shot.find('=');
            const std::optional<float> seconds = ParseFloat(shot.substr(0, equals));
            if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || equals == std::string::npos) {
                throw CLI::ValidationError("--shot", "expected SECONDS=FILE, with a number of seconds from 0");
            }
            line.plan.shots.emplace(*seconds, shot.substr(equals + 1));
        }
    };

    // CLI::Range would let "nan" through.
    const CLI::Validator isRoundLength(
        [](const std::string& text) {
            const std::optional<float> seconds = ParseFloat(text);
            // Every comparison with NaN is false, so it fails here like a number out of range.
            // CLI11 takes an empty string from a validator as acceptance.
            const bool isValid = seconds && *seconds > 0 && *seconds <= kLongestRound;
            return isValid ? std::string() : Format("expected a number of seconds above 0, up to {0}", kLongestRound);
        },
        "SECONDS");

    app.add_flag("--list", line.list, "Prints the names of the stages, creatures and gadgets");
    app.add_option("--stage", line.plan.stage, "The stage's scene");
    app.add_option_function<std::vector<std::string>>(
        "--fighter", setFighters, "TYPE[:LEFT[:RIGHT]][@LEVEL][+SKILL]; fighters alternate between the teams");
    app.add_option_function<float>(
           "--seconds",
           [&line](float seconds) {
               line.plan.seconds = seconds;
               // Tells a given length from the default in the plan, which a campaign level must
               // not take over.
               line.secondsGiven = true;
           },
           "Ends an undecided round or level after this long")
        ->check(isRoundLength);
    app.add_flag("--idle", line.plan.idle, "Gives the fighters no input");
    app.add_flag("--no-pickups", line.plan.noPickups, "Takes away the gadgets that lie on the stage");
    app.add_option_function<std::vector<std::string>>("--shot", setShots, "SECONDS=FILE saves a picture of the fight");
    app.add_option("--rounds", line.rounds, "Plays that many rounds in a row, a line for each")
        ->check(CLI::PositiveNumber);
    app.add_flag("--verbose", line.verbose, "Shows the game's whole log");
    // These two name --rounds, --fighter and --stage in their exclusions, and CLI11 looks such
    // names up at once. They must therefore follow the options above.
    DescribeOnlineOptions(app, line);
    DescribeCampaignOptions(app, line);
    DescribeLaunchFlags(app, line.launch);
}

void RunOnline(const CommandLine& line) {
    const size_t fighterCount = line.plan.fighters.size();
    if (fighterCount < 1 || fighterCount > 2 || (line.hostPort && line.plan.stage.empty())) {
        throw std::invalid_argument("each side of a duel needs its --fighter, and the host a --stage; see --help");
    }
    // Run comes here only when one of the two ports is set, so without a host port the join port
    // can be read.
    const bool hosts = line.hostPort.has_value();
    // Milliseconds become seconds and percent a share: 150 gives 0.15, and 5 gives 0.05. The two
    // sides get different seeds even from the same --seed: with 1, the host has 2 and the guest 3.
    const LinkPlan link{.hosts = hosts,
                        .port = hosts ? *line.hostPort : *line.joinPort,
                        .conditions = {.delay = line.lagMilliseconds / 1000,
                                       .loss = line.lossPercent / 100,
                                       .seed = line.launch.seed * 2 + (hosts ? 0 : 1)},
                        .relay = line.relay,
                        .server = line.server};
    Arena arena(line.launch);
    std::cout << arena.FightOnline(line.plan, link).Dump() << '\n' << std::flush;
}

/// A level played among others would find the game as they left it: what they drew from its numbers, the objects
/// they made and the slots their bodies held in the simulation. So each of several levels is played by a process of
/// its own, with the command that the level's line gives to play it again.
void RunCampaign(const CommandLine& line) {
    Arena arena(line.launch);
    const std::vector<LevelPlan> plans = CampaignLevels(line);
    bool allSound = true;
    for (const LevelPlan& plan : plans) {
        const std::vector<std::string> command = LevelCommand(line.arguments, plan, line.launch.seed);
        if (plans.size() > 1) {
            // The call stands left of the && so that the remaining levels still run after one has
            // failed. The command names one stage, level and difficulty, so the child finds a
            // single plan and plays it itself instead of starting another process.
            allSound = RunAgain(command) && allSound;
            continue;
        }
        Json report = arena.PlayLevel(plan);
        report.Set("replay", ShellLine(command));
        std::cout << report.Dump() << '\n' << std::flush;
    }
    if (!allSound) {
        // The logged error also makes this process exit with failure.
        Log::Error("not every level was played soundly; its own line says why");
    }
}

void Run(const CommandLine& line) {
    Log::SetConsoleLevel(line.verbose ? LogLevel::Info : LogLevel::Warning);
    if (line.hostPort || line.joinPort) {
        RunOnline(line);
        return;
    }
    if (line.campaign) {
        RunCampaign(line);
        return;
    }
    // --list needs neither stage nor fighters, so it is let through before they are asked for.
    if (!line.list && (line.plan.stage.empty() || line.plan.fighters.size() < 2)) {
        throw std::invalid_argument("a fight needs a --stage and at least two of --fighter; see --help");
    }
    Arena arena(line.launch);
    for (int round = 0; round < line.rounds; ++round) {
        // The rounds share one Arena, and each line is flushed as soon as its round ends, so a
        // reader gets it without waiting for the rest.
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
        // The folder's name holds the process id, so runs side by side, and the child processes of
        // a campaign, do not share one.
        line.launch.dataFolder = scratch;
        // Kept as typed, because LevelCommand needs the words themselves to build a replay.
        line.arguments.assign(argv, argv + argc);
        DescribeOptions(app, line);
        // On a bad option, and on --help, this macro prints the message and returns from main.
        CLI11_PARSE(app, argc, argv);
        Run(line);
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
    }
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which here lies outside
    // the try block.
    std::filesystem::remove_all(scratch, ignored);
    // An error logged anywhere during the run counts, not only an exception caught above.
    return Log::errorCount() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
