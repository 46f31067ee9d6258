#pragma once

#include "bake/model/skeleton.h"

namespace zentrox::bake {

/// The bytes of a binary glTF file with one mesh, and a primitive for each material, all on the same vertices.
/// Coordinates stay in engine space, so a viewer that follows the format's right-handed rule shows the model mirrored.
std::string EncodeGlb(const Geometry& geometry, const std::vector<std::string>& materials, const Skeleton& skeleton);

}  // namespace zentrox::bake
