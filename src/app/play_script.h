#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "app/script_line.h"
#include "engine/core/log.h"

namespace zentrox {

/// Drives the game from a file of commands, one a line. A line "repeat until ..." begins a block that ends at a line
/// "end", and that is played again and again until the wait has ended.
class PlayScript {
public:
    /// Reads the whole file first. Throws a `ScriptError` that names the line.
    explicit PlayScript(const std::filesystem::path& file);

    /// Call before each frame. Throws a `ScriptError` that names the line when a wait runs out or the game has logged
    /// an error.
    void Advance();
    bool isFinished() const { return _lines.empty(); }

private:
    struct Line {
        std::string place;
        ScriptStep step;
    };

    /// Forgets the log up to and including the first line that holds `text`. False when none does.
    bool ConsumeLog(std::string_view text);
    ScriptStep Parse(ScriptLine& line);
    /// Runs `block` again and again, each pass whole, and ends with the pass in which `until` has held.
    ScriptStep Repeat(ScriptStep until, std::vector<Line> block);
    /// Throws a `ScriptError` that names the line.
    bool Run(Line& line) const;

    std::deque<Line> _lines;
    int _errorsBefore = Log::errorCount();
    std::mutex _logMutex;
    std::deque<std::string> _log;
    /// The texts that "check log" lines look for, and whether any line since the start has held each.
    std::map<std::string, bool, std::less<>> _wasLogged;
    Log::Listener _listener;
};

}  // namespace zentrox
