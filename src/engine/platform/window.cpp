/*
 * Owns the one SDL window and its OpenGL ES context, held in variables that all the methods share.
 * Open creates them and takes the first measurement; after that, sizes are answered from what
 * Refresh last noted, not from SDL. Resize and SetFullScreen refresh at once, so their callers see
 * any size that SDL already reports. Most calls do nothing or fall back when no window is open,
 * but Present needs one.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <optional>
#include <set>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/gl_context.h"

namespace zentrox {
namespace {

constexpr Resolution kSmallestWindow{320, 180};

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// Empty until the first usable measurement; until then the launch options give the size.
std::optional<Resolution> measuredPixels;
// Drawable pixels for each window unit, measured across the width.
float density = 1;
bool fillsScreen = false;

// Reads SDL's last error, so it must be called straight after the SDL call that failed.
[[noreturn]] void Fail(std::string_view need) {
    throw GraphicsUnavailable(Format("Zentrox needs {0} ({1}).", need, std::string(SDL_GetError())));
}

}  // namespace

void Window::Open() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("a display, or the option --headless");
    }
    if (SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
        Log::Warning("There is no display, so the game's window cannot be seen");
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    window = SDL_CreateWindow("Zentrox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Application::options().width,
                              Application::options().height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A missing window leaves the context null too, so one check below covers both failures.
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        Fail("a graphics driver with OpenGL ES 3.0; on Debian install libegl-mesa0 and libgl1-mesa-dri");
    }
    GlContext::SetExists(true);
    SDL_SetWindowMinimumSize(window, kSmallestWindow.width, kSmallestWindow.height);
    SDL_GL_SetSwapInterval(1);
    Refresh();
}

void Window::Close() {
    if (!window) {
        return;
    }
    // The flag is cleared while the context still exists, then the context goes before its window
    // and the video subsystem last.
    GlContext::SetExists(false);
    SDL_GL_DeleteContext(std::exchange(context, nullptr));
    SDL_DestroyWindow(std::exchange(window, nullptr));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOpen() { return window != nullptr; }

void Window::Refresh() {
    if (!window) {
        return;
    }
    Resolution pixels;
    int unitsAcross = 0;
    SDL_GL_GetDrawableSize(window, &pixels.width, &pixels.height);
    SDL_GetWindowSize(window, &unitsAcross, nullptr);
    // Unusable sizes, such as zero, are passed over and the last good ones stay, so callers never
    // divide by zero. A drawable 2560 pixels wide in a window 1280 units wide gives a density of
    // 2.
    if (pixels.width > 0 && pixels.height > 0 && unitsAcross > 0) {
        measuredPixels = pixels;
        density = static_cast<float>(pixels.width) / static_cast<float>(unitsAcross);
    }
}

void Window::Present() { SDL_GL_SwapWindow(window); }

Resolution Window::pixelSize() {
    return measuredPixels.value_or(Resolution{Application::options().width, Application::options().height});
}

float Window::pixelsPerUnit() { return density; }

void Window::Resize(Resolution pixels) {
    if (window) {
        // SDL takes window units, not pixels: at density 2, a request for 1920x1080 pixels becomes
        // 960x540 units.
        SDL_SetWindowSize(window, RoundToInt(static_cast<float>(pixels.width) / density),
                          RoundToInt(static_cast<float>(pixels.height) / density));
        Refresh();
    }
}

std::vector<Resolution> Window::displayModes() {
    // The set orders sizes by width and then height, and merges modes that differ only in refresh
    // rate or pixel format.
    std::set<Resolution> sizes;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    for (int index = 0; display >= 0 && index < SDL_GetNumDisplayModes(display); ++index) {
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(display, index, &mode) == 0) {
            sizes.insert({mode.w, mode.h});
        }
    }
    // Callers always get at least one entry, even without a window or when the display lists no
    // modes.
    if (sizes.empty()) {
        sizes.insert(pixelSize());
    }
    return {sizes.begin(), sizes.end()};
}

bool Window::isFullScreen() { return fillsScreen; }

void Window::SetFullScreen(bool fullScreen) {
    // Without a window the wish is simply recorded. When SDL refuses, the old flag stays, so
    // isFullScreen keeps telling the last state that was accepted.
    if (window && SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("The window cannot change to or from full screen: {0}", std::string(SDL_GetError()));
        return;
    }
    fillsScreen = fullScreen;
    Refresh();
}

void Window::Minimize() {
    if (window) {
        SDL_MinimizeWindow(window);
    }
}

void Window::Restore() {
    if (window) {
        SDL_RestoreWindow(window);
    }
}

}  // namespace zentrox
