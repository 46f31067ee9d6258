/*
 * Builds shapes by carrying a section along a path, joining sections, or doming an outline. A tube
 * smooths its path, places a frame at each curve point and draws the section in it; a loft runs
 * curves through matching points of its sections instead. Both end as rings for SkinRings. A shell
 * is two domes that meet at the same rim, with the underside's unrolled layout moved beside the
 * top's before they are joined.
 */
#include <algorithm>
#include <numeric>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "bake/model/shapes/curve.h"
#include "bake/model/shapes/shapes.h"

namespace zentrox::bake {
namespace {

using Ring = std::vector<glm::vec3>;

// The order must match the list of words in MakeTube, whose index is cast to this.
enum class End { Round, Flat, Open };

/// A cross-section's place on a path.
struct Station {
    // Puts section x along `right` and y along `up`, repeating the first point to close the ring.
    // `up` and `forward` must be perpendicular unit vectors, as PlaceStations leaves them.
    // `shrink` narrows the section about the path, and `advance` shifts it along.
    Ring Draw(const std::vector<glm::vec2>& section, float shrink, float advance) const {
        const glm::vec3 right = glm::cross(up, forward);
        Ring ring;
        for (size_t index = 0; index <= section.size(); ++index) {
            const glm::vec2 point = section[index % section.size()] * radius * shrink;
            ring.push_back(position + right * point.x + up * point.y + forward * advance);
        }
        return ring;
    }

