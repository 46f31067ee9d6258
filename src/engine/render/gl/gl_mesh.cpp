/*
 * Puts triangles into OpenGL buffers and draws them, counting the work in the render statistics.
 * GlMesh interleaves a mesh and uploads it once, whereas GlStream fixes its layout at construction
 * and takes new data with each Upload. Both describe their attributes to a vertex array, so
 * drawing needs only that array bound.
 */
#include "engine/render/gl/gl_mesh.h"

#include "engine/assets/mesh.h"
#include "engine/render/render_stats.h"

namespace zentrox {
namespace {

// The defaults stand in for what a mesh leaves out: a normal that points up, white, and full
// weight on bone 0.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::u8vec4 bones{0};
    glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

std::vector<Vertex> Interleave(const Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.positions.size());
    const auto fill = [&](const auto& values, auto member) {
        // The number of positions decides the number of vertices. A shorter list leaves defaults
        // in the rest, and the surplus of a longer one is ignored.
        for (size_t index = 0; index < std::min(values.size(), vertices.size()); ++index) {
            vertices[index].*member = values[index];
        }
    };
    fill(mesh.positions, &Vertex::position);
    fill(mesh.normals, &Vertex::normal);
    fill(mesh.uvs, &Vertex::uv);
    fill(mesh.colors, &Vertex::color);
    fill(mesh.boneIndices, &Vertex::bones);
    fill(mesh.boneWeights, &Vertex::weights);

    // Models count rows from the top of a picture, textures from the bottom.
    for (Vertex& vertex : vertices) {
        // A v of 0.25 becomes 0.75. Vertices without coordinates are flipped too and end at (0,
        // 1).
        vertex.uv.y = 1 - vertex.uv.y;
    }
    return vertices;
}

// With a buffer bound, OpenGL reads these pointer arguments as byte offsets into it.
const void* BufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void Describe(VertexSlot slot, int components, GLenum type, size_t stride, size_t offset) {
    glEnableVertexAttribArray(slot);
    // Records the buffer now bound to GL_ARRAY_BUFFER as the attribute's source, so the vertices
    // must be bound first. GL_FALSE keeps bytes at their own value: bone 3 reaches the shader as
    // 3, not as 3 / 255.
    glVertexAttribPointer(slot, components, type, GL_FALSE, static_cast<GLsizei>(stride), BufferOffset(offset));
}

void BindAll(const GlVertexArray& array, const GlBuffer& vertices, const GlBuffer& indices) {
    // The array comes first because it remembers the index buffer bound while it is current. In
    // the other order the indices would attach to whichever array was bound before.
    glBindVertexArray(array.name());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.name());
}

// Works on the buffers bound at the moment, so BindAll has to come before it. The old contents are
// replaced whole.
void Fill(std::span<const std::byte> vertices, std::span<const uint32_t> indices, GLenum usage) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
}

void Count(int triangles) {
    ++RenderStats::current().drawCalls;
    RenderStats::current().triangles += triangles;
}

void DrawIndexed(const GlVertexArray& array, uint32_t firstIndex, uint32_t indexCount, int instances) {
    glBindVertexArray(array.name());
    // The offset is in bytes: a first index of 6 starts at byte 24.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            BufferOffset(firstIndex * sizeof(uint32_t)), instances);
    // 36 indices drawn 10 times count as one draw call and 120 triangles.
    Count(static_cast<int>(indexCount / 3) * instances);
}

}  // namespace

GlMesh::GlMesh(const Mesh& mesh) {
    const std::vector<Vertex> vertices = Interleave(mesh);
    BindAll(_array, _vertices, _indices);
    Fill(std::as_bytes(std::span(vertices)), mesh.indices, GL_STATIC_DRAW);

    Describe(kPositionSlot, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    Describe(kNormalSlot, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
    Describe(kUvSlot, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
    Describe(kColorSlot, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, color));
    Describe(kBonesSlot, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, bones));
    Describe(kWeightsSlot, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, weights));
}

void GlMesh::Draw(uint32_t firstIndex, uint32_t indexCount, int instances) const {
    DrawIndexed(_array, firstIndex, indexCount, instances);
}

GlStream::GlStream(size_t stride, std::initializer_list<Attribute> attributes) {
    // The layout stays valid after later uploads, since these refill the same buffers.
    BindAll(_array, _vertices, _indices);
    for (const Attribute& attribute : attributes) {
        Describe(attribute.slot, attribute.components, GL_FLOAT, stride, attribute.offset);
    }
}

void GlStream::Upload(std::span<const std::byte> vertices, std::span<const uint32_t> indices) const {
    BindAll(_array, _vertices, _indices);
    Fill(vertices, indices, GL_STREAM_DRAW);
}

void GlStream::Draw(uint32_t firstIndex, uint32_t indexCount) const { DrawIndexed(_array, firstIndex, indexCount, 1); }

void DrawFullScreen() {
    glBindVertexArray(0);
    // One triangle of three vertices, for which this function supplies no vertex data.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(1);
}

}  // namespace zentrox
