/*
 * Maps a kind of OpenGL object to the driver calls that make and delete it, so that `GlObject` can
 * be a single template. `GlObject` calls the first function when its name is first asked for, and
 * the second in its destructor.
 */
#include "engine/render/gl/gl_object.h"

#include "engine/platform/gl_context.h"

namespace zentrox {

GLuint CreateGlName(GlKind kind) {
    // Stays 0 if the driver fails to make a program. `GlObject` reads 0 as not made yet, so it
    // would ask again on the next use.
    GLuint name = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &name);
            break;
        case GlKind::Texture:
            glGenTextures(1, &name);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &name);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &name);
            break;
        case GlKind::Program:
            name = glCreateProgram();
            break;
    }
    return name;
}

void DeleteGlName(GlKind kind, GLuint name) {
    // A `GlObject` that was moved from, or whose name nobody asked for, arrives here with 0.
    if (name == 0 || !GlContext::exists()) {
        return;
    }
    switch (kind) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case GlKind::Program:
            glDeleteProgram(name);
            break;
    }
}

}  // namespace zentrox
