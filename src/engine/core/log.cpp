#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace zentrox {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::ofstream file;
    std::vector<Log::Listener*> listeners;
    LogLevel consoleLevel = LogLevel::Info;
    int errorCount = 0;
};

LogState& State() {
    [[clang::no_destroy]] static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    if (level == LogLevel::Info) {
        return "";
    }
    return level == LogLevel::Warning ? "warning: " : "error: ";
}

}  // namespace

Log::Listener::Listener(std::function<void(LogLevel, std::string_view)> hear) : _hear(std::move(hear)) {
    const std::scoped_lock lock(State().mutex);
    State().listeners.push_back(this);
}

Log::Listener::~Listener() {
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
    if (level >= state.consoleLevel) {
        std::fputs(text.c_str(), stderr);
    }
    if (state.file.is_open()) {
        state.file << text << std::flush;
    }
    for (const Listener* listener : state.listeners) {
        listener->_hear(level, line);
    }
}

void Log::OpenFile(const std::filesystem::path& path) {
    const std::scoped_lock lock(State().mutex);
    State().file = std::ofstream(path);
    if (!State().file) {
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
