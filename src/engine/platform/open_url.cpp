/*
 * Logs each address before deciding whether to open it, so an empty one or a headless run still
 * leaves a trace.
 */
#include "engine/platform/open_url.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace zentrox {

void OpenUrl(const std::string& url) {
    Log::Info("OpenUrl:{0}", url);
    if (!url.empty() && !Application::isHeadless() && SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open {0}: {1}", url, SDL_GetError());
    }
}

}  // namespace zentrox
