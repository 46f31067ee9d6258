/*
 * Compiles both stages of a shader with one set of keywords, links them, and records where the
 * uniforms live, so that values can be set by `PropertyId`. The order in the constructor is fixed,
 * as blocks and uniforms can only be looked up once linking has succeeded. The setters search the
 * recorded list and write to the program in use, so `Use` must come before them.
 */
#include "engine/render/gl/gl_program.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/render/gl/gl_texture.h"

namespace zentrox {
namespace {

using MessageBuffer = std::array<char, 2048>;

void Compile(GLuint program, GLenum stage, const std::string& text) {
    const GLuint shader = glCreateShader(stage);
    const char* characters = text.c_str();
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    // Starts out zeroed, so it is a valid string even if the driver writes nothing. Longer logs
    // are cut to 2047 characters.
    MessageBuffer message{};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
    glAttachShader(program, shader);
    // This only marks the shader, and the driver keeps it while it is attached. As it comes before
    // the throw, a failed shader goes with `_program` when the constructor unwinds.
    glDeleteShader(shader);
    if (!compiled) {
        throw std::runtime_error(message.data());
    }
}

void Link(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        MessageBuffer message{};
        glGetProgramInfoLog(program, message.size(), nullptr, message.data());
        throw std::runtime_error(message.data());
    }
}

void BindBlock(GLuint program, const char* name, int binding) {
    // GLSL ES 3.00 cannot state a block's binding in the shader, so it is set here. A block that
    // the program does not use has no index.
    if (const GLuint index = glGetUniformBlockIndex(program, name); index != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, index, binding);
    }
}

int ComponentsOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return 1;
        case GL_FLOAT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

GlProgram::GlProgram(const ShaderSource& source, const std::string& keywords) {
    const GLuint program = _program.name();
    Compile(program, GL_VERTEX_SHADER, source.StageText(ShaderSource::Stage::Vertex, keywords));
    Compile(program, GL_FRAGMENT_SHADER, source.StageText(ShaderSource::Stage::Fragment, keywords));
    Link(program);
    BindBlock(program, "View", kViewBlock);
    BindBlock(program, "Poses", kPosesBlock);
    FindUniforms(source);
}

void GlProgram::FindUniforms(const ShaderSource& source) {
    // `glUniform1i` below writes to the program in use.
    Use();
    GLint count = 0;
    glGetProgramiv(_program.name(), GL_ACTIVE_UNIFORMS, &count);

    int nextUnit = kShadowUnit + 1;
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 128> characters{};
        GLint elements = 0;
        GLenum type = 0;
        glGetActiveUniform(_program.name(), index, characters.size(), nullptr, &elements, &type, characters.data());
        std::string_view name = characters.data();
        // The driver reports an array as `_Points[0]`, while `ShaderSource` records it as
        // `_Points`.
        name = name.substr(0, name.find('['));

        Uniform uniform{name, glGetUniformLocation(_program.name(), characters.data()), type, elements};
        // Members of uniform blocks are listed too, but have no location.
        if (uniform.location < 0) {
            continue;
        }
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) {
            // Samplers other than the two shared ones get the units from 2 up, in the order the
            // driver lists them. For `_MainTex`, `uNoise` and `_Ramp` in that order, the units are
            // 2, 0 and 3.
            uniform.textureUnit = name == "uNoise" ? kNoiseUnit : name == "uShadowMap" ? kShadowUnit : nextUnit++;
            glUniform1i(uniform.location, uniform.textureUnit);
        }
        uniform.property = source.Find(uniform.id);
        _uniforms.push_back(uniform);
    }
}

void GlProgram::Use() const { glUseProgram(_program.name()); }

const GlProgram::Uniform* GlProgram::Find(PropertyId id) const {
    const auto found = std::ranges::find(_uniforms, id, &Uniform::id);
    return found == _uniforms.end() ? nullptr : &*found;
}

void GlProgram::Set(PropertyId id, glm::vec4 value) const {
    if (const Uniform* uniform = Find(id)) {
        Upload(*uniform, {&value, 1});
    }
}

void GlProgram::Set(PropertyId id, const glm::mat4& value) const {
    if (const Uniform* uniform = Find(id)) {
        glUniformMatrix4fv(uniform->location, 1, GL_FALSE, &value[0][0]);
    }
}

void GlProgram::Set(PropertyId id, const GlTexture& texture) const {
    if (const Uniform* uniform = Find(id)) {
        texture.Bind(uniform->textureUnit);
    }
}

void GlProgram::Upload(const Uniform& uniform, std::span<const glm::vec4> values) {
    static std::vector<float> packed;
    const int components = ComponentsOf(uniform.type);
    // A `vec3` array of 4 given 2 values packs 12 floats: the first 6 are filled and the rest stay
    // zero. Values beyond the array's size are dropped. A type that is not a float or a float
    // vector has 0 components, so nothing is uploaded.
    packed.assign(static_cast<size_t>(components) * uniform.count, 0.0f);
    for (size_t index = 0; index < std::min<size_t>(values.size(), uniform.count); ++index) {
        std::copy_n(&values[index].x, components, packed.data() + index * components);
    }

    switch (components) {
        case 1:
            glUniform1fv(uniform.location, uniform.count, packed.data());
            break;
        case 2:
            glUniform2fv(uniform.location, uniform.count, packed.data());
            break;
        case 3:
            glUniform3fv(uniform.location, uniform.count, packed.data());
            break;
        case 4:
            glUniform4fv(uniform.location, uniform.count, packed.data());
            break;
        default:
            break;
    }
}

}  // namespace zentrox
