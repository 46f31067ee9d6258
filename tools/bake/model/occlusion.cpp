/*
 * Shades vertices by casting a fixed fan of rays from each and measuring how soon they hit the
 * model or the ground. BakeOcclusion builds one RayTree over the whole mesh, so separate parts
 * darken each other, then turns the same SkyDirections to face along each vertex's normal. The
 * tree keeps its own copy of the triangles, and only vertex colours are changed.
 */
#include "bake/model/occlusion.h"

#include <algorithm>
#include <span>

namespace zentrox::bake {
namespace {

constexpr int kRayCount = 40;
constexpr float kUsualStrength = 0.65f;
constexpr float kUsualReach = 0.15f;  ///< share of the model's diagonal

/// A tree of boxes over triangles, for casting rays.
class RayTree {
public:
    RayTree(const Geometry& geometry, bool hitsBackFaces) : _hitsBackFaces(hitsBackFaces) {
        for (const Triangle& triangle : geometry.triangles) {
            const auto corner = [&](int index) { return geometry.vertices[triangle.corners[index]].position; };
            _faces.push_back({corner(0), corner(1), corner(2)});
        }
        Build(_faces);
    }

    /// The distance to the first triangle, or `reach` when there is none that near.
    float Cast(glm::vec3 origin, glm::vec3 direction, float reach) const {
        // A direction with a zero gives an infinity here, which the comparisons below take in
        // their stride for a ray that runs between two sides of a box.
        const glm::vec3 inverse = 1.0f / direction;
        for (size_t index = 0; index < _nodes.size();) {
            const Node& node = _nodes[index];
            const glm::vec3 toLow = (node.low - origin) * inverse;
            const glm::vec3 toHigh = (node.high - origin) * inverse;
            const glm::vec3 enter = glm::min(toLow, toHigh);
            const glm::vec3 leave = glm::max(toLow, toHigh);
            // The ray is inside the box from its last entry to its first exit. Starting from 0
            // skips boxes behind the origin, and ending at `reach` skips those beyond the nearest
            // hit so far.
            if (std::max(std::max(enter.x, enter.y), std::max(enter.z, 0.0f)) >
                std::min(std::min(leave.x, leave.y), std::min(leave.z, reach))) {
                index = node.afterChildren;
                continue;
            }
            for (const Face& face : node.faces) {
                reach = std::min(reach, Intersect(face, origin, direction));
            }
            // Goes to the first child of an inner node, which has no faces itself, or past a leaf
            // to whatever follows it.
            ++index;
        }
        return reach;
    }

private:
    using Face = std::array<glm::vec3, 3>;

    /// Nodes are stored depth first, so a missed box is left by jumping past its children.
    struct Node {
        glm::vec3 low{INFINITY};
        glm::vec3 high{-INFINITY};
        size_t afterChildren = 0;
        std::span<const Face> faces;
    };

    // Sorts `faces` in place, halving them about the median along the longest side. The halves are
    // split by count and not by position, so the recursion ends even if all the triangles
    // coincide. Ten faces become 5 and 5, then leaves of 2 and 3.
    void Build(std::span<Face> faces) {
        constexpr size_t kLeafSize = 4;
        Node node;
        for (const Face& face : faces) {
            node.low = glm::min(glm::min(node.low, face[0]), glm::min(face[1], face[2]));
            node.high = glm::max(glm::max(node.high, face[0]), glm::max(face[1], face[2]));
        }
        // Kept as an index, because the recursive calls grow _nodes and would leave a reference
        // dangling.
        const size_t index = _nodes.size();
        _nodes.push_back(node);

        if (faces.size() <= kLeafSize) {
            _nodes[index].faces = faces;
        } else {
            const glm::vec3 size = node.high - node.low;
            const int axis = std::ranges::max({0, 1, 2}, {}, [&](int candidate) { return size[candidate]; });
            const size_t half = faces.size() / 2;
            std::ranges::nth_element(faces, faces.begin() + static_cast<ptrdiff_t>(half), {},
                                     [axis](const Face& face) { return (face[0] + face[1] + face[2])[axis]; });
            Build(faces.first(half));
            Build(faces.subspan(half));
        }
        _nodes[index].afterChildren = _nodes.size();
    }

