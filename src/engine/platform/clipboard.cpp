/*
 * Passes text to and from SDL's clipboard, or a string in memory when the run is headless.
 */
#include "engine/platform/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace zentrox {

namespace {
std::string headlessClipboard;
}

void SetClipboardText(const std::string& text) {
    if (Application::isHeadless()) {
        headlessClipboard = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("Cannot set the clipboard: {0}", SDL_GetError());
    }
}

std::string GetClipboardText() {
    if (Application::isHeadless()) {
        return headlessClipboard;
    }
    // SDL hands over memory that the caller must free, so the text is copied first; null becomes
    // an empty string.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

}  // namespace zentrox
