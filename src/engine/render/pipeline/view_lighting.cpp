/*
 * Fills the block of lighting values that the shaders read for one view: matrices, atmosphere, the
 * most relevant lamps and the strongest sun. If that sun casts shadows and there are casters, it
 * also fits an orthographic shadow map to them. The resulting `worldToSun` doubles as the signal
 * to the scene pass that a map is to be drawn.
 */
#include "engine/render/pipeline/view_lighting.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/active_set.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace zentrox {
namespace {

struct Sphere {
    Vector3 centre;
    float radius = 0;
};

// Leaves out lights that give nothing or that share no layer with the camera.
std::vector<Light*> LightsOf(const Camera& camera, Light::Kind kind) {
    std::vector<Light*> lights = ActiveSet<Light>::List();
    std::erase_if(lights, [&](const Light* light) {
        return light->kind() != kind || light->intensity() <= 0 || (light->cullingMask() & camera.cullingMask()) == 0;
    });
    return lights;
}

/// The stretch in front of the camera, or the casters themselves where they take less room, as in a model's preview.
Sphere ShadowedSphere(const View& view, const Bounds& casters) {
    constexpr float kCentreAhead = 0.42f;  // of the shadow distance
    constexpr float kFadeMargin = 1.12f;

    const float distance = Environment::current().shadowDistance;
    // With a shadow distance of 50, the centre lies 21 ahead and the radius is 29, so the sphere
    // reaches from 8 behind the eye to 50 in front.
    const Sphere ahead{view.eye + view.rotation * Vector3::forward * (distance * kCentreAhead),
                       distance * (1 - kCentreAhead)};
    // Rounded up to a few sizes, or the edges of shadows would crawl whenever a caster moved.
    const float radius = std::exp2(std::ceil(std::log2(casters.extents().magnitude() * kFadeMargin + 1e-3f) * 3) / 3);
    // Sizes go up in steps of about 1.26, three to a doubling: padded radii of 4.2 and 5 both
    // become about 5.04. The small term added before the logarithm keeps a caster without size
    // from giving a radius of 0, by which the texel snapping would divide.
    return radius < ahead.radius ? Sphere{casters.center(), radius} : ahead;
}

}  // namespace

ViewLighting::ViewLighting(const View& view, std::span<const Drawable> drawables, const Material& sky) {
    block.worldToClip = view.worldToClip;
    block.clipToWorld = glm::inverse(view.worldToClip);
    block.eye = {ToGlm(view.eye), Time::now()};
    AddAtmosphere(sky);
    AddLamps(view);
    AddSun(view, drawables);
}

void ViewLighting::AddAtmosphere(const Material& sky) {
    const Atmosphere& atmosphere = Environment::current();
    // A sky shader need not have these colours; the ambient ones stand in for those it lacks.
    const auto skyColor = [&sky](PropertyId id, Color fallback) {
        return ToLinear(sky.shader()->HasProperty(id) ? sky.GetColor(id) : fallback);
    };

    block.ambientSky = ToLinear(atmosphere.ambientSky);
    block.ambientEquator = ToLinear(atmosphere.ambientEquator);
    block.ambientGround = ToLinear(atmosphere.ambientGround);
    // Clouds and haze make the sky that a shell mirrors paler than its zenith.
    block.skyZenith = glm::mix(skyColor("_ZenithColor", atmosphere.ambientSky), block.ambientSky, 0.6f);
    block.skyHorizon = skyColor("_HorizonColor", atmosphere.ambientEquator);
    block.skyGround = skyColor("_GroundColor", atmosphere.ambientGround);
    block.fogColor = ToLinear(atmosphere.fogColor);
    // Also guards the division: without a positive half distance, the fog values are left
    // untouched.
    if (atmosphere.fogHalfDistance > 0) {
        block.fog = {atmosphere.fogStart, 1 / atmosphere.fogHalfDistance, atmosphere.fogOpacity, 0};
    }
}

