#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/gl_object.h"

namespace zentrox {

struct Mesh;

/// The attribute locations that all shaders agree on.
enum VertexSlot : GLuint { kPositionSlot, kNormalSlot, kUvSlot, kColorSlot, kBonesSlot, kWeightsSlot };

/// Triangles on the graphics processor.
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);

    void Draw(uint32_t firstIndex, uint32_t indexCount, int instances) const;

private:
    GlVertexArray _array;
    GlBuffer _vertices;
    GlBuffer _indices;
};

/// Triangles that are replaced for every view: particles, ribbons and the UI.
class GlStream {
public:
    struct Attribute {
        VertexSlot slot;
        int components;
        size_t offset;
    };

    /// Every attribute is made of floats.
    GlStream(size_t stride, std::initializer_list<Attribute> attributes);

    void Upload(std::span<const std::byte> vertices, std::span<const uint32_t> indices) const;
    void Draw(uint32_t firstIndex, uint32_t indexCount) const;

private:
    GlVertexArray _array;
    GlBuffer _vertices;
    GlBuffer _indices;
};

/// Runs a shader that includes `full_screen.glsl` over the viewport.
void DrawFullScreen();

}  // namespace zentrox