    glm::vec3 position;
    glm::vec2 radius;
    glm::vec3 forward;
    glm::vec3 up;
    float along;  ///< 0 to 1
};

std::vector<Knot> ReadPath(const Recipe& recipe) {
    recipe["path"].At(1);
    const glm::vec2 scale = recipe["radius"].Vec2(glm::vec2(1.0f));
    std::vector<Knot> knots;
    for (const Recipe& point : recipe["path"].Items()) {
        // After x, y and z come one or two optional radii and an optional word. The word is taken
        // off first so that the rest can be counted: [0, 1, 0, 2] scales both radii by 2, since
        // `back()` is then the same number, and [0, 1, 0, 2, 3] scales them by 2 and 3.
        std::vector<Recipe> numbers = point.Items();
        Knot knot{.position = {point.At(0).Float(), point.At(1).Float(), point.At(2).Float()}, .radius = scale};
        if (numbers.back().isText()) {
            knot.isSharp = numbers.back().Choice({"smooth", "sharp"}) == 1;
            numbers.pop_back();
        }
        if (numbers.size() > 3) {
            knot.radius *= glm::vec2(numbers[3].Float(), numbers.back().Float());
        }
        // PlaceStations normalizes the step between neighbouring points, so it must not be zero.
        if (!knots.empty() && knots.back().position == knot.position) {
            point.Fail("the path does not move here");
        }
        knots.push_back(knot);
    }
    return knots;
}

/// Carries `up` along the curve with the least turning, so that the section does not twist at bends.
std::vector<Station> PlaceStations(const std::vector<Knot>& curve, glm::vec3 up) {
    const auto heading = [&](size_t from) {
        // The last point starts no span, so it takes the direction of the one before. This needs
        // at least two points.
        const size_t start = std::min(from, curve.size() - 2);
        return glm::normalize(curve[start + 1].position - curve[start].position);
    };
    std::vector<Station> stations;
    float travelled = 0;
    for (size_t index = 0; index < curve.size(); ++index) {
        // Faces midway between the spans before and after. The 0.999 keeps a path that doubles
        // straight back from summing to zero: a thousandth of the new heading remains, and
        // normalizes to it.
        const glm::vec3 forward = glm::normalize(heading(index) + heading(index == 0 ? 0 : index - 1) * 0.999f);
        if (index > 0) {
            up = glm::rotation(stations.back().forward, forward) * up;
            travelled += glm::distance(curve[index].position, curve[index - 1].position);
        } else if (glm::length(glm::cross(up, forward)) < 1e-3f) {
            // An `up` that runs along the path has no sideways part to keep. On a vertical path,
            // -z is square to it.
            up = glm::vec3(0, 0, -1);
        }
        // Brings the given `up` into the section's plane at the start, and later clears rounding
        // drift.
        up = glm::normalize(up - forward * glm::dot(up, forward));
        stations.push_back({curve[index].position, curve[index].radius, forward, up, travelled});
    }
    for (Station& station : stations) {
        station.along /= travelled;
    }
    return stations;
}

/// A round section starts at the bottom, where its seam shows least.
std::vector<glm::vec2> ReadSection(const Recipe& recipe) {
    if (recipe["section"]) {
        // One step per span keeps just the listed points, joined by straight edges.
        return ReadOutline(recipe["section"], 1, false);
    }
    const int sides = ReadCount(recipe["sides"], 12, 3);
    const float squareness = recipe["squareness"].Float(2);
    std::vector<glm::vec2> section;
    for (int side = 0; side < sides; ++side) {
        section.push_back(Superellipse(static_cast<float>(side) / static_cast<float>(sides) - 0.25f, squareness));
    }
    return section;
}

/// The rings that close a tube, from its last full one outwards. `direction` is -1 at the start.
std::vector<Ring> CloseEnd(const Station& station, const std::vector<glm::vec2>& section, End end, float direction) {
    const float depth = end == End::Round ? std::min(station.radius.x, station.radius.y) : 0;
    // An open end gets no rings. A flat one, or a round one of zero radius, gets a single ring
    // shrunk to the centre. Otherwise it is a quarter of the section's points, held to 1 to 4, so
    // 12 give 3.
    const int steps = end == End::Open ? 0 : depth > 0 ? std::clamp(static_cast<int>(section.size()) / 4, 1, 4) : 1;
    std::vector<Ring> rings;
    for (int step = 1; step <= steps; ++step) {
        // Follows a quarter circle from the full section to the tip: step 1 of 3 shrinks to 0.87
        // and advances half the depth. The last step is forced to 0 so that the tip closes
        // exactly.
        const glm::vec2 arc = Superellipse(0.25f * static_cast<float>(step) / static_cast<float>(steps), 2);
        rings.push_back(station.Draw(section, step == steps ? 0 : arc.x, arc.y * depth * direction));
    }
    return rings;
}

/// Rounds off an outline's teeth and corners while roughly keeping its size.
std::vector<glm::vec2> Soften(const std::vector<glm::vec2>& outline) {
    constexpr float kSpread = 0.22f;  ///< radians
    constexpr float kMostSwelling = 1.02f;
    std::vector<glm::vec2> soft;
    for (const glm::vec2 point : outline) {
        float sum = 0;
        float total = 0;
        for (const glm::vec2 other : outline) {
            const float angle = std::atan2(Cross(point, other), glm::dot(point, other)) / kSpread;
            sum += std::exp(-angle * angle) / glm::length(other);
            total += std::exp(-angle * angle);
        }
        // `total / sum` is a harmonic mean of the lengths, weighted towards points at a similar
        // angle round the origin. It leans to the short ones: 1 and 2 weighted equally give 1.33.
        // Teeth are drawn in freely, while notches fill by at most 2%.
        soft.push_back(glm::normalize(point) * std::min(total / sum, glm::length(point) * kMostSwelling));
    }
    return soft;
}

/// One half of a shell, from the rim to the pole. `side` is 1 for the top and -1 for the underside.
Geometry Dome(const std::vector<glm::vec2>& outline, float height, float squareness, int steps, float side) {
    constexpr float kTeethReach = 0.3f;  ///< share of the rings, from the rim
    const std::vector<glm::vec2> soft = Soften(outline);

    std::vector<std::vector<Vertex>> rows(steps + 1);
    for (size_t index = 0; index <= outline.size(); ++index) {
        // Outlines are anticlockwise in (x, z), and u runs the other way: from the front to the right.
        const size_t spoke = (outline.size() - index) % outline.size();
        const float turn = std::atan2(outline[spoke].x, outline[spoke].y) / glm::two_pi<float>();
        // Adds whole laps so that u goes on rising past the jump in atan2, while allowing a step
        // back of up to a quarter lap. After 0.49, a turn of -0.49 becomes 0.51. `rows[0]` still
        // ends with the previous spoke here.
        const float u = index == 0 ? turn : turn + std::ceil(rows[0].back().shapeUv.x - 0.25f - turn);

        for (int step = 0; step <= steps; ++step) {
            const float share = static_cast<float>(step) / static_cast<float>(steps);
            // The uneven share sets rings closer together near the rim: halfway in, the arc has
            // covered 0.44 of its quarter lap.
            const glm::vec2 arc = Superellipse(0.25f * share * (0.75f + 0.25f * share), squareness);
            const float softening = glm::smoothstep(0.0f, kTeethReach, share);
            const glm::vec2 plan = glm::mix(outline[spoke], soft[spoke], softening) * (step == steps ? 0 : arc.x);
            rows[step].push_back(
                {.position = {plan.x, arc.y * height * side, plan.y}, .shapeUv = {u, 0.5f + 0.5f * side * share}});
        }
        // Unrolls the spoke, each vertex lying beyond its inner neighbour by their true distance,
        // so the loop must run from the pole to the rim.
        for (int step = steps - 1; step >= 0; --step) {
            const Vertex& inner = rows[step + 1].back();
            Vertex& vertex = rows[step].back();
            vertex.flat = inner.flat + glm::normalize(outline[spoke]) * glm::distance(inner.position, vertex.position);
        }
    }
    Geometry dome;
    dome.AddGrid(rows);
    if (side < 0) {
        // Negating the height mirrors the surface, which flips its faces; this turns them back.
        dome.TurnInsideOut();
    }
    return dome;
}

}  // namespace

Geometry MakeTube(const Recipe& recipe) {
    const std::vector<Knot> curve = Interpolate(ReadPath(recipe), ReadCount(recipe["steps"], 3, 1), false);
    const std::vector<Station> stations = PlaceStations(curve, recipe["up"].Vec3(glm::vec3(0, 1, 0)));
    const std::vector<glm::vec2> section = ReadSection(recipe);
    const auto end = [&](size_t which) {
        const Recipe ends = recipe["ends"];
        return static_cast<End>((ends.isList() ? ends.At(which) : ends).Choice({"round", "flat", "open"}));
    };

    std::vector<Ring> rings = CloseEnd(stations.front(), section, end(0), -1);
    // CloseEnd lists its rings outwards, but the skin has to start at the tip.
    std::ranges::reverse(rings);
    std::vector<float> alongs(rings.size(), 0.0f);
    for (const Station& station : stations) {
        rings.push_back(station.Draw(section, 1, 0));
        alongs.push_back(station.along);
    }
    std::ranges::move(CloseEnd(stations.back(), section, end(1), 1), std::back_inserter(rings));
    // Cap rings share the v of the end they close: 0 before the first station, 1 after the last.
    alongs.resize(rings.size(), 1.0f);
    return SkinRings(rings, alongs);
}

Geometry MakeLoft(const Recipe& recipe) {
    recipe["sections"].At(1);
    const int around = ReadCount(recipe["around"], 1, 1);
    const bool isSymmetric = recipe["symmetric"].Bool(false);
    std::vector<std::vector<Knot>> columns;
    for (const Recipe& section : recipe["sections"].Items()) {
        const std::vector<glm::vec2> outline = ReadOutline(section["outline"], around, isSymmetric);
        // The first section sets the count. Sharp points affect it too, as a span between two of
        // them is one piece whatever `around` says.
        if (!columns.empty() && columns.size() != outline.size()) {
            section.Fail("every section needs the same number of points");
        }
        columns.resize(outline.size());
        const glm::mat4 placement = ReadPlacement(section);
        const float z = section["z"].Float(0);
        for (size_t index = 0; index < outline.size(); ++index) {
            columns[index].push_back({.position = placement * glm::vec4(outline[index], 0, 1) + glm::vec4(0, 0, z, 0)});
        }
    }

    std::vector<Ring> rings;
    // Each column is a curve through one point of every section, and the same row of all columns
    // makes a ring. The first column is used twice to close the rings. No knot is sharp here, so
    // all curves have equal point counts.
    for (size_t index = 0; index <= columns.size(); ++index) {
        const auto curve = Interpolate(columns[index % columns.size()], ReadCount(recipe["steps"], 3, 1), false);
        rings.resize(curve.size());
        for (size_t row = 0; row < curve.size(); ++row) {
            rings[row].push_back(curve[row].position);
        }
    }
    const auto middleOf = [](const Ring& ring) {
        // Skips the first point, which the last repeats. The result keeps the ring's size so that
        // SkinRings can pair the two.
        const glm::vec3 sum = std::accumulate(ring.begin() + 1, ring.end(), glm::vec3(0.0f));
        return Ring(ring.size(), sum / static_cast<float>(ring.size() - 1));
    };
    std::vector<float> alongs = {0};
    for (size_t row = 0; row < rings.size(); ++row) {
        alongs.push_back(static_cast<float>(row) / static_cast<float>(rings.size() - 1));
    }
    alongs.push_back(1);
    rings.insert(rings.begin(), middleOf(rings.front()));
    rings.push_back(middleOf(rings.back()));

    Geometry loft = SkinRings(rings, alongs);
    // Sections listed towards lower z leave the skin facing inwards.
    if (rings.back()[0].z < rings.front()[0].z) {
        loft.TurnInsideOut();
    }
    return loft;
}

Geometry MakeShell(const Recipe& recipe) {
    const std::vector<glm::vec2> outline =
        ReadOutline(recipe["outline"], ReadCount(recipe["steps"], 4, 1), recipe["symmetric"].Bool(true));
    // Soften divides by each point's length and Dome normalizes it, so neither can take the
    // origin.
    if (std::ranges::count(outline, glm::vec2(0.0f)) > 0) {
        recipe["outline"].Fail("must go round [0, 0], not through it");
    }
    const glm::vec2 squareness = recipe["squareness"].Vec2(glm::vec2(2.0f));
    const glm::ivec2 rings = glm::max(recipe["rings"].Vec2(glm::vec2(12, 5)), 1.0f);
    Geometry top = Dome(outline, recipe["top"].Float(), squareness.x, rings.x, 1);
    Geometry underside = Dome(outline, recipe["bottom"].Float(), squareness.y, rings.y, -1);

    // The underside is seen less, so it is unrolled smaller, and beside the top.
    constexpr float kUndersideScale = 0.6f;
    const auto flatX = [](const Vertex& vertex) { return vertex.flat.x; };
    const float topEdge = flatX(std::ranges::max(top.vertices, {}, flatX));
    const float undersideEdge = flatX(std::ranges::min(underside.vertices, {}, flatX));
    for (Vertex& vertex : underside.vertices) {
        // Slides the underside's left edge to 0, shrinks it, then leaves a gap of 8% of the top's
        // reach. With the top's edge at 10, an underside from -8 to 8 lands at 10.8 to 20.4.
        vertex.flat = (vertex.flat - glm::vec2(undersideEdge, 0)) * kUndersideScale + glm::vec2(topEdge * 1.08f, 0);
    }
    top.Append(underside);
    return top;
}

}  // namespace zentrox::bake
