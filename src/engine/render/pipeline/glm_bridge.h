#pragma once

#include <optional>

#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/math/color.h"
#include "engine/core/math/geometry.h"
#include "engine/core/math/quaternion.h"

namespace zentrox {

class Transform;

inline glm::vec3 ToGlm(Vector3 vector) { return {vector.x, vector.y, vector.z}; }
inline Vector3 FromGlm(glm::vec3 vector) { return {vector.x, vector.y, vector.z}; }

/// Decodes sRGB. A colour above 1 keeps its hue and is that many times brighter.
glm::vec4 ToLinear(Color color);

glm::mat4 ToMatrix(Vector3 position, Quaternion rotation, Vector3 scale = Vector3::one);
glm::mat4 LocalToWorld(const Transform& transform);

/// The axis-aligned box around a transformed one.
Bounds Transformed(const Bounds& bounds, const glm::mat4& matrix);
/// Grows `all` to hold `more`; an empty one becomes `more`.
void Enclose(std::optional<Bounds>& all, const Bounds& more);

}  // namespace zentrox