void ViewLighting::AddLamps(const View& view) {
    const Frustum frustum(view.worldToClip);
    std::vector<Light*> lamps = LightsOf(view.camera, Light::Kind::Point);
    std::erase_if(lamps, [&frustum](const Light* lamp) {
        // A cube with sides of twice the range just holds the lamp's sphere.
        const Bounds reach = Bounds::Around(lamp->transform().position(), Vector3::one * (2 * lamp->range()));
        return lamp->range() <= 0 || !frustum.Touches(reach);
    });
    // Distance is measured in ranges, so a lamp 10 away with a range of 20 (0.5) comes before one
    // 4 away with a range of 5 (0.8). Lamps past the limit below are dropped from the end. Ranges
    // of 0 are already gone, so the division holds.
    std::ranges::stable_sort(lamps, {}, [&view](const Light* lamp) {
        return Distance(view.eye, lamp->transform().position()) / lamp->range();
    });

    const int count =
        std::min({static_cast<int>(lamps.size()), RenderQuality::current().lampCount, ViewBlock::kMostLamps});
    for (int index = 0; index < count; ++index) {
        const Light& lamp = *lamps[index];
        block.lampPositions[index] = {ToGlm(lamp.transform().position()), 1 / Square(lamp.range())};
        block.lampColors[index] = ToLinear(lamp.color()) * lamp.intensity();
    }
    block.lampCount.x = count;
}

void ViewLighting::AddSun(const View& view, std::span<const Drawable> drawables) {
    const std::vector<Light*> suns = LightsOf(view.camera, Light::Kind::Sun);
    if (suns.empty()) {
        return;
    }
    // Needs at least one sun, hence the return above. Of equally strong ones, the first is taken.
    const Light& sun = *std::ranges::max(suns, {}, &Light::intensity);
    block.sunDirection = {ToGlm(-sun.transform().forward()), sun.shadowStrength()};
    block.sunColor = ToLinear(sun.color()) * sun.intensity();
    if (sun.shadowStrength() > 0 && RenderQuality::current().shadowMapSize > 0) {
        FitShadowMap(view, sun.transform().rotation(), drawables);
    }
}

void ViewLighting::FitShadowMap(const View& view, Quaternion sunRotation, std::span<const Drawable> drawables) {
    std::optional<Bounds> casters;
    for (const Drawable& drawable : drawables) {
        if (drawable.renderer->castsShadows()) {
            Enclose(casters, drawable.bounds);
        }
    }
    // `worldToSun` stays empty, and no shadow map is drawn.
    if (!casters) {
        return;
    }

    // Only turns, without moving to the sun's position, so the texel grid below stays fixed in the
    // world.
    const glm::mat4 toSun = ToMatrix({}, sunRotation.inverse());
    const auto mapSize = static_cast<float>(RenderQuality::current().shadowMapSize);
    const auto [worldCentre, radius] = ShadowedSphere(view, *casters);
    // The width of one texel in the world: a radius of 32 on a map of 2048 gives 0.03125.
    const float texel = 2 * radius / mapSize;
    // The map moves in whole texels, so that still things keep still shadows while the camera moves.
    const glm::vec3 centre = glm::round(ToGlm(sunRotation.inverse() * worldCentre) / texel) * texel;
    // Starts at the caster nearest the sun, so that one outside the sphere can still shadow what
    // is inside. The limits keep the whole sphere in range and stop a far caster from using up the
    // depth precision: with a radius of 10 around 0, the start lies between -80 and -10.
    const float nearest = std::clamp(Transformed(*casters, toSun).min.z, centre.z - 8 * radius, centre.z - radius);

    worldToSun = glm::orthoLH_NO(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius, nearest,
                                 centre.z + 3 * radius) *
                 toSun;
    // Halves and shifts clip space from -1 to 1 into the 0 to 1 of texture coordinates and stored
    // depth.
    block.worldToShadow = ToMatrix(Vector3::one / 2, {}, Vector3::one / 2) * *worldToSun;
    block.shadowTexel = {1 / mapSize, texel, 0, 0};
}

}  // namespace zentrox
