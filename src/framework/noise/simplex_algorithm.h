#pragma once

#include <array>

#include "engine/core/math/random.h"

namespace zentrox::Noise {

/// Simplex noise, with values around 0.5.
class SimplexAlgorithm {
public:
    explicit SimplexAlgorithm(RandomStream& random);

    /// Samples the ground plane: the point's height plays no part.
    float noise2D(Vector3 point) const;
    float noise3D(Vector3 point) const;

private:
    static constexpr int kGradientCount = 12;

    /// The directions to the twelve edges of a cube, shuffled at construction.
    std::array<Vector3, kGradientCount> grad3 = {{{1, 1, 0},
                                                  {-1, 1, 0},
                                                  {1, -1, 0},
                                                  {-1, -1, 0},
                                                  {1, 0, 1},
                                                  {-1, 0, 1},
                                                  {1, 0, -1},
                                                  {-1, 0, -1},
                                                  {0, 1, 1},
                                                  {0, -1, 1},
                                                  {0, 1, -1},
                                                  {0, -1, -1}}};
};

}  // namespace zentrox::Noise
