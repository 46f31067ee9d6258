#pragma once

#include <stdexcept>

namespace zentrox {

/// The machine cannot show or draw the game. The message says what is missing.
class GraphicsUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The process's one OpenGL ES 3.0 context: the window's, or else one that needs no display.
class GlContext {
public:
    static bool exists();

    /// Makes a context without a display unless there is one already. Throws `GraphicsUnavailable`.
    static void Require();

private:
    friend class Window;
    static void SetExists(bool exists);
};

}  // namespace zentrox
