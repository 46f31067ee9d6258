#pragma once

#include <span>

#include "engine/core/ref.h"

namespace zentrox {

class Collider;

namespace ColliderUtil {

/// A rough total, for weighing parts against each other. Triggers and meshes count for nothing, and overlaps twice.
float CalcVolume(std::span<const Ref<Collider>> colliders);

}  // namespace ColliderUtil

}  // namespace zentrox
