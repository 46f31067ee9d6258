#pragma once

#include <map>

#include "engine/render/gl/gl_mesh.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/target_pool.h"
#include "engine/render/material.h"
#include "engine/render/pipeline/draw_list.h"

namespace zentrox {

class Shader;
struct ViewBlock;

/// How a draw call mixes into the target; the premultiplied forms serve the UI and layered cameras.
enum class GlBlend { Replace, Alpha, Additive, Premultiplied, PremultipliedAdditive };

/// The blending that a material's mode asks for.
GlBlend ToGlBlend(Blend blend);

/// What all passes share on the graphics processor, and the steps from a material to a draw call.
class Device {
public:
    /// Needs a context.
    Device();

    TargetPool& targets() { return _targets; }
    const GlTexture& white() const { return _white; }

    /// Frees what has gone out of use.
    void EndFrame();

    /// Puts one of the engine's own shaders to use. Throws when it does not compile.
    const GlProgram& Use(const std::string& shaderId, const std::string& keywords = "");
    /// Puts a material's shader and values to use. Null when the shader does not compile.
    const GlProgram* Use(const Material& material, const MaterialProperties* overrides, std::string keywords);

    static void SetBlend(GlBlend blend);
    /// For full-screen and UI drawing: no depth, and no culling.
    static void SetFlatState(GlBlend blend);

    void SetView(const ViewBlock& block);
    /// Sends a list's poses and effect triangles, after which its batches can be drawn.
    void Upload(const DrawList& list);
    void Draw(const DrawList& list, size_t batchIndex);

private:
    struct ResidentMesh {
        std::weak_ptr<Mesh> source;
        std::unique_ptr<GlMesh> buffers;
    };

    const GlMesh& BuffersOf(const AssetRef<Mesh>& mesh);
    void UploadPoses(std::vector<Pose> poses);
    void BindPoses(size_t first) const;
    void SetProperty(const GlProgram::Uniform& uniform, const MaterialProperties& material,
                     const MaterialProperties* overrides) const;

    TargetPool _targets;
    GlTexture _white;
    GlTexture _noise;
    GlBuffer _viewBuffer;
    GlBuffer _poseBuffer;
    GlStream _effects;
    size_t _poseAlignment = 1;  ///< in poses
    std::vector<size_t> _firstPoses;
    std::map<const Mesh*, ResidentMesh> _meshes;
    std::map<std::string, AssetRef<Shader>> _shaders;  ///< kept, so that a new scene compiles nothing twice
};

}  // namespace zentrox
