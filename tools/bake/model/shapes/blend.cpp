/*
 * Melts simple solids into one smooth mesh. Field reads the recipe's solids as distance functions
 * and combines them into a single signed distance, in the order they are listed. Net samples that
 * distance on a grid, joins the cells where its sign changes into quads, and uses the field again
 * to settle the vertices on the surface. MakeBlend sets the cell size and turns down grids that
 * would be too large before any sampling starts.
 */
#include <functional>
#include <unordered_map>

#include <glm/gtx/hash.hpp>

#include "bake/model/shapes/shapes.h"

namespace zentrox::bake {
namespace {

constexpr int kUsualCells = 28;  ///< along the longest side
constexpr float kMostCells = 8e6f;

/// A solid, known by the distance to its surface, which is negative inside.
struct Lump {
    std::function<float(glm::vec3)> distance;
    glm::vec3 low;
    glm::vec3 high;
};

Lump Ellipsoid(glm::vec3 radius) {
    const auto distance = [radius](glm::vec3 point) {
        // An estimate that is exact for a ball: with a radius of 2 and a point 3 from the centre
        // it gives 1.5 * 0.5 / 0.75 = 1. The centre itself would divide zero by zero, so it gets
        // its own answer.
        const float scaled = glm::length(point / radius);
        const float steepness = glm::length(point / (radius * radius));
        return steepness > 0 ? scaled * (scaled - 1) / steepness : -std::min({radius.x, radius.y, radius.z});
    };
    return {distance, -radius, radius};
}

Lump RoundedBox(glm::vec3 half, float bevel) {
    const auto distance = [=](glm::vec3 point) {
        // Measures from a core that is smaller by the bevel, then takes the bevel off the
        // distance. The rounding thus stays within `half`, and the bounds need no allowance for
        // it.
        const glm::vec3 beyond = glm::abs(point) - half + bevel;
        return glm::length(glm::max(beyond, 0.0f)) + std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0f) - bevel;
    };
    return {distance, -half, half};
}

/// Tapering capsules through a list of [x, y, z, radius].
Lump Limb(const Recipe& path) {
    path.At(1);
    Lump limb{{}, glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    std::vector<glm::vec4> knots;
    for (const Recipe& knot : path.Items()) {
        knots.emplace_back(knot.At(0).Float(), knot.At(1).Float(), knot.At(2).Float(), knot.At(3).Float());
        limb.low = glm::min(limb.low, glm::vec3(knots.back()) - knots.back().w);
        limb.high = glm::max(limb.high, glm::vec3(knots.back()) + knots.back().w);
    }
    // The knots are captured by value, since the function outlives this call.
    limb.distance = [knots](glm::vec3 point) {
        float nearest = INFINITY;
        for (size_t index = 1; index < knots.size(); ++index) {
            const glm::vec3 span = knots[index] - knots[index - 1];
            // The tiny addend keeps two knots at the same place from dividing by zero.
            const float along = glm::dot(point - glm::vec3(knots[index - 1]), span) / (glm::dot(span, span) + 1e-12f);
            // The radius is mixed along with the position, so halfway between radii of 1 and 0.5
            // the ball has 0.75.
            const glm::vec4 ball = glm::mix(knots[index - 1], knots[index], glm::clamp(along, 0.0f, 1.0f));
            nearest = std::min(nearest, glm::distance(point, glm::vec3(ball)) - ball.w);
        }
        return nearest;
    };
    return limb;
}

Lump ReadLump(const Recipe& recipe) {
    if (recipe["sphere"]) {
        return Ellipsoid(recipe["sphere"].Vec3());
    }
    if (recipe["box"]) {
        return RoundedBox(recipe["box"].Vec3() / 2.0f, recipe["bevel"].Float(0));
    }
    if (!recipe["limb"]) {
        recipe.Fail("expected a sphere, a box or a limb");
    }
    return Limb(recipe["limb"]);
}

/// Lumps melted into each other or carved out of those before them.
class Field {
public:
    explicit Field(const Recipe& recipe) {
        const float usualMelt = recipe["melt"].Float(0.2f);
        for (const Recipe& item : recipe["of"].Items()) {
            const glm::mat4 placement = ReadPlacement(item);
            // The floor under the melt keeps SmoothMin from dividing by zero.
            const Term& term = _terms.emplace_back(Term{ReadLump(item), glm::inverse(placement),
                                                        std::max(item["melt"].Float(usualMelt), 1e-4f),
                                                        item["carve"].Bool(false), item["mirror"].Bool(false)});
            // All eight corners are placed, since a turned box can reach out in any direction.
            // Carving adds nothing to the solid, so it does not widen the bounds. The margin makes
            // room for the bulge where lumps melt together.
            for (int corner = 0; corner < 8 && !term.carves; ++corner) {
                const glm::vec3 pick(corner & 1, (corner >> 1) & 1, corner >> 2);
                const glm::vec3 point = placement * glm::vec4(glm::mix(term.lump.low, term.lump.high, pick), 1);
                const glm::vec3 image(term.isMirrored ? -point.x : point.x, point.y, point.z);
                low = glm::min(low, glm::min(point, image) - term.melt / 2);
                high = glm::max(high, glm::max(point, image) + term.melt / 2);
            }
        }
        // The bounds are still inside out if the list is empty or does nothing but carve.
        if (low.x > high.x) {
            recipe["of"].Fail("expected at least one solid");
        }
    }

    float At(glm::vec3 point) const {
        constexpr float kFar = 1e9f;
        // Stands for empty space, so a carving listed before any solid has nothing to cut.
        float distance = kFar;
        for (const Term& term : _terms) {
            for (int copy = 0; copy < (term.isMirrored ? 2 : 1); ++copy) {
                // Mirroring flips the point before it enters the lump's own space, so the image
                // lies across x = 0 of the blend, whatever the placement. The two copies also melt
                // into each other.
                const glm::vec4 seen(copy == 0 ? point.x : -point.x, point.y, point.z, 1);
                const float own = term.lump.distance(term.toLocal * seen);
                // Carving is a smooth maximum of the distance so far and the lump's inside out,
                // written as a negated minimum. It therefore cuts only what came before it.
                distance = term.carves ? -SmoothMin(-distance, own, term.melt) : SmoothMin(distance, own, term.melt);
            }
        }
        return distance;
    }

    /// Moves a point that is within `reach` of the surface onto it.
    glm::vec3 Settle(glm::vec3 point, float reach) const {
        for (int pass = 0; pass < 2; ++pass) {
            glm::vec3 slope;
            for (int axis = 0; axis < 3; ++axis) {
                glm::vec3 step(0.0f);
                step[axis] = reach / 4;
                slope[axis] = (At(point + step) - At(point - step)) / (reach / 2);
            }
            // A Newton step: the distance divided by the slope, along the slope. The clamp limits
            // each pass to half the reach on each axis, so a vertex cannot run off where the field
            // is nearly flat, and the small addend covers a slope of zero.
            point -= glm::clamp(slope * At(point) / (glm::dot(slope, slope) + 1e-6f), -reach / 2, reach / 2);
        }
        return point;
    }

    glm::vec3 low{INFINITY};
    glm::vec3 high{-INFINITY};

private:
    struct Term {
        Lump lump;
        glm::mat4 toLocal;
        float melt;
        bool carves;
        bool isMirrored;
    };

    // Equals the plain minimum once a and b differ by `melt` or more. In between it dips lower, by
    // at most a quarter of the melt: two distances of 0 with a melt of 0.2 give -0.05.
    static float SmoothMin(float a, float b, float melt) {
        const float overlap = std::max(melt - std::abs(a - b), 0.0f) / melt;
        return std::min(a, b) - overlap * overlap * melt / 4;
    }

    std::vector<Term> _terms;
};

/// Surface nets: a vertex in every cell that the surface passes through, and a quad across every edge that it cuts.
class Net {
public:
    Net(const Field& field, float cell)
        : _field(field), _cell(cell), _size(glm::ivec3(glm::ceil((field.high - field.low) / cell)) + 4) {
        // Centres the grid on the bounds. The four extra points leave at least one and a half
        // cells free on each side, so that the surface can close before the grid ends.
        _origin = (field.low + field.high - glm::vec3(_size - 1) * cell) / 2.0f;
        ForEachPoint([&](glm::ivec3 point) { _distances.push_back(field.At(_origin + glm::vec3(point) * cell)); });
    }

    Geometry Weave() {
        ForEachPoint([&](glm::ivec3 point) {
            for (int axis = 0; axis < 3; ++axis) {
                AddQuad(point, axis);
            }
        });
        // Until here a position holds the sum of its cell's crossings, so it is divided by their
        // number before it settles.
        for (size_t index = 0; index < _net.vertices.size(); ++index) {
            Vertex& vertex = _net.vertices[index];
            vertex.position = _field.Settle(vertex.position / _crossings[index], _cell);
            // Only x and y are kept, as if the shape were seen along z.
            vertex.shapeUv = (vertex.position - _field.low) / (_field.high - _field.low);
        }
        for (const auto [a, b, c, d] : _quads) {
            _net.AddTriangle(a, b, c);
            _net.AddTriangle(a, c, d);
        }
        return _net;
    }

private:
    void ForEachPoint(const std::function<void(glm::ivec3)>& visit) const {
        // Runs through x fastest, then y, then z. DistanceAt relies on this order, because the
        // constructor stores the distances as they are visited.
        for (int index = 0; index < _size.x * _size.y * _size.z; ++index) {
            visit({index % _size.x, index / _size.x % _size.y, index / (_size.x * _size.y)});
        }
    }

    float DistanceAt(glm::ivec3 point) const { return _distances[point.x + _size.x * (point.y + _size.y * point.z)]; }

    void AddQuad(glm::ivec3 point, int axis) {
        const auto unit = [axis](int turn) { return glm::ivec3(glm::mat3(1.0f)[(axis + turn) % 3]); };
        if (point[axis] + 1 == _size[axis]) {
            return;
        }
        const float here = DistanceAt(point);
        const float next = DistanceAt(point + unit(0));
        if ((here < 0) == (next < 0)) {
            return;
        }
        // Places the cut by linear interpolation: distances of -1 and 3 put it a quarter of the
        // way along the edge.
        const glm::vec3 crossing = _origin + (glm::vec3(point) + glm::vec3(unit(0)) * (here / (here - next))) * _cell;
        // Swapping the two directions flips the winding, so that the quad faces from the inside to
        // the outside whichever end of the edge is inside.
        const glm::ivec3 first = unit(here < 0 ? 1 : 2);
        const glm::ivec3 second = unit(here < 0 ? 2 : 1);
        // The four cells around the edge, each named by its lowest corner and taken in turn around
        // it.
        _quads.push_back({Touch(point, crossing), Touch(point - first, crossing),
                          Touch(point - first - second, crossing), Touch(point - second, crossing)});
    }

    /// The vertex of a cell, which gathers the crossings on the cell's edges.
    uint32_t Touch(glm::ivec3 cell, glm::vec3 crossing) {
        const auto [entry, isNew] = _vertexOfCell.emplace(cell, _net.vertices.size());
        if (isNew) {
            _net.vertices.emplace_back();
            _crossings.push_back(0);
        }
        _net.vertices[entry->second].position += crossing;
        ++_crossings[entry->second];
        return entry->second;
    }

    // Only a reference, so the field has to outlive the net.
    const Field& _field;
    float _cell;
    glm::ivec3 _size;
    glm::vec3 _origin;
    std::vector<float> _distances;
    std::unordered_map<glm::ivec3, uint32_t> _vertexOfCell;
    std::vector<float> _crossings;
    std::vector<std::array<uint32_t, 4>> _quads;
    Geometry _net;
};

}  // namespace

Geometry MakeBlend(const Recipe& recipe) {
    const Field field(recipe);
    const glm::vec3 size = field.high - field.low;
    const float cell = recipe["cell"].Float(std::max({size.x, size.y, size.z}) / kUsualCells);
    // The size is tested first, as a cell of zero or less has no meaningful volume. The limit
    // equals a cube of 200 cells a side, while the usual 28 come to 21,952 at most.
    if (cell <= 0 || size.x * size.y * size.z > kMostCells * cell * cell * cell) {
        recipe["cell"].Fail("too fine for a shape of this size");
    }
    return Net(field, cell).Weave();
}

}  // namespace zentrox::bake
