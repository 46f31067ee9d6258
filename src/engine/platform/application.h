#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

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

/// Keeps other copies of the game from writing in a data folder for as long as it lives, even in another process.
/// A program that stops for any reason lets go of it.
class DataFolderLock {
public:
    /// Throws a `std::runtime_error` when no file can be made in the folder.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// False when another holds the folder.
    bool isHeld() const { return _isHeld; }

private:
    int _file = -1;
    bool _isHeld = false;
};

/// The running program, as the game sees it.
class Application {
public:
    static const LaunchOptions& options() { return _options; }
    static Edition edition() { return _options.edition; }
    static bool isHeadless() { return _options.headless; }
    static const std::filesystem::path& dataFolder() { return _options.dataFolder; }
    /// False while another copy of the game holds the data folder. This one then writes neither saves nor its log
    /// there, and says so at start-up.
    static bool ownsDataFolder() { return _dataFolderLock && _dataFolderLock->isHeld(); }

    /// Ends the program after this frame.
    static void Quit() { _isQuitting = true; }
    static bool isQuitting() { return _isQuitting; }

    /// The system has sent the program to the background, or brought it back. Losing window focus is neither.
    static void SetPaused(bool paused);
    static bool isPaused() { return _isPaused; }

private:
    friend class Engine;

    /// Makes the data folder, takes it, clears what stopped writes left there and opens the log in it. Throws a
    /// `std::runtime_error` when the folder cannot be used.
    static void Launch(LaunchOptions options);

    static inline LaunchOptions _options{};
    static inline std::optional<DataFolderLock> _dataFolderLock;
    static inline bool _isQuitting = false;
    static inline bool _isPaused = false;
};

}  // namespace zentrox
