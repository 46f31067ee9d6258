#pragma once

#include "bake/model/geometry.h"

namespace zentrox::bake {

/// Darkens each vertex by how much of its sky the model hides, as a model's `occlusion` asks. Colours must be linear.
void BakeOcclusion(Geometry& geometry, const Recipe& recipe);

}  // namespace zentrox::bake
