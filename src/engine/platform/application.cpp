#include "engine/platform/application.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/scene/lifecycle.h"

namespace zentrox {
namespace {

std::filesystem::path UserDataFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::filesystem::path(dataHome) / "zentrox";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/zentrox";
}

}  // namespace

void Application::Launch(LaunchOptions options) {
    _options = std::move(options);
    _isQuitting = false;
    if (_options.dataFolder.empty()) {
        _options.dataFolder = UserDataFolder();
    }
    std::error_code error;
    std::filesystem::create_directories(_options.dataFolder, error);
    if (error) {
        Log::Warning("cannot make the data folder {0}: {1}", _options.dataFolder.string(), error.message());
    }
    Log::OpenFile(_options.dataFolder / "zentrox.log");
}

void Application::SetPaused(bool paused) {
    if (std::exchange(_isPaused, paused) != paused) {
        Lifecycle::NotifyPause(paused);
    }
}

}  // namespace zentrox
