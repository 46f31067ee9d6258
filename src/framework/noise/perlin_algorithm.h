#pragma once

#include <array>

#include "engine/core/math/random.h"

namespace zentrox::Noise {

/// Lattice gradient noise.
class PerlinAlgorithm {
public:
    explicit PerlinAlgorithm(RandomStream& random);

    /// A value around 0.5, and exactly 0.5 on the lattice points.
    float noise3D(Vector3 point) const;

private:
    static constexpr int GradientSizeTable = 256;

    /// The gradient of a lattice corner, dotted with the way from that corner to the point.
    float Lattice(int x, int y, int z, Vector3 point) const;

    std::array<Vector3, GradientSizeTable> _gradients;
};

}  // namespace zentrox::Noise
