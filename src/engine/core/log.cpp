/*
 * Sends each log line to standard error, an optional file and the registered listeners, under one
 * process-wide mutex. `Write` builds the prefixed text before taking the lock, then counts errors
 * and serves those outputs in that order; listeners get the bare line and its level instead. The
 * file can fail and recover on its own, while the console and the listeners carry on.
 */
#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace zentrox {
namespace {

/// How long a file that refused a line is left alone before it is opened again.
constexpr auto kReopenPause = std::chrono::seconds(1);

struct LogState {
    // Recursive because `OpenFile` calls `Warning` while holding it, and that ends in `Write`,
    // which locks again. A listener that logs re-enters in the same way; a plain mutex would
    // deadlock in both cases.
    std::recursive_mutex mutex;
    std::filesystem::path path;
    std::ofstream file;
    std::chrono::steady_clock::time_point nextReopen;
    int lostLines = 0;
    std::vector<Log::Listener*> listeners;
    LogLevel consoleLevel = LogLevel::Info;
    int errorCount = 0;
};

LogState& State() {
    // Its destructor never runs, so static objects that log or unregister a listener while the
    // program exits still find a live mutex and list.
    [[clang::no_destroy]] static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    if (level == LogLevel::Info) {
        return "";
    }
    return level == LogLevel::Warning ? "warning: " : "error: ";
}

/// A full disk refuses lines; once it has room again, the file goes on, and says what it missed.
void WriteToFile(LogState& state, const std::string& text) {
    if (state.path.empty()) {
        return;
    }
    if (!state.file) {
        const auto now = std::chrono::steady_clock::now();
        if (now < state.nextReopen) {
            ++state.lostLines;
            return;
        }
        // Set before the attempt, so that a failed open also starts the pause. If a reopen fails
        // at 10.0 s, lines before 11.0 s are only counted as lost.
        state.nextReopen = now + kReopenPause;
        // Appends, where `OpenFile` truncates: the lines written before the failure must survive.
        state.file = std::ofstream(state.path, std::ios::app);
        if (state.file && state.lostLines > 0) {
            state.file << Format("warning: {0} lines of the log could not be written\n", state.lostLines);
        }
    }
    if (state.file) {
        state.file << text << std::flush;
    }
    // The flush above makes a refusal show in the stream's state now. The count is cleared only
    // when this line got through, so a notice that fails along with it comes again later with a
    // higher number.
    if (state.file) {
        state.lostLines = 0;
    } else {
        ++state.lostLines;
    }
}

}  // namespace

Log::Listener::Listener(std::function<void(LogLevel, std::string_view)> hear) : _hear(std::move(hear)) {
    const std::scoped_lock lock(State().mutex);
    State().listeners.push_back(this);
}

Log::Listener::~Listener() {
    // Waits for a `Write` on another thread to finish, so `_hear` is not destroyed in the middle
    // of a call.
    const std::scoped_lock lock(State().mutex);
    std::erase(State().listeners, this);
}

void Log::Write(LogLevel level, std::string_view line) {
    const std::string text = Format("{0}{1}\n", Prefix(level), line);
    LogState& state = State();
    const std::scoped_lock lock(state.mutex);
    if (level == LogLevel::Error) {
        ++state.errorCount;
    }
    // Relies on `LogLevel` being declared in rising order of severity.
    if (level >= state.consoleLevel) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    WriteToFile(state, text);
    for (const Listener* listener : state.listeners) {
        listener->_hear(level, line);
    }
}

void Log::OpenFile(const std::filesystem::path& path) {
    const std::scoped_lock lock(State().mutex);
    State().path = path;
    State().file = path.empty() ? std::ofstream() : std::ofstream(path);
    State().lostLines = 0;
    if (!path.empty() && !State().file) {
        Warning("cannot write the log to {0}", path.string());
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    const std::scoped_lock lock(State().mutex);
    State().consoleLevel = level;
}

int Log::errorCount() {
    const std::scoped_lock lock(State().mutex);
    return State().errorCount;
}

}  // namespace zentrox
