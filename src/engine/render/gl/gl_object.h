#pragma once

#include <utility>

#include <GLES3/gl3.h>

namespace zentrox {

/// The kinds of OpenGL object that `GlObject` can own.
enum class GlKind { Buffer, VertexArray, Texture, Renderbuffer, Framebuffer, Program };

/// Needs a current context.
GLuint CreateGlName(GlKind kind);
/// Does nothing for 0, or once the context is gone, as the driver has freed the object with it.
void DeleteGlName(GlKind kind, GLuint name);

/// Owns one OpenGL object, made on first use. It may outlive the context.
template <GlKind Kind>
class GlObject {
public:
    GlObject() = default;
    GlObject(GlObject&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        std::swap(_name, other._name);
        return *this;
    }
    ~GlObject() { DeleteGlName(Kind, _name); }

    GLuint name() const {
        if (_name == 0) {
            _name = CreateGlName(Kind);
        }
        return _name;
    }

private:
    mutable GLuint _name = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;

}  // namespace zentrox
