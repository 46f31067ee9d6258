/*
 * Changes and multiplies finished geometry: raising it by paint, bending it, repeating it, and
 * scattering copies over it. Raise and Deform move vertices in place, while Multiply and Scatter
 * build their results by appending transformed copies. Scatter plants the places listed by hand
 * first and then the random ones that SpreadSamples picks. One Dice serves both, so the order of
 * its rolls is part of the result: an extra roll anywhere shifts all that follow.
 */
#include "bake/model/modifiers.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>
#include <glm/gtx/transform.hpp>

#include "bake/paint/noise.h"

namespace zentrox::bake {
namespace {

/// A repeatable stream of numbers from 0 to 1.
class Dice {
public:
    explicit Dice(uint32_t seed) : _seed(seed) {}

    float Roll() { return Hash({_rolls++, 0, 0}, _seed); }

private:
    uint32_t _seed;
    int _rolls = 0;
};

void AppendMirrorImage(Geometry& geometry, int axis) {
    glm::vec3 scale(1.0f);
    scale[axis] = -1;
    Geometry image = geometry;
    image.Transform(glm::scale(scale));
    geometry.Append(image);
}

/// Moves every vertex by `move`, and turns its normal as the surface around it turns.
void Distort(Geometry& geometry, const std::function<glm::vec3(glm::vec3)>& move) {
    const auto [low, high] = geometry.Bounds();
    // A diagonal matrix, so that steps[axis] is a small offset along that axis, a thousandth of
    // the bounds' diagonal.
    const glm::mat3 steps(glm::distance(low, high) * 1e-3f);
    for (Vertex& vertex : geometry.vertices) {
        glm::mat3 change;
        for (int axis = 0; axis < 3; ++axis) {
            // The points lie two steps apart but the difference is divided by one, so `change` is
            // twice the slope. That scales the cofactors evenly and drops out when the normal is
            // normalized.
            change[axis] = (move(vertex.position + steps[axis]) - move(vertex.position - steps[axis])) / steps[0].x;
        }
        // Cofactors turn normals as the inverse transpose would, but need no division, so they
        // still exist where the move flattens the surface. If the result is close to zero, the old
        // normal stays.
        const glm::mat3 cofactors(glm::cross(change[1], change[2]), glm::cross(change[2], change[0]),
                                  glm::cross(change[0], change[1]));
        const glm::vec3 normal = cofactors * vertex.normal;
        vertex.normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : vertex.normal;
        // The position changes last, because the slopes above are measured around the old one.
        vertex.position = move(vertex.position);
    }
}

// Finds the triangle in which `uv` lies deepest, judged by its smallest weight. A uv outside them
// all takes the one it misses by least, with negative weights cut to zero and the rest scaled back
// to a sum of 1: (1.2, -0.2, 0) becomes (1, 0, 0). The host must have a triangle.
Sample SampleAtUv(const Geometry& host, glm::vec2 uv) {
    const Triangle* best = &host.triangles.front();
    glm::vec3 bestWeights(1.0f);
    float deepest = -INFINITY;
    for (const Triangle& triangle : host.triangles) {
        const auto corner = [&](int index) { return host.vertices[triangle.corners[index]].shapeUv; };
        const glm::vec3 weights = Barycentric(uv, corner(0), corner(1), corner(2));
        if (const float depth = std::min({weights.x, weights.y, weights.z}); depth > deepest) {
            deepest = depth;
            best = &triangle;
            bestWeights = glm::max(weights, 0.0f);
        }
    }
    return host.SampleAt(*best, bestWeights / (bestWeights.x + bestWeights.y + bestWeights.z));
}

/// Evenly spread places: each is the one furthest from those before it, among many drawn where the mask allows.
std::vector<Sample> SpreadSamples(const Geometry& host, const Mask& where, size_t count, Dice& dice) {
    constexpr size_t kCandidatesEach = 12;
    constexpr size_t kDrawsEach = 600;
    // Running totals, so a roll picks a triangle in proportion to its area. Areas of 1 and 3 give
    // 1 and 4, and a roll of 0.5 looks for 2 and lands on the second.
    std::vector<float> areas;
    for (const Triangle& triangle : host.triangles) {
        areas.push_back((areas.empty() ? 0 : areas.back()) + glm::length(host.AreaVector(triangle)));
    }

    std::vector<std::pair<Sample, float>> candidates;
    // The cap on draws ends the loop when the mask lets little through, and then fewer than
    // `count` places may come back. A count of 10 stops at 120 candidates or 6000 draws.
    for (size_t draw = 0; draw < count * kDrawsEach && candidates.size() < count * kCandidatesEach; ++draw) {
        const size_t index = std::ranges::lower_bound(areas, dice.Roll() * areas.back()) - areas.begin();
        // The square root evens out the density, which would otherwise crowd towards the first
        // corner.
        const float spread = std::sqrt(dice.Roll());
        const float across = dice.Roll();
        const Sample sample =
            host.SampleAt(host.triangles[index], {1 - spread, spread * across, spread * (1 - across)});
        if (dice.Roll() < where.At(sample)) {
            candidates.emplace_back(sample, INFINITY);
        }
    }

    std::vector<Sample> chosen;
    while (chosen.size() < std::min(count, candidates.size())) {
        // Clearance is the distance to the nearest chosen place. It starts infinite, so the first
        // candidate is taken first, and a chosen one drops to 0.
        chosen.push_back(std::ranges::max_element(candidates, {}, &std::pair<Sample, float>::second)->first);
        for (auto& [sample, clearance] : candidates) {
            clearance = std::min(clearance, glm::distance(sample.position, chosen.back().position));
        }
    }
    return chosen;
}

/// Stands y along `outwards`, with z as near to the host's own z as it can be.
glm::mat4 Upright(glm::vec3 outwards) {
    const glm::vec3 side = glm::cross(outwards, glm::vec3(0, 0, 1));
    const glm::vec3 right = glm::length(side) > 1e-3f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    return glm::mat3(right, outwards, glm::cross(right, outwards));
}

}  // namespace

void Raise(Geometry& geometry, const Paint& paint) {
    // Vertices that share a place must move as one, or seams and creases would open.
    const std::vector<uint32_t> welded = geometry.Weld();
    std::vector<glm::vec3> normals(welded.size(), glm::vec3(0.0f));
    for (size_t index = 0; index < welded.size(); ++index) {
        normals[welded[index]] += geometry.vertices[index].normal;
    }
    for (size_t index = 0; index < welded.size(); ++index) {
        Vertex& vertex = geometry.vertices[index];
        // The vertex copied from must have moved already, so this loop relies on welded[index]
        // never being greater than index.
        if (welded[index] != index) {
            // Normals that cancel out give no direction to push in, so such a vertex stays put.
            vertex.position = geometry.vertices[welded[index]].position;
        } else if (glm::length(normals[index]) > 1e-4f) {
            const glm::vec3 normal = glm::normalize(normals[index]);
            vertex.position += normal * paint.RiseAt({vertex.position, normal, vertex.shapeUv});
        }
    }
}

void Deform(Geometry& geometry, const Recipe& part) {
    if (!part["taper"] && !part["twist"] && !part["bend"]) {
        return;
    }
    const auto [low, high] = geometry.Bounds();
    const float foot = low.y;
    const float height = std::max(high.y - low.y, 1e-6f);
    const glm::vec2 taper = part["taper"].Vec2(glm::vec2(1.0f));
    const float twist = glm::radians(part["twist"].Float(0));
    const float bend = glm::radians(part["bend"].Float(0));

    Distort(geometry, [&](glm::vec3 point) {
        // Runs from 0 at the foot to 1 at the top. With a taper of [0.5, 1], a point halfway up
        // has its x scaled by 0.75.
        const float share = (point.y - foot) / height;
        const glm::vec2 width = glm::mix(glm::vec2(1.0f), taper, share);
        point = glm::angleAxis(twist * share, glm::vec3(0, 1, 0)) * (point * glm::vec3(width.x, 1, width.y));
        if (bend == 0) {
            return point;
        }
        // The y axis is rolled onto an arc of this radius, whose length is still `height`. With a
        // height of 2 and a bend of 90 degrees the radius is 1.27, and the top of the axis ends
        // 1.27 above the foot and 1.27 along z. A bend of 0 has no radius, hence the return above.
        const float radius = height / bend;
        const float arm = radius - point.z;
        return glm::vec3(point.x, foot + arm * std::sin(bend * share), radius - arm * std::cos(bend * share));
    });
}

void Multiply(Geometry& geometry, const Recipe& part) {
    for (const Recipe& repeat : part["repeat"].Items()) {
        const int count = repeat["count"].Int();
        // The turn is shared among the copies, so an `around` of 360 with a count of 4 gives steps
        // of 90, and the last copy stops one step short of the first.
        const glm::vec3 turn(0, repeat["around"].Float(0) / static_cast<float>(std::max(count, 1)), 0);
        const glm::mat4 step = RotationMatrix(turn) * ReadPlacement(repeat);
        // The first copy stays where it was, and each one after is a step further on. A second
        // `repeat` multiplies the result of the first: counts of 3 and 4 make 12.
        Geometry copy = std::exchange(geometry, {});
        for (int index = 0; index < count; ++index) {
            geometry.Append(copy);
            copy.Transform(step);
        }
    }
    for (const Recipe& axis : part["mirror"].Items()) {
        AppendMirrorImage(geometry, axis.Choice({"x", "y", "z"}));
    }
}

Geometry Scatter(const Geometry& host, const Geometry& sprout, const Recipe& recipe) {
    Dice dice(recipe["seed"].Int(0));
    const glm::vec2 sizes = recipe["size"].Vec2(glm::vec2(1.0f));
    const glm::vec3 lean = recipe["lean"].Vec3(glm::vec3(0.0f));
    const float jitter = recipe["jitter"].Float(0);
    const float spin = recipe["spin"].Float(0);

    Geometry copies;
    const auto plant = [&](const Sample& sample, float size) {
        // Braces make the three rolls happen from left to right. Parentheses would leave their
        // order to the compiler, and with it the result.
        const glm::vec3 wobble = glm::vec3{dice.Roll(), dice.Roll(), dice.Roll()} * 2.0f - 1.0f;
        const glm::mat4 turn = RotationMatrix({0, spin * (dice.Roll() - 0.5f), 0});
        Geometry copy = sprout;
        // Read from the right: size, then spin about y, then standing up, then moving to the
        // place. The sprout's origin therefore lands on the surface.
        copy.Transform(glm::translate(sample.position) *
                       Upright(glm::normalize(sample.normal + lean + wobble * jitter)) * turn *
                       glm::scale(glm::vec3(size * glm::mix(sizes.x, sizes.y, dice.Roll()))));
        copies.Append(copy);
    };

    if (host.triangles.empty()) {
        recipe.Fail("there is no surface to scatter on");
    }
    for (const Recipe& place : recipe["at"].Items()) {
        const glm::vec2 uv(place.At(0).Float(), place.At(1).Float());
        plant(SampleAtUv(host, uv), place.Items().size() > 2 ? place.At(2).Float() : 1);
    }
    const Mask where(recipe["where"], Canvas::Surface);
    for (const Sample& sample : SpreadSamples(host, where, std::max(recipe["count"].Int(0), 0), dice)) {
        plant(sample, 1);
    }
    // Mirrors the hand-placed copies as well as the random ones.
    if (recipe["symmetric"].Bool(false)) {
        AppendMirrorImage(copies, 0);
    }
    return copies;
}

}  // namespace zentrox::bake
