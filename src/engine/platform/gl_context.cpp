#include "engine/platform/gl_context.h"

#define EGL_NO_X11
#include <cstdlib>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace zentrox {
namespace {

bool contextExists = false;

EGLDisplay OpenDisplay() {
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglInitialize(display, nullptr, nullptr)) {
        return display;
    }
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return eglInitialize(display, nullptr, nullptr) ? display : EGL_NO_DISPLAY;
}

// Goes to EGL directly: starting SDL's video in mid-run would put window events among the game's input.
bool MakeOffscreenContext() {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};

    EGLDisplay display = OpenDisplay();
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (display == EGL_NO_DISPLAY || !eglChooseConfig(display, wanted, &config, 1, &found) || found == 0) {
        return false;
    }
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

}  // namespace

bool GlContext::exists() { return contextExists; }

void GlContext::Require() {
    if (contextExists) {
        return;
    }
    if (!MakeOffscreenContext()) {
        throw GraphicsUnavailable(
            "Drawing needs OpenGL ES 3.0, and no EGL driver offers it. Install libegl-mesa0 and libgl1-mesa-dri.");
    }
    SetExists(true);
}

void GlContext::SetExists(bool exists) {
    contextExists = exists;
    if (exists) {
        // The driver unloads itself at exit, before our cached textures and meshes are destroyed.
        std::atexit([] { contextExists = false; });
    }
}

}  // namespace zentrox
