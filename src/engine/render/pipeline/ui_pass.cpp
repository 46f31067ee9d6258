/*
 * Draws a UI layer over a target, batch by batch in the layer's order, so that later batches cover
 * earlier ones. The triangles are uploaded once, and each batch then picks its range of indices,
 * its program, its blending and its clip rectangle.
 */
#include "engine/render/pipeline/ui_pass.h"

#include "engine/render/material.h"
#include "engine/render/pipeline/device.h"
#include "engine/render/pipeline/view.h"
#include "engine/render/texture.h"
#include "engine/render/ui_layer.h"

namespace zentrox {
namespace {

const PropertyId kMainTex{"_MainTex"};
const PropertyId kColor{"_Color"};
const PropertyId kPixelToClip{"uPixelToClip"};

// Sets the blending and gives the program for a batch, or null when its material has none to use,
// in which case the batch is skipped.
const GlProgram* Prepare(Device& device, const UiBatch& batch) {
    const bool isText = batch.texture && batch.texture->channels() == Texture::Channels::Grey;
    const std::string keywords = isText ? "DISTANCE_FIELD" : "";
    const bool adds = batch.material && batch.material->blend() == Blend::Additive;
    Device::SetFlatState(adds ? GlBlend::PremultipliedAdditive : GlBlend::Premultiplied);

    if (batch.material) {
        return device.Use(*batch.material, nullptr, keywords);
    }
    const GlProgram& plain = device.Use("shaders/ui", keywords);
    plain.Set(kColor, 1.0f);
    // A plain white stand-by for batches without a texture; Draw sets the batch's own over it
    // where there is one.
    plain.Set(kMainTex, device.white());
    return &plain;
}

}  // namespace

UiPass::UiPass()
    : _triangles(sizeof(UiVertex), {{kPositionSlot, 2, offsetof(UiVertex, position)},
                                    {kNormalSlot, 1, offsetof(UiVertex, edge)},
                                    {kUvSlot, 2, offsetof(UiVertex, uv)},
                                    {kColorSlot, 4, offsetof(UiVertex, color)}}) {}

void UiPass::Draw(Device& device, const UiLayer& layer, const GlTarget& target, const PixelRect& area) const {
    _triangles.Upload(std::as_bytes(std::span(layer.vertices)), layer.indices);
    target.Bind();
    // Two scales, then two offsets: on a target 1920 wide, pixel 0 lands at -1, pixel 960 at 0 and
    // pixel 1920 at 1.
    const glm::vec4 pixelToClip(2.0f / glm::vec2(target.shape().width, target.shape().height), -1, -1);

    for (const UiBatch& batch : layer.batches) {
        // A batch's own rectangle can only narrow the area. If nothing is left, no program is
        // prepared.
        const PixelRect clip = batch.scissor ? area.Intersect(SnapToPixels(*batch.scissor)) : area;
        const GlProgram* program = clip.empty() ? nullptr : Prepare(device, batch);
        if (!program) {
            continue;
        }
        if (batch.texture) {
            // Set for each batch, since two batches may share a texture and differ in whether it
            // repeats.
            batch.texture->gpu().SetRepeat(batch.repeatsTexture);
            program->Set(kMainTex, batch.texture->gpu());
        }
        program->Set(kPixelToClip, pixelToClip);
        glScissor(clip.x, clip.y, clip.width, clip.height);
        _triangles.Draw(batch.firstIndex, batch.indexCount);
    }
}

}  // namespace zentrox
