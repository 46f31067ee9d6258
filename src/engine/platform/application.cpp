/*
 * Settles which data folder this run uses, claims it and passes pauses on. Launch picks the path,
 * creates the folder, takes the lock and then, as the holder, clears leftovers and opens the log.
 * A run without the lock stops before those last two steps.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/lifecycle.h"

namespace zentrox {
namespace {

// An empty XDG_DATA_HOME counts as unset. HOME=/home/user then gives
// /home/user/.local/share/zentrox, and without HOME the path is relative to the working directory.
std::filesystem::path UserDataFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::filesystem::path(dataHome) / "zentrox";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/zentrox";
}

/// The folders of the data folder that hold files that are replaced whole.
constexpr std::string_view kWrittenFolders[] = {"", "controllers"};

void RemoveStoppedWrites(const std::filesystem::path& folder) {
    for (const std::string_view below : kWrittenFolders) {
        std::error_code error;
        // A folder that does not exist yet sets the error and gives an empty range, so it is
        // passed over.
        for (const auto& entry : std::filesystem::directory_iterator(folder / below, error)) {
            if (IsTemporaryFile(entry.path()) && entry.is_regular_file(error)) {
                Log::Info("Removing {0}, which a stopped write left", entry.path().string());
                std::filesystem::remove(entry.path(), error);
            }
        }
    }
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "zentrox.lock";
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, and with it
    // the lock.
    _file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (_file < 0) {
        throw std::runtime_error(
            Format("cannot use the data folder {0}: {1}", folder.string(), std::generic_category().message(errno)));
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other holder to end.
    _isHeld = flock(_file, LOCK_EX | LOCK_NB) == 0;
}

DataFolderLock::~DataFolderLock() {
    if (_file >= 0) {
        close(_file);
    }
}

void Application::Launch(LaunchOptions options) {
    _options = std::move(options);
    _isQuitting = false;
    if (_options.dataFolder.empty()) {
        _options.dataFolder = UserDataFolder();
    }
    std::error_code error;
    std::filesystem::create_directories(_options.dataFolder, error);
    if (error) {
        throw std::runtime_error(
            Format("cannot make the data folder {0}: {1}", _options.dataFolder.string(), error.message()));
    }
    _dataFolderLock.reset();
    _dataFolderLock.emplace(_options.dataFolder);
    // Without the lock, a temporary file may be a write that the other copy is still making, so
    // none is removed.
    if (!ownsDataFolder()) {
        Log::OpenFile({});
        Log::Warning("Another copy of the game is using the data folder {0}: this one does not save",
                     _options.dataFolder.string());
        return;
    }
    RemoveStoppedWrites(_options.dataFolder);
    Log::OpenFile(_options.dataFolder / "zentrox.log");
}

void Application::SetPaused(bool paused) {
    // Repeating the current state notifies nobody.
    if (std::exchange(_isPaused, paused) != paused) {
        Lifecycle::NotifyPause(paused);
    }
}

}  // namespace zentrox