    // Solves for the hit as weights u and v along two edges, plus a distance along the ray. A
    // positive scale means that the ray meets the side from which the corners run
    // counter-clockwise. For a ray parallel to the face the scale is infinite, and the tests on u
    // and v turn it down.
    float Intersect(const Face& face, glm::vec3 origin, glm::vec3 direction) const {
        const glm::vec3 first = face[1] - face[0];
        const glm::vec3 second = face[2] - face[0];
        const glm::vec3 across = glm::cross(direction, second);
        const float scale = 1 / glm::dot(first, across);
        const glm::vec3 offset = origin - face[0];
        const glm::vec3 turned = glm::cross(offset, first);
        const float u = glm::dot(offset, across) * scale;
        const float v = glm::dot(direction, turned) * scale;
        const float distance = glm::dot(second, turned) * scale;
        const bool isHit = u >= 0 && v >= 0 && u + v <= 1 && distance > 0 && (scale > 0 || _hitsBackFaces);
        return isHit ? distance : INFINITY;
    }

    bool _hitsBackFaces;
    // The leaves' spans point into this vector, so it must not grow or be reassigned after Build,
    // and a copied tree would still look at the first one's faces.
    std::vector<Face> _faces;
    std::vector<Node> _nodes;
};

/// Directions about +z, as dense as the light that each brings to a surface.
std::vector<glm::vec3> SkyDirections() {
    constexpr float kGoldenAngle = 2.39996323f;
    std::vector<glm::vec3> directions;
    for (float ray = 0; ray < kRayCount; ++ray) {
        // Even steps in the square of the spread cover a disc evenly, and lifting that onto the
        // dome favours rays near the normal by their cosine. The 0.95 keeps rays off the horizon:
        // the last has a spread of 0.97 and a z of 0.25.
        const float spread = std::sqrt((ray + 0.5f) / kRayCount * 0.95f);
        directions.emplace_back(spread * std::cos(ray * kGoldenAngle), spread * std::sin(ray * kGoldenAngle),
                                std::sqrt(1 - spread * spread));
    }
    return directions;
}

// Turns +z onto `normal`, which must have length 1. The helper axis changes when the normal is
// close to y, where the cross product would shrink to nothing.
glm::mat3 FrameAround(glm::vec3 normal) {
    const glm::vec3 side =
        glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1)));
    return {side, glm::cross(normal, side), normal};
}

}  // namespace

void BakeOcclusion(Geometry& geometry, const Recipe& recipe) {
    const auto [low, high] = geometry.Bounds();
    const float strength = recipe["strength"].Float(kUsualStrength);
    const float reach = recipe["reach"].Float(glm::distance(low, high) * kUsualReach);
    const float ground = recipe["ground"].Float(-INFINITY);
    const bool shadesBuried = recipe["buried"].Bool(true);
    if (strength == 0) {
        return;
    }

    const RayTree tree(geometry, shadesBuried);
    const std::vector<glm::vec3> directions = SkyDirections();
    for (Vertex& vertex : geometry.vertices) {
        const glm::mat3 frame = FrameAround(vertex.normal);
        // Lifted a hundredth of the reach off the surface, so that rays do not hit the triangles
        // they start from.
        const glm::vec3 origin = vertex.position + vertex.normal * (reach * 0.01f);
        float hidden = 0;
        for (const glm::vec3 local : directions) {
            const glm::vec3 direction = frame * local;
            // Only rays that point down can meet the ground. An origin beneath it gets 0, so those
            // rays count as fully hidden.
            const float toGround = direction.y < 0 ? std::max(origin.y - ground, 0.0f) / -direction.y : INFINITY;
            const float share = tree.Cast(origin, direction, std::min(reach, toGround)) / reach;
            // Near hits weigh most: one at half the reach hides 0.75 of its ray, and a ray that
            // hits nothing hides 0.
            hidden += (1 - share * share) / kRayCount;
        }
        // At a strength of 0.65, a vertex with its whole sky hidden keeps 0.35 of its colour.
        // Alpha is left alone.
        vertex.color *= glm::vec4(glm::vec3(1 - strength * hidden), 1);
    }
}

}  // namespace zentrox::bake
