/*
 * Turns materials, views and draw lists into OpenGL state and draw calls. A draw list is sent with
 * Upload, which notes where each batch's poses start; then, for a batch, Use selects the program
 * and its values, and Draw binds the poses and issues the call. Mesh buffers are made on first
 * drawing and freed by EndFrame once their mesh is gone, while shaders are kept. The methods
 * change the state of the current context, so their order matters.
 */
#include "engine/render/pipeline/device.h"

#include "engine/assets/mesh.h"
#include "engine/render/pipeline/noise_picture.h"
#include "engine/render/pipeline/view_lighting.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace zentrox {
namespace {

GlTexture UploadTiling(Picture picture) {
    // Row 0 of a Picture is the top one, but OpenGL takes the first row as the bottom one.
    picture.FlipVertically();
    GlTexture texture(picture.width(), picture.height(), GlFormat::Rgba8, true);
    texture.UploadRows(0, picture.height(), picture.pixels().data());
    texture.SetRepeat(true);
    return texture;
}

/// A shader learns which of its textures are set through keywords such as `HAS_MainTex`.
void AppendTextureKeywords(std::string& keywords, const MaterialProperties& properties) {
    for (const MaterialProperties::Value& value : properties.values()) {
        if (value.texture) {
            // The name brings its own underscore: "_MainTex" gives " HAS_MainTex". The space parts
            // it from the keyword before.
            keywords += " HAS" + value.id.name();
        }
    }
}

}  // namespace

GlBlend ToGlBlend(Blend blend) {
    if (blend == Blend::Opaque) {
        return GlBlend::Replace;
    }
    return blend == Blend::Alpha ? GlBlend::Alpha : GlBlend::Additive;
}

Device::Device()
    : _white(UploadTiling(Picture(1, 1, {255, 255, 255, 255}))),
      _noise(UploadTiling(MakeNoisePicture())),
      _effects(sizeof(EffectVertex), {{kPositionSlot, 3, offsetof(EffectVertex, position)},
                                      {kNormalSlot, 3, offsetof(EffectVertex, normal)},
                                      {kUvSlot, 2, offsetof(EffectVertex, uv)},
                                      {kColorSlot, 4, offsetof(EffectVertex, color)}}) {
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // Counted in poses, since Upload places batches by pose. This relies on one size dividing the
    // other: if a Pose took 64 bytes, an alignment of 256 would give 4, and an alignment smaller
    // than a Pose gives 1.
    _poseAlignment = std::max<size_t>(alignment / sizeof(Pose), 1);
    // Bound here once and not again by this class, so other textures must stay off this unit.
    _noise.Bind(GlProgram::kNoiseUnit);
    // Lets a surface pass where its depth equals what is already there, as when the same geometry
    // is drawn a second time.
    glDepthFunc(GL_LEQUAL);
    // Gives the view block a buffer with defined contents before the first real view is set.
    SetView({});
}

void Device::EndFrame() {
    _targets.EndFrame();
    // The map holds meshes weakly, so it does not keep them alive; this is where the buffers of
    // dead ones go.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.source.expired(); });
}

const GlProgram& Device::Use(const std::string& shaderId, const std::string& keywords) {
    // If loading throws, the empty entry stays and the next call tries again.
    AssetRef<Shader>& shader = _shaders[shaderId];
    if (!shader) {
        shader = Assets::Load<Shader>(shaderId);
    }
    const GlProgram* program = shader->Variant(keywords);
    if (!program) {
        throw std::runtime_error("nothing can be drawn without " + shaderId);
    }
    program->Use();
    return *program;
}

const GlProgram* Device::Use(const Material& material, const MaterialProperties* overrides, std::string keywords) {
    for (const std::string& keyword : material.keywords()) {
        // Appends to what the caller passed: "A" with the keyword "_DAMAGED" and a "_MainTex" set
        // becomes "A _DAMAGED HAS_MainTex".
        keywords += ' ' + keyword;
    }
    AppendTextureKeywords(keywords, material);
    if (overrides) {
        AppendTextureKeywords(keywords, *overrides);
    }

    // Holds on to the shader after the last material with it is gone, so its compiled variants
    // survive.
    _shaders.try_emplace(material.shader()->id(), material.shader());
    const GlProgram* program = material.shader()->Variant(std::move(keywords));
    if (!program) {
        // The program used before is still current at this point, so the caller has to skip the
        // draw.
        return nullptr;
    }
    program->Use();
    for (const GlProgram::Uniform& uniform : program->uniforms()) {
        // Uniforms that belong to no property are left for the caller to set.
        if (uniform.property) {
            SetProperty(uniform, material, overrides);
        }
    }
    return program;
}

