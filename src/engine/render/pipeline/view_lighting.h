#pragma once

#include "engine/render/pipeline/view.h"

namespace zentrox {

class Material;

/// The shaders' "View" block, as `view.glsl` describes it.
struct ViewBlock {
    static constexpr int kMostLamps = 8;

    glm::mat4 worldToClip{1.0f};
    glm::mat4 clipToWorld{1.0f};
    glm::mat4 worldToShadow{1.0f};
    glm::vec4 eye{0.0f};
    glm::vec4 sunDirection{0.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 sunColor{0.0f};
    glm::vec4 ambientSky{0.0f};
    glm::vec4 ambientEquator{0.0f};
    glm::vec4 ambientGround{0.0f};
    glm::vec4 skyZenith{0.0f};
    glm::vec4 skyHorizon{0.0f};
    glm::vec4 skyGround{0.0f};
    glm::vec4 fogColor{0.0f};
    glm::vec4 fog{0.0f};
    glm::vec4 shadowTexel{0.0f};
    std::array<glm::vec4, kMostLamps> lampPositions{};
    std::array<glm::vec4, kMostLamps> lampColors{};
    glm::ivec4 lampCount{0};
};

/// The light that a view sees.
struct ViewLighting {
    /// `drawables` are those on the camera's layers, in sight or not.
    ViewLighting(const View& view, std::span<const Drawable> drawables, const Material& sky);

    ViewBlock block;
    /// The projection of the shadow map. Nothing when no shadows fall.
    std::optional<glm::mat4> worldToSun;

private:
    void AddAtmosphere(const Material& sky);
    void AddLamps(const View& view);
    void AddSun(const View& view, std::span<const Drawable> drawables);
    void FitShadowMap(const View& view, Quaternion sunRotation, std::span<const Drawable> drawables);
};

}  // namespace zentrox
