/*
 * Renders one view into a borrowed picture in linear light. Drawables on the camera's layers are
 * collected, those in its frustum are batched and sorted, and the lighting is worked out before
 * any drawing, because it decides whether there is a shadow map and from which matrix. Opaque
 * batches then fill the depth that the sky and the see-through batches are tested against. GL
 * state carries over from one step to the next, so each step sets what it depends on.
 */
#include "engine/render/pipeline/scene_pass.h"

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/pipeline/device.h"
#include "engine/render/pipeline/view_lighting.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"

namespace zentrox {
namespace {

const PropertyId kWorldToSun{"uWorldToSun"};
const PropertyId kWorldToMarks{"uWorldToMarks"};

void Switch(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

// The fallback is loaded once, on the first call, and kept. The lighting reads its colours from
// the same material, so it matches the sky that is drawn.
const Material& SkyMaterial() {
    static const AssetRef<Material> clearDay = Assets::Load<Material>("materials/sky");
    const AssetRef<Material>& chosen = Environment::current().sky;
    return chosen ? *chosen : *clearDay;
}

// Takes drawables that the camera's frustum has not culled and tests them against the sun's own
// volume instead.
std::shared_ptr<GlTarget> DrawShadowMap(Device& device, const View& view, const glm::mat4& worldToSun,
                                        std::span<const Drawable> drawables) {
    const Frustum frustum(worldToSun);
    DrawList list(view.eye, view.rotation);
    for (const Drawable& drawable : drawables) {
        if (drawable.renderer->castsShadows() && frustum.Touches(drawable.bounds)) {
            list.Add(*drawable.renderer, drawable.bounds);
        }
    }

    const int size = RenderQuality::current().shadowMapSize;
    const auto map = device.targets().Borrow({size, size, std::nullopt, GlFormat::ShadowDepth});
    map->Bind();
    GlTarget::Clear(Color::clear);
    Device::SetFlatState(GlBlend::Replace);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, so that lit surfaces don't shadow
    // themselves through rounding. It is switched off again below, or the scene's own depths would
    // shift as well.
    glPolygonOffset(1.5f, 2);

    device.Upload(list);
    for (size_t index = 0; index < list.batches().size(); ++index) {
        // Strips have no mesh, so particles and ribbons cast no shadow, and neither do see-through
        // materials.
        if (const DrawList::Batch& batch = list.batches()[index];
            batch.mesh && batch.material->blend() == Blend::Opaque) {
            Switch(GL_CULL_FACE, !batch.material->isTwoSided());
            glFrontFace(batch.isMirrored ? GL_CCW : GL_CW);
            device.Use("shaders/shadow", batch.isSkinned ? "SKINNED" : "").Set(kWorldToSun, worldToSun);
            device.Draw(list, index);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return map;
}

void SetState(const DrawList::Batch& batch) {
    const Material& material = *batch.material;
    Switch(GL_DEPTH_TEST, material.testsDepth());
    // Strips have no mesh and are drawn from both sides.
    Switch(GL_CULL_FACE, batch.mesh && !material.isTwoSided());
    // Mirroring reverses the winding of triangles. Without the swap, culling would remove the
    // faces that should be seen.
    glFrontFace(batch.isMirrored ? GL_CCW : GL_CW);
    // See-through batches write no depth, so one of them can't hide another that is drawn later.
    glDepthMask(material.blend() == Blend::Opaque);
    Device::SetBlend(ToGlBlend(material.blend()));
}

std::string KeywordsOf(const DrawList::Batch& batch) {
    // Indexed by the value of the blend mode, so the order must follow that enum. The leading
    // spaces let the parts be joined, as in "SHADOWS BLEND_ALPHA SKINNED".
    constexpr std::array kBlendKeywords{" BLEND_OPAQUE", " BLEND_ALPHA", " BLEND_ADDITIVE"};
    return std::string(kBlendKeywords[static_cast<size_t>(batch.material->blend())]) +
           (batch.isSkinned ? " SKINNED" : "");
}

// Called twice on the same sorted list, once for each value of `opaque`, so that the sky can be
// drawn in between.
void DrawBatches(Device& device, const DrawList& list, bool opaque, const std::string& viewKeywords) {
    for (size_t index = 0; index < list.batches().size(); ++index) {
        const DrawList::Batch& batch = list.batches()[index];
        if ((batch.material->blend() == Blend::Opaque) != opaque) {
            continue;
        }
        SetState(batch);
        if (const GlProgram* program = device.Use(*batch.material, batch.overrides, viewKeywords + KeywordsOf(batch))) {
            if (batch.worldToMarks) {
                program->Set(kWorldToMarks, *batch.worldToMarks);
            }
            device.Draw(list, index);
        }
    }
}

void DrawSky(Device& device) {
    Device::SetFlatState(GlBlend::Replace);
    glEnable(GL_DEPTH_TEST);
    // The sky leaves the depth as the opaque batches made it, so that it can't hide the
    // see-through ones that follow.
    glDepthMask(GL_FALSE);
    if (device.Use(SkyMaterial(), nullptr, "")) {
        DrawFullScreen();
    }
}

TargetShape SceneShape(const View& view) {
    const RenderQuality& quality = RenderQuality::current();
    const auto scaled = [&](int size) {
        // At a scale of 0.75, 1920 by 1080 becomes 1440 by 810. A tiny area still gets one pixel.
        return std::max(RoundToInt(static_cast<float>(size) * quality.resolutionScale), 1);
    };
    return {scaled(view.area.width), scaled(view.area.height), GlFormat::Hdr, GlFormat::Depth,
            quality.antiAliasing == AntiAliasing::Multisample};
}

}  // namespace

std::shared_ptr<GlTarget> DrawScene(Device& device, const View& view, std::span<const Drawable> drawables) {
    const Frustum frustum(view.worldToClip);
    std::vector<Drawable> onLayers;
    DrawList list(view.eye, view.rotation, view.camera.fieldOfView());
    for (const Drawable& drawable : drawables) {
        if ((drawable.layerBit & view.camera.cullingMask()) != 0) {
            // Kept before the frustum test, because something out of sight can still throw its
            // shadow into view.
            onLayers.push_back(drawable);
            if (frustum.Touches(drawable.bounds)) {
                list.Add(*drawable.renderer, drawable.bounds);
            }
        }
    }
    const bool showsSky = view.camera.clear() == Camera::Clear::Sky;
    if (list.batches().empty() && !showsSky) {
        return nullptr;
    }
    list.Sort();

    const ViewLighting lighting(view, onLayers, SkyMaterial());
    device.SetView(lighting.block);
    std::string keywords;
    // Declared outside the branch so that the map stays borrowed until the batches that sample it
    // are drawn.
    std::shared_ptr<GlTarget> shadowMap;
    // Empty when there is no sun, no caster, or shadows are turned off; the shaders then get no
    // shadow keyword.
    if (lighting.worldToSun) {
        shadowMap = DrawShadowMap(device, view, *lighting.worldToSun, onLayers);
        shadowMap->depth().Bind(GlProgram::kShadowUnit);
        keywords = RenderQuality::current().softShadows ? "SHADOWS SOFT_SHADOWS" : "SHADOWS";
    }

    const auto scene = device.targets().Borrow(SceneShape(view));
    scene->Bind();
    GlTarget::Clear(Color::clear);
    // Comes after the shadow pass, which uploads a list of its own to the same device.
    device.Upload(list);
    DrawBatches(device, list, true, keywords);
    if (showsSky) {
        DrawSky(device);
    }
    DrawBatches(device, list, false, keywords);
    scene->Resolve();
    return scene;
}

}  // namespace zentrox
