#pragma once

#include <vector>

#include "framework/caches/transform_caches.h"

namespace zentrox {

/// Lays the visible links of a chain along a curve. It touches nothing but its own data.
struct SplineChainJob {
    /// Moves the links onto the curve, and turns each by the least that points it at the next.
    void Execute();

    std::vector<LocalTransformCache> _chain;  ///< the links' poses in the world
    std::vector<Vector3> _spline;             ///< where the chain starts, then where each further body is
    Vector3 _aimVector = Vector3::right;      ///< the axis of a link that lies along the chain
    int chainStartIndex = 0;                  ///< earlier links are wound in
    bool outLength = false;                   ///< the chain is overstretched, and so straight
    std::vector<Vector3> _curve;              ///< working space: the bodies' places without repeats
    std::vector<float> _lengths;              ///< working space: along the curve, at even steps of its parameter

private:
    /// The point at a share of the curve's length.
    Vector3 PointAlong(float share) const;
    void MeasureCurve();
};

}  // namespace zentrox
