#pragma once

#include "engine/platform/screen.h"

namespace zentrox {

/// The game's window. While none is open, it answers as one of the size that the program was launched with.
class Window {
public:
    /// Opens it with its OpenGL ES context. Throws `GraphicsUnavailable`.
    static void Open();
    static void Close();
    static bool isOpen();

    /// Takes note of a new size. Called once a frame, so that the size never changes in the middle of one.
    static void Refresh();
    /// Shows what was drawn to the window's own framebuffer.
    static void Present();

    static Resolution pixelSize();
    /// Above 1 on high-density displays.
    static float pixelsPerUnit();
    static void Resize(Resolution pixels);
    static std::vector<Resolution> displayModes();

    static bool isFullScreen();
    static void SetFullScreen(bool fullScreen);
    static void Minimize();
    /// Brings a minimised window back to its size.
    static void Restore();
};

}  // namespace zentrox
