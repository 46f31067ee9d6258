#pragma once

#include <cstdint>
#include <filesystem>

namespace zentrox {

/// Which devices the game is laid out for. Chosen once, at start-up.
enum class Edition {
    Desktop,  ///< follows the device that was used last: pad, keyboard and mouse, or touch
    Phone,    ///< touch first; in a window the mouse is a finger
};

/// How the program was asked to run.
struct LaunchOptions {
    Edition edition = Edition::Desktop;
    /// Where saves and the log live. When empty, the user's own data folder.
    std::filesystem::path dataFolder;
    int width = 1280;
    int height = 720;
    uint64_t seed = 0;
    /// No window and no sound device. The clock runs as fast as it can, and nothing is drawn unless it is asked for.
    bool headless = false;
    /// When set, the run's sound goes to this WAV file instead of the speakers.
    std::filesystem::path soundFile;
};

/// The running program, as the game sees it.
class Application {
public:
    static const LaunchOptions& options() { return _options; }
    static Edition edition() { return _options.edition; }
    static bool isHeadless() { return _options.headless; }
    static const std::filesystem::path& dataFolder() { return _options.dataFolder; }

    /// Ends the program after this frame.
    static void Quit() { _isQuitting = true; }
    static bool isQuitting() { return _isQuitting; }

    /// The system has sent the program to the background, or brought it back. Losing window focus is neither.
    static void SetPaused(bool paused);
    static bool isPaused() { return _isPaused; }

private:
    friend class Engine;

    /// Makes the data folder and opens the log in it.
    static void Launch(LaunchOptions options);

    static inline LaunchOptions _options{};
    static inline bool _isQuitting = false;
    static inline bool _isPaused = false;
};

}  // namespace zentrox
