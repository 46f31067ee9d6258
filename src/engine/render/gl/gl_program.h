#pragma once

#include <span>

#include <glm/mat4x4.hpp>

#include "engine/render/gl/gl_object.h"
#include "engine/render/gl/shader_source.h"

namespace zentrox {

class GlTexture;

/// One compiled variant of a shader. Setters act on the program in use and skip uniforms that it lacks.
class GlProgram {
public:
    /// Where every program finds what a whole view shares.
    static constexpr int kViewBlock = 0;
    static constexpr int kPosesBlock = 1;
    static constexpr int kNoiseUnit = 0;
    static constexpr int kShadowUnit = 1;

    struct Uniform {
        PropertyId id;
        GLint location = -1;
        GLenum type = 0;
        GLint count = 1;
        int textureUnit = -1;
        const ShaderSource::Property* property = nullptr;  ///< set when materials give the value
    };

    /// Throws `std::runtime_error` with the driver's message. `source` must outlive the program.
    GlProgram(const ShaderSource& source, const std::string& keywords);

    void Use() const;

    void Set(PropertyId id, glm::vec4 value) const;
    void Set(PropertyId id, float value) const { Set(id, glm::vec4(value)); }
    void Set(PropertyId id, const glm::mat4& value) const;
    void Set(PropertyId id, const GlTexture& texture) const;

    /// Uploads as many components of each value as the uniform has. Missing elements of an array become zero.
    static void Upload(const Uniform& uniform, std::span<const glm::vec4> values);

    const std::vector<Uniform>& uniforms() const { return _uniforms; }

private:
    void FindUniforms(const ShaderSource& source);
    const Uniform* Find(PropertyId id) const;

    GlObject<GlKind::Program> _program;
    std::vector<Uniform> _uniforms;
};

}  // namespace zentrox
