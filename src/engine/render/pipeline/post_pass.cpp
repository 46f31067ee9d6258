/*
 * Turns a view's linear scene picture into the finished one on its target. DrawPost grades
 * straight onto the target when no other pass has to follow; otherwise it grades into a borrowed
 * picture and draws that through the camera's filter or a copy shader. Grading first derives the
 * bloom and out-of-focus pictures from shrunken copies of the scene. All these passes share the
 * bound target, the program in use and the blending, so their order matters.
 */
#include "engine/render/pipeline/post_pass.h"

#include "engine/render/camera.h"
#include "engine/render/pipeline/device.h"
#include "engine/render/post_volume.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_texture.h"

namespace zentrox {
namespace {

using Borrowed = std::shared_ptr<GlTarget>;

const PropertyId kMainTex{"_MainTex"};

/// One blur from `source` into `target`, reaching `reach` texels of the source.
void Blur(const GlProgram& program, const GlTarget& source, const GlTarget& target, float reach) {
    // The program must already be the one in use, and the blending is whatever the caller left
    // set: replacing while shrinking, mixing while bloom is gathered.
    target.Bind();
    program.Set(kMainTex, source.color());
    program.Set("uStep", reach / glm::vec4(source.shape().width, source.shape().height, 1, 1));
    DrawFullScreen();
}

Borrowed Shrink(Device& device, const GlProgram& program, const GlTarget& source, int divisor) {
    const TargetShape& shape = source.shape();
    // Integer division could reach 0 on a tiny view, so each side stays at least 1.
    Borrowed smaller = device.targets().Borrow(
        {std::max(shape.width / divisor, 1), std::max(shape.height / divisor, 1), GlFormat::Hdr});
    Blur(program, source, *smaller, 1);
    return smaller;
}

Borrowed MakeBloom(Device& device, const GlTarget& scene, float threshold) {
    constexpr int kSmallestHeight = 24;
    constexpr float kSpread = 0.55f;  // the share of each level that comes from the wider ones

    const GlProgram& brightPass = device.Use("shaders/post/blur", "BRIGHT_PASS");
    brightPass.Set("uThreshold", threshold);
    std::vector<Borrowed> levels{Shrink(device, brightPass, scene, 4)};

    const GlProgram& blur = device.Use("shaders/post/blur");
    // A scene 1080 high gives levels of 270, 135, 67, 33 and 16, and stops there because 16 is no
    // longer above 24.
    while (levels.back()->shape().height > kSmallestHeight) {
        levels.push_back(Shrink(device, blur, *levels.back(), 2));
    }
    Device::SetBlend(GlBlend::Alpha);
    blur.Set("uWeight", kSpread);
    // Runs from the smallest level to the largest, so each level already holds the wider ones when
    // it is mixed into the next. The other way round, the widest glow would never reach the first
    // level, which is the one returned.
    for (size_t level = levels.size() - 1; level > 0; --level) {
        Blur(blur, *levels[level], *levels[level - 1], 0.6f);
    }
    // Later blurs, and a grade into a borrowed picture, set no blending of their own and rely on
    // overwriting.
    Device::SetBlend(GlBlend::Replace);
    return levels.front();
}

Borrowed MakeDefocused(Device& device, const GlTarget& scene) {
    constexpr int kLargestHeight = 280;

    const GlProgram& blur = device.Use("shaders/post/blur");
    Borrowed blurred = Shrink(device, blur, scene, 2);
    while (blurred->shape().height > kLargestHeight) {
        // The old picture is let go only once the new one has been drawn from it. A height of 1080
        // goes to 540 and then 270, and the last blur keeps that size.
        blurred = Shrink(device, blur, *blurred, 2);
    }
    return Shrink(device, blur, *blurred, 1);
}

/// Exposure and white balance, as factors on the three channels.
glm::vec4 Gain(const PostSettings& settings) {
    // In powers of two: with no exposure, a temperature of 100 multiplies red by about 1.34 and
    // blue by 0.65 and leaves green alone; -100 does the reverse.
    constexpr glm::vec4 kStopsAtWarmest{0.42f, 0.0f, -0.62f, 0.0f};
    return glm::exp2(settings.exposure + kStopsAtWarmest * (settings.temperature / 100));
}

void Grade(Device& device, const Camera& camera, const GlTarget& scene, const std::function<void()>& bindOutput) {
    const PostSettings settings = camera.usesPostProcessing() ? PostVolume::Blend() : PostSettings{.bloom = 0};

    Device::SetFlatState(GlBlend::Replace);
    const bool blooms = settings.bloom > 0 && RenderQuality::current().bloom;
    // Both pictures are held in locals until the grade that samples them has been drawn.
    const Borrowed bloom = blooms ? MakeBloom(device, scene, settings.bloomThreshold) : nullptr;
    const Borrowed defocused = settings.depthOfField > 0 ? MakeDefocused(device, scene) : nullptr;

    const GlProgram& grade =
        device.Use("shaders/post/grade", std::string(bloom ? "BLOOM" : "") + (defocused ? " DEPTH_OF_FIELD" : ""));
    grade.Set(kMainTex, scene.color());
    grade.Set("uGain", Gain(settings));
    grade.Set("uGrade", glm::vec4(settings.saturation, settings.contrast, settings.vignette, 0));
    if (bloom) {
        grade.Set("uBloom", bloom->color());
        grade.Set("uBloomIntensity", settings.bloom);
    }
    if (defocused) {
        grade.Set("uBlurred", defocused->color());
        grade.Set("uDepth", scene.depth());
        grade.Set("uFocus", glm::vec4(settings.focusDistance, Clamp01(settings.depthOfField), camera.nearPlane(),
                                      camera.farPlane()));
    }
    // Comes after the bloom and blur passes, which bind targets of their own.
    bindOutput();
    DrawFullScreen();
}

}  // namespace

void DrawThrough(Device& device, const Material& material, const GlTexture& source) {
    if (const GlProgram* program = device.Use(material, nullptr, "")) {
        program->Set(kMainTex, source);
        DrawFullScreen();
    }
}

void DrawPost(Device& device, const View& view, const GlTarget& scene, const GlTarget& target) {
    const auto bindTarget = [&] {
        target.Bind(view.area);
        // A view without a sky is blended over what the target already shows; replacing would wipe
        // that out where the view is empty.
        Device::SetBlend(view.camera.clear() == Camera::Clear::Sky ? GlBlend::Replace : GlBlend::Premultiplied);
    };
    const RenderQuality& quality = RenderQuality::current();
    const Camera::Filter& filter = view.camera.filter();
    const bool smoothsEdges = quality.antiAliasing == AntiAliasing::Edges;
    // The shortcut needs a scene with as many pixels as the view's area, since the grade is then
    // the last pass.
    if (!smoothsEdges && !filter.material && quality.resolutionScale == 1) {
        Grade(device, view.camera, scene, bindTarget);
        return;
    }

    const Borrowed graded = device.targets().Borrow({scene.shape().width, scene.shape().height});
    Grade(device, view.camera, scene, [&graded] { graded->Bind(); });
    // A filter with its own output leaves the view unfiltered: its result goes there, and the
    // plain graded picture is copied to the view below.
    if (filter.material && filter.output) {
        filter.output->target().Bind();
        DrawThrough(device, *filter.material, graded->color());
    }

    bindTarget();
    if (filter.material && !filter.output) {
        DrawThrough(device, *filter.material, graded->color());
    } else {
        device.Use("shaders/post/copy", smoothsEdges ? "SMOOTH_EDGES" : "").Set(kMainTex, graded->color());
        DrawFullScreen();
    }
}

}  // namespace zentrox
