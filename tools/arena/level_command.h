#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentrox {

struct LevelPlan;

/// The arena's own command line for one campaign level: `arguments`, the program's name first, with their choice of
/// stage, levels, difficulty and seed replaced by the plan's and `seed`.
std::vector<std::string> LevelCommand(const std::vector<std::string>& arguments, const LevelPlan& plan, uint64_t seed);

/// The command as a shell reads it back.
std::string ShellLine(const std::vector<std::string>& command);

/// Runs this same program again with `command`, whose output goes where this one's goes, and waits for it. False when
/// it failed or was killed.
bool RunAgain(const std::vector<std::string>& command);

}  // namespace zentrox
