/*
 * Keeps the size that the game draws at apart from the window's own pixels. A chosen size is
 * stored with the window's state at that moment and is ignored, not erased, while that state no
 * longer matches. The mapping functions then fit whichever size holds into the window.
 */
#include "engine/platform/screen.h"

#include <optional>

#include "engine/platform/window.h"

namespace zentrox {
namespace {

struct Choice {
    Resolution resolution;
    Resolution windowPixels;  ///< when it was made
    bool isForFullScreen;
};

std::optional<Choice> choice;

}  // namespace

Resolution Screen::resolution() {
    const Resolution pixels = Window::pixelSize();
    // A window may reach its full-screen size some frames after it was asked to.
    const bool holds = choice && (choice->isForFullScreen ? isFullScreen() : choice->windowPixels == pixels);
    return holds ? choice->resolution : pixels;
}

void Screen::SetResolution(int width, int height) {
    choice = Choice{{std::max(width, 1), std::max(height, 1)}, Window::pixelSize(), isFullScreen()};
}

// The window changes first, because the stored choice notes its mode and pixel size and holds only
// while they match.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    SetFullScreen(fullScreen);
    if (!fullScreen) {
        Window::Resize({width, height});
    }
    SetResolution(width, height);
}

std::vector<Resolution> Screen::resolutions() { return Window::displayModes(); }

bool Screen::isFullScreen() { return Window::isFullScreen(); }

void Screen::SetFullScreen(bool fullScreen) { Window::SetFullScreen(fullScreen); }

Vector2 Screen::FromWindow(Vector2 point) {
    const Vector2 pixel = point * Window::pixelsPerUnit();
    const Rect area = areaInWindow();
    const Vector2 fromBottom{pixel.x, static_cast<float>(Window::pixelSize().height) - pixel.y};
    return (fromBottom - area.min()) * (size().x / area.width);
}

Rect Screen::areaInWindow() {
    const Vector2 window{static_cast<float>(Window::pixelSize().width), static_cast<float>(Window::pixelSize().height)};
    // The smaller ratio makes both sides fit: 800x600 in a 1920x1080 window scales by 1.8 to
    // 1440x1080, leaving 240 pixels at the left and right.
    const Vector2 fitted = size() * std::min(window.x / size().x, window.y / size().y);
    return {(window.x - fitted.x) / 2, (window.y - fitted.y) / 2, fitted.x, fitted.y};
}

}  // namespace zentrox
