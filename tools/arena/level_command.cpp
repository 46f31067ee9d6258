/*
 * Builds, prints and runs the command line that plays a single campaign level. LevelCommand
 * rewrites the arguments the program was given, ShellLine quotes the result for a person to paste,
 * and RunAgain starts it as a child process. RunAgain passes the words on directly, without a
 * shell, so quoting matters only for display.
 */
#include "arena/level_command.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "arena/arena.h"
#include "battle/levels/level_dictionary.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

extern char** environ;

namespace zentrox {
namespace {

/// The options that choose what a level's own command sets itself.
constexpr std::array<std::string_view, 4> kChosenPerLevel{"--campaign", "--level", "--difficulty", "--seed"};

bool IsOption(const std::string& word) { return word.starts_with("-"); }

std::string LevelName(const LevelPlan& plan) {
    const LevelDictionary::Stage* stage = LevelDictionary::Instance()->GetStage(plan.stage);
    // Levels count from 0 in a plan and from 1 on the command line, and the index after the last
    // is the endless level. In a stage of 12, index 11 is "12" and index 12 is "endless".
    return stage && plan.level == stage->levelCount() ? std::string("endless") : std::to_string(plan.level + 1);
}

}  // namespace

std::vector<std::string> LevelCommand(const std::vector<std::string>& arguments, const LevelPlan& plan, uint64_t seed) {
    std::vector<std::string> command;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& word = arguments[index];
        const auto chose = [&word](std::string_view option) {
            return word == option || word.starts_with(std::string(option) + "=");
        };
        // The program's name is kept whatever it is. "--level=3" is dropped alone, while "--level
        // 1 2 --idle" loses three words and keeps "--idle".
        if (index == 0 || std::ranges::none_of(kChosenPerLevel, chose)) {
            command.push_back(word);
            continue;
        }
        // The values that follow a bare option are its own, up to the next option.
        while (word.find('=') == std::string::npos && index + 1 < arguments.size() && !IsOption(arguments[index + 1])) {
            ++index;
        }
    }
    for (const std::string& word :
         {std::string("--campaign"), EnumName(plan.stage), std::string("--level"), LevelName(plan),
          std::string("--difficulty"), std::to_string(plan.difficulty), std::string("--seed"), std::to_string(seed)}) {
        command.push_back(word);
    }
    return command;
}

std::string ShellLine(const std::vector<std::string>& command) {
    const auto isPlain = [](char letter) {
        return std::isalnum(static_cast<unsigned char>(letter)) ||
               std::string_view("-_./=:@+,").find(letter) != std::string_view::npos;
    };
    std::string line;
    for (const std::string& word : command) {
        line += line.empty() ? "" : " ";
        if (!word.empty() && std::ranges::all_of(word, isPlain)) {
            line += word;
            continue;
        }
        line += '\'';
        for (const char letter : word) {
            // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped
            // one and opens them again: it's becomes 'it'\''s'. An empty word becomes ''.
            line += letter == '\'' ? std::string("'\\''") : std::string(1, letter);
        }
        line += '\'';
    }
    return line;
}

bool RunAgain(const std::vector<std::string>& command) {
    std::vector<char*> words;
    for (const std::string& word : command) {
        // The pointers borrow from `command`, and the list must end with a null.
        words.push_back(const_cast<char*>(word.c_str()));
    }
    words.push_back(nullptr);
    // Writes out what this process has buffered, so that it comes before the child's output.
    std::fflush(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error and does not set errno for it. The path starts the running
    // program itself, whatever the first word says.
    if (const int error = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, words.data(), environ); error != 0) {
        Log::Error("cannot start {0}: {1}", ShellLine(command), std::strerror(error));
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so it is taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        Log::Error("{0} was killed by signal {1}", ShellLine(command), WTERMSIG(status));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zentrox