void Device::SetProperty(const GlProgram::Uniform& uniform, const MaterialProperties& material,
                         const MaterialProperties* overrides) const {
    // An override replaces the material's whole entry. If it has numbers but no texture, a texture
    // uniform gets white, not the material's texture.
    const MaterialProperties::Value* value = overrides ? overrides->Find(uniform.id) : nullptr;
    if (!value) {
        value = material.Find(uniform.id);
    }

    if (uniform.textureUnit >= 0) {
        if (value && value->texture) {
            // Repeating is a state of the texture itself, so it is set again at each use in case
            // another user changed it.
            value->texture->gpu().SetRepeat(true);
        }
        (value && value->texture ? value->texture->gpu() : _white).Bind(uniform.textureUnit);
        return;
    }

    // Kept between calls to save an allocation for each uniform, which means that two threads must
    // not be in here at once.
    static std::vector<glm::vec4> elements;
    elements.clear();
    for (size_t index = 0; value && index < value->elements.size(); ++index) {
        elements.push_back(std::bit_cast<glm::vec4>(value->elements[index]));
    }
    // Comes before the colour conversion, so that a fallback colour is converted to linear as
    // well.
    if (elements.empty()) {
        elements.push_back(uniform.property->fallback);
    }
    if (uniform.property->isColor) {
        std::ranges::transform(elements, elements.begin(), [](glm::vec4 c) { return ToLinear({c.r, c.g, c.b, c.a}); });
    }
    GlProgram::Upload(uniform, elements);
}

void Device::SetBlend(GlBlend blend) {
    glEnable(GL_BLEND);
    switch (blend) {
        case GlBlend::Replace:
            glDisable(GL_BLEND);
            break;
        case GlBlend::Alpha:
            // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GlBlend::Additive:
            // Adds light but keeps the target's alpha, as a glow covers nothing.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case GlBlend::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GlBlend::PremultipliedAdditive:
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void Device::SetFlatState(GlBlend blend) {
    SetBlend(blend);
    // Both stay off afterwards; whoever draws meshes next has to turn on what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void Device::SetView(const ViewBlock& block) {
    // This also binds the buffer to the plain GL_UNIFORM_BUFFER target, which the next call fills.
    glBindBufferBase(GL_UNIFORM_BUFFER, GlProgram::kViewBlock, _viewBuffer.name());
    glBufferData(GL_UNIFORM_BUFFER, sizeof(block), &block, GL_STREAM_DRAW);
}

void Device::Upload(const DrawList& list) {
    std::vector<Pose> poses;
    _firstPoses.clear();
    for (const DrawList::Batch& batch : list.batches()) {
        // Rounds the start of the batch up to the alignment that glBindBufferRange demands,
        // filling the gap with identity poses. With an alignment of 4, a batch after 5 poses
        // starts at (5 + 3) / 4 * 4 = 8.
        poses.resize((poses.size() + _poseAlignment - 1) / _poseAlignment * _poseAlignment, Pose(glm::mat4(1.0f)));
        // Matched to the batches by index, so the list must be sorted before the upload and stay
        // unchanged until it is drawn.
        _firstPoses.push_back(poses.size());
        poses.insert(poses.end(), batch.poses.begin(), batch.poses.end());
    }
    UploadPoses(std::move(poses));
    if (!list.indices().empty()) {
        _effects.Upload(std::as_bytes(std::span(list.vertices())), list.indices());
    }
}

void Device::UploadPoses(std::vector<Pose> poses) {
    // The last batch, too, must find a whole block behind its first pose.
    poses.resize(poses.size() + Pose::kMostPerDraw, Pose(glm::mat4(1.0f)));
    glBindBuffer(GL_UNIFORM_BUFFER, _poseBuffer.name());
    glBufferData(GL_UNIFORM_BUFFER, std::ssize(poses) * sizeof(Pose), poses.data(), GL_STREAM_DRAW);
}

void Device::BindPoses(size_t first) const {
    // Binds a full block however few poses the batch has; the shader reads no further than its
    // instances or bones.
    glBindBufferRange(GL_UNIFORM_BUFFER, GlProgram::kPosesBlock, _poseBuffer.name(),
                      static_cast<GLintptr>(first * sizeof(Pose)), Pose::kMostPerDraw * sizeof(Pose));
}

void Device::Draw(const DrawList& list, size_t batchIndex) {
    const DrawList::Batch& batch = list.batches()[batchIndex];
    BindPoses(_firstPoses[batchIndex]);
    if (batch.mesh) {
        // The poses of a skinned batch are the bones of one model, not copies of it.
        const int instances = batch.isSkinned ? 1 : static_cast<int>(batch.poses.size());
        BuffersOf(batch.mesh).Draw(batch.firstIndex, batch.indexCount, instances);
    } else {
        _effects.Draw(batch.firstIndex, batch.indexCount);
    }
}

const GlMesh& Device::BuffersOf(const AssetRef<Mesh>& mesh) {
    ResidentMesh& resident = _meshes[mesh.get()];
    // True for a new entry, and also when a mesh has died and another now has its address, whose
    // buffers would otherwise be the old ones. A living mesh is not uploaded again.
    if (resident.source.expired()) {
        resident = {mesh, std::make_unique<GlMesh>(*mesh)};
    }
    return *resident.buffers;
}

}  // namespace zentrox
