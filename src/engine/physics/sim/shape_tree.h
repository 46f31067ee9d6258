#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/sim/separation.h"
#include "engine/physics/sim/sim_shape.h"

namespace zentrox {

/// A sphere moved along a line. With no radius it is a ray.
struct Sweep {
    btVector3 origin;
    btVector3 direction;  ///< of unit length
    float distance = 0;
    float radius = 0;
    uint32_t layers = 0;
};

/// Where a sweep first meets a shape; the separation's distance is how far the sweep had come.
struct SweepHit {
    uint32_t shapeId = 0;
    Separation at;
};

/// The bounding-box trees that find which shapes are near each other, or near a line.
class ShapeTree {
public:
    using Neighbours = std::pair<SimShape*, SimShape*>;

    void Add(SimShape& shape);
    void Remove(SimShape& shape);
    /// Moves a shape that is in the tree to another layer.
    void SetLayer(SimShape& shape, int layer);
    /// Makes sure that the shape is found anywhere in `volume`.
    void Cover(SimShape& shape, const btDbvtVolume& volume);

    /// Lists the shapes whose swept bounds overlap, of which at least one is on a body, in no set order.
    void FindNeighbours(std::vector<Neighbours>& found);
    /// Lists every solid shape that a sweep meets, nearest first. One that it starts in is met at distance 0.
    void Cast(const Sweep& sweep, std::vector<SweepHit>& hits) const;

private:
    /// Shapes on bodies, or scenery. A cast skips a tree that holds no solid shape on the layers that it looks for.
    struct Tree {
        void Count(const SimShape& shape, int change);

        btDbvt nodes;
        std::array<int, 32> solidsOnLayer{};
        uint32_t solidLayers = 0;  ///< the mask of the layers that hold any
    };

    Tree& TreeOf(const SimShape& shape) { return shape.body ? _moving : _scenery; }

    Tree _moving;
    Tree _scenery;
};

}  // namespace zentrox
