/*
 * Carries colours, transforms and boxes over into the glm types that the render pipeline
 * calculates with.
 */
#include "engine/render/pipeline/glm_bridge.h"

#include "engine/scene/transform.h"

namespace zentrox {

glm::vec4 ToLinear(Color color) {
    // The brightest channel is divided out before the curve and multiplied back after it. Beside a
    // channel of 2, a channel of 1 is decoded as 0.5, about 0.214, and comes back as about 0.43.
    const float brightness = std::max({color.r, color.g, color.b, 1.0f});
    const auto decode = [brightness](float channel) {
        const float encoded = channel / brightness;
        return brightness * (encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f));
    };
    return {decode(color.r), decode(color.g), decode(color.b), color.a};
}

glm::mat4 ToMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto axis = [&](Vector3 unit) { return glm::vec4(ToGlm(rotation * Scale(unit, scale)), 0); };
    return {axis(Vector3::right), axis(Vector3::up), axis(Vector3::forward), glm::vec4(ToGlm(position), 1)};
}

glm::mat4 LocalToWorld(const Transform& transform) {
    return ToMatrix(transform.position(), transform.rotation(), transform.worldScale());
}

Bounds Transformed(const Bounds& bounds, const glm::mat4& matrix) {
    // With absolute axes, no negative term can cancel part of the size: a quarter turn about z
    // simply swaps width and height.
    const glm::mat3 reach(glm::abs(glm::vec3(matrix[0])), glm::abs(glm::vec3(matrix[1])),
                          glm::abs(glm::vec3(matrix[2])));
    return Bounds::Around(FromGlm(matrix * glm::vec4(ToGlm(bounds.center()), 1)),
                          FromGlm(reach * ToGlm(bounds.size())));
}

void Enclose(std::optional<Bounds>& all, const Bounds& more) {
    all = all ? Bounds{Min(all->min, more.min), Max(all->max, more.max)} : more;
}

}  // namespace zentrox
