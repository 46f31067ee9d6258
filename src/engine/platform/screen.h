#pragma once

#include <vector>

#include "engine/core/math/geometry.h"

namespace zentrox {

/// A size of window or full screen, in pixels.
struct Resolution {
    int width = 0;
    int height = 0;

    auto operator<=>(const Resolution&) const = default;
};

/// The picture that the player sees, in pixels from its bottom left. It has a size even when there is no window.
class Screen {
public:
    static int width() { return resolution().width; }
    static int height() { return resolution().height; }
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static Resolution resolution();

    /// Draws at this size, scaled to fit the window, until the window changes its own size.
    static void SetResolution(int width, int height);
    /// In full screen as above; otherwise the window takes this size.
    static void SetResolution(int width, int height, bool fullScreen);
    /// The sizes that the display offers, smallest first.
    static std::vector<Resolution> resolutions();

    static bool isFullScreen();
    static void SetFullScreen(bool fullScreen);

    /// From the units of window events, which count from the top left, to pixels of the screen.
    static Vector2 FromWindow(Vector2 point);
    /// Where the screen lies within the window's own pixels: as large as fits, and centred.
    static Rect areaInWindow();
};

}  // namespace zentrox
