#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/format.h"

namespace zentrox {

enum class LogLevel { Info, Warning, Error };

/// The game's log: the console's error stream and a file. Any thread may write. An error means a fault in the game or
/// its content, and fails a test or play script; what a player or peer can cause is a warning.
class Log {
public:
    /// Hears every line for as long as it lives, on the thread that wrote it.
    class Listener {
    public:
        explicit Listener(std::function<void(LogLevel, std::string_view)> hear);
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

    private:
        friend Log;
        std::function<void(LogLevel, std::string_view)> _hear;
    };

    template <class... Args>
    static void Info(std::string_view pattern, const Args&... arguments) {
        Write(LogLevel::Info, Format(pattern, arguments...));
    }

    template <class... Args>
    static void Warning(std::string_view pattern, const Args&... arguments) {
        Write(LogLevel::Warning, Format(pattern, arguments...));
    }

    template <class... Args>
    static void Error(std::string_view pattern, const Args&... arguments) {
        Write(LogLevel::Error, Format(pattern, arguments...));
    }

    static void Write(LogLevel level, std::string_view line);
    /// Starts the file anew; with an empty path there is none. After a line that the file refused, it is opened again
    /// at most once a second.
    static void OpenFile(const std::filesystem::path& path);
    /// Lines below this level stay off the console.
    static void SetConsoleLevel(LogLevel level);
    static int errorCount();
};

}  // namespace zentrox
