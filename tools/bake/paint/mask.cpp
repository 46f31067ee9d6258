/*
 * Compiles a recipe's map into a chain of closures that give a strength for a point. The
 * constructor turns coordinate ramps and patterns into factors; At mirrors and warps its own copy
 * of the sample, multiplies the factors and finally applies the range. Options are read once,
 * while building, so mistakes in the recipe surface before the first sample. On a tile, patterns
 * take whole-numbered periods so that their edges meet.
 */
#include "bake/paint/mask.h"

#include <glm/glm.hpp>

#include "bake/paint/noise.h"

namespace zentrox::bake {
namespace {

using Factor = Mask::Factor;

/// Rises smoothly from 0 at `from` to 1 at `to`, in either direction.
float Ease(float from, float to, float value) {
    // Equal ends would divide by zero, so they make a hard step instead. Descending ends need no
    // case of their own: from 1 to 0, a value of 0.25 gives a share of 0.75 and a result of about
    // 0.84.
    if (from == to) {
        return value >= to ? 1.0f : 0.0f;
    }
    const float share = glm::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return share * share * (3 - 2 * share);
}

/// Two numbers give a slope; four give a band that rises between the first two and falls between the others.
std::function<float(float)> ReadRamp(const Recipe& recipe) {
    const glm::vec2 rise(recipe.At(0).Float(), recipe.At(1).Float());
    if (recipe.Items().size() == 2) {
        return [rise](float value) { return Ease(rise.x, rise.y, value); };
    }
    // A list of three fails here at its missing fourth number. As an example of a band, [0, 1, 2,
    // 3] gives 1 at 1.5 and 0.5 at 2.5.
    const glm::vec2 fall(recipe.At(2).Float(), recipe.At(3).Float());
    return [rise, fall](float value) { return Ease(rise.x, rise.y, value) * (1 - Ease(fall.x, fall.y, value)); };
}

struct Coordinate {
    std::string_view name;
    float (*of)(const Sample&);
};

// Both the Mask constructor and Stripes look these names up as keys, so a new one must not clash
// with the other keys of a layer, a mask or a stripes map.
constexpr Coordinate kCoordinates[] = {
    {"x", [](const Sample& at) { return at.position.x; }},
    {"y", [](const Sample& at) { return at.position.y; }},
    {"z", [](const Sample& at) { return at.position.z; }},
    {"u", [](const Sample& at) { return at.uv.x; }},
    {"v", [](const Sample& at) { return at.uv.y; }},
    {"radius", [](const Sample& at) { return std::hypot(at.position.x, at.position.z); }},
    {"right", [](const Sample& at) { return at.normal.x; }},
    {"up", [](const Sample& at) { return at.normal.y; }},
    {"front", [](const Sample& at) { return at.normal.z; }},
};

/// The size and seed of a pattern. On a tile it fits a whole number of times.
struct Lattice {
    Lattice(const Recipe& recipe, Canvas canvas) : seed(recipe.isMap() ? recipe["seed"].Int(0) : 0) {
        const Recipe size = recipe.isMap() ? recipe["scale"] : recipe;
        if (canvas == Canvas::Tile) {
            // Rounding to at least one whole cell is what lets the pattern close at the edges: 3.4
            // becomes 3 cells and 0.2 becomes 1. The zero keeps all positions in the plane z = 0,
            // and as a period it means no wrapping along z.
            scale = glm::vec3(glm::max(glm::round(size.Vec2()), 1.0f), 0);
            period = scale;
        } else {
            scale = size.Vec3();
            // Noise is zero on the lattice, where the faces of boxes tend to lie.
            shift = glm::vec3(0.31f, 0.47f, 0.23f);
        }
    }

    // The scale counts cells per unit of position, so larger numbers give a finer pattern.
    glm::vec3 Place(glm::vec3 position) const { return position * scale + shift; }

    glm::vec3 scale;
    glm::vec3 shift{0.0f};
    glm::ivec3 period{0};
    uint32_t seed;
};

/// A pattern may be written as its scale alone.
float Option(const Recipe& pattern, std::string_view key, float fallback) {
    // Looking up a key in a plain number or list would fail, hence the test before the lookup.
    return pattern.isMap() ? pattern[key].Float(fallback) : fallback;
}

Factor Noise(const Recipe& recipe, Canvas canvas) {
    const Lattice lattice(recipe, canvas);
    // At least one octave is needed, or the total below would be 0 and the result 0 / 0.
    const int octaves = std::max(1, static_cast<int>(Option(recipe, "octaves", 3)));
    const float roughness = Option(recipe, "roughness", 0.5f);
    const bool isRidged = recipe.isMap() && recipe["ridged"].Bool(false);
    return [=](const Sample& at) {
        float sum = 0;
        float total = 0;
        float weight = 1;
        for (int octave = 0; octave < octaves; ++octave, weight *= roughness) {
            // Each octave doubles the frequency, and the period doubles with it, so a tile of 3
            // cells goes on to 6 and 12 and still closes at its edges.
            const glm::vec3 place = lattice.Place(at.position) * static_cast<float>(1 << octave);
            const float noise = GradientNoise(place, lattice.period << octave, lattice.seed * 16 + octave);
            // Ridged noise peaks at 1 where the plain noise crosses zero, which draws sharp crests
            // along those lines.
            sum += weight * (isRidged ? 1 - 2 * std::abs(noise) : noise);
            total += weight * weight;
        }
        // Dividing by the root of the summed squares keeps the contrast about level as octaves are
        // added. With three octaves at roughness 0.5 that root is about 1.15 while the weights add
        // up to 1.75, so extremes can pass 1 and need the clamp.
        return glm::clamp(0.5f + 0.5f * sum / std::sqrt(total), 0.0f, 1.0f);
    };
}

Factor Spots(const Recipe& recipe, Canvas canvas) {
    const Lattice lattice(recipe, canvas);
    const float size = Option(recipe, "size", 0.35f);
    const float soft = Option(recipe, "soft", 0.5f);
    const float vary = Option(recipe, "vary", 0.4f);
    const float jitter = Option(recipe, "jitter", 0.8f);
    return [=](const Sample& at) {
        const CellReading cell = CellNoise(lattice.Place(at.position), lattice.period, jitter, lattice.seed);
        // Sizes are in lattice cells. With the defaults, a cell whose random number is 0.5 gets a
        // radius of 0.35 * 0.8 = 0.28, and its spot fades out between 0.14 and 0.28.
        const float radius = size * (1 - vary * cell.random);
        return 1 - Ease(radius * (1 - soft), radius, cell.nearest);
    };
}

Factor Cells(const Recipe& recipe, Canvas canvas) {
    const Lattice lattice(recipe, canvas);
    const float gap = Option(recipe, "gap", 0.1f);
    const float vary = Option(recipe, "vary", 0.0f);
    const float jitter = Option(recipe, "jitter", 0.9f);
    return [=](const Sample& at) {
        const CellReading cell = CellNoise(lattice.Place(at.position), lattice.period, jitter, lattice.seed);
        // The two distances are equal on the border between cells, so their difference is 0 there
        // and grows inwards. A gap of 0 turns Ease into a step that is already 1 at 0, which
        // leaves no visible border.
        return Ease(0, gap, cell.second - cell.nearest) * (1 - vary * cell.random);
    };
}

Factor Bricks(const Recipe& recipe, Canvas) {
    const glm::vec2 count = recipe["count"].Vec2();
    const float gap = recipe["gap"].Float(0.01f);
    const float stagger = recipe["stagger"].Float(0.5f);
    const float vary = recipe["vary"].Float(0.0f);
    const uint32_t seed = recipe["seed"].Int(0);
    return [=](const Sample& at) {
        glm::vec2 place = glm::fract(at.uv) * count;
        // Wrapping after the shift gives a brick cut by the texture's edge the same index on both
        // sides, provided the count is whole. With 4 by 8 bricks, uv (0.95, 0.15) is place (3.8,
        // 1.2), and the stagger of 0.5 moves x to 4.3, which wraps to 0.3: brick 0 of row 1.
        place.x = glm::mod(place.x + stagger * std::floor(place.y), count.x);
        // Dividing by the count brings the distance back to uv units, so the gap is equally wide
        // in u and v however many bricks there are.
        const glm::vec2 toEdge = (0.5f - glm::abs(glm::fract(place) - 0.5f)) / count;
        const float face = Ease(gap * 0.25f, gap, std::min(toEdge.x, toEdge.y));
        return face * (1 - vary * Hash(glm::ivec3(place, 0), seed));
    };
}

Factor Stripes(const Recipe& recipe, Canvas) {
    std::vector<std::pair<Coordinate, float>> rates;
    for (const Coordinate& coordinate : kCoordinates) {
        if (recipe[coordinate.name]) {
            rates.emplace_back(coordinate, recipe[coordinate.name].Float());
        }
    }
    const float width = recipe["width"].Float(0.5f);
    // Softness is a share of the narrower of stripe and space, so that up to 1 the fade stays
    // within the wave's range of 0 to 1. The defaults give 0.2 * 0.5 = 0.1, a fade from 0.4 to
    // 0.6.
    const float soft = recipe["soft"].Float(0.2f) * std::min(width, 1 - width);
    const float shift = recipe["shift"].Float(0);
    return [=](const Sample& at) {
        float phase = shift;
        for (const auto& [coordinate, rate] : rates) {
            phase += coordinate.of(at) * rate;
        }
        // The expression is a triangle wave, 1 at whole phases and 0 halfway between, so it has no
        // jump where fract wraps. Stripes are centred on the half phases and fill a share of
        // `width` of each period.
        return 1 - Ease(width - soft, width + soft, std::abs(2 * glm::fract(phase) - 1));
    };
}

/// Points with two numbers are seen from above on a surface: they are [x, z], and height is ignored.
struct Landmark {
    Landmark(const Recipe& recipe, Canvas canvas) {
        if (recipe.isList() && recipe.Items().size() == 2) {
            const glm::vec2 flat = recipe.Vec2();
            point = canvas == Canvas::Tile ? glm::vec3(flat, 0) : glm::vec3(flat.x, 0, flat.y);
            // Multiplying by these axes drops the ignored one from a distance.
            axes = canvas == Canvas::Tile ? glm::vec3(1, 1, 0) : glm::vec3(1, 0, 1);
        } else {
            point = recipe.Vec3();
        }
    }

    glm::vec3 point;
    glm::vec3 axes{1.0f};
};

Factor Near(const Recipe& recipe, Canvas canvas) {
    const Landmark centre(recipe["at"], canvas);
    const Landmark radius(recipe["radius"], canvas);
    // If either the centre or the radius is flat, the ignored axis gets scale 0. The lower bound
    // matters there as well: a flat radius holds 0 on that axis, and 0 / 0 would spoil the length.
    const glm::vec3 scale = centre.axes * radius.axes / glm::max(radius.point, 1e-6f);
    const float soft = recipe["soft"].Float(1);
    return [=](const Sample& at) { return 1 - Ease(1 - soft, 1, glm::length((at.position - centre.point) * scale)); };
}

Factor Line(const Recipe& recipe, Canvas canvas) {
    // The second point decides the axes for the whole line, and asking for it also rejects a line
    // with fewer than two points.
    const glm::vec3 axes = Landmark(recipe["through"].At(1), canvas).axes;
    std::vector<glm::vec3> points;
    for (const Recipe& point : recipe["through"].Items()) {
        points.push_back(Landmark(point, canvas).point);
    }
    // Cutting every corner turns the polyline into a curve.
    for (int pass = recipe["smooth"].Bool(true) && points.size() > 2 ? 2 : 0; pass > 0; --pass) {
        std::vector<glm::vec3> cut = {points.front()};
        for (size_t index = 1; index + 1 < points.size(); ++index) {
            // A corner gives way to two points, each a quarter of the way to a neighbour, while
            // both ends stay put. Three points become four, then six.
            cut.push_back(glm::mix(points[index], points[index - 1], 0.25f));
            cut.push_back(glm::mix(points[index], points[index + 1], 0.25f));
        }
        cut.push_back(points.back());
        points = std::move(cut);
    }
    const float reach = recipe["width"].Float() / 2;
    const float soft = recipe["soft"].Float(1);
    return [=](const Sample& at) {
        float nearest = INFINITY;
        for (size_t index = 1; index < points.size(); ++index) {
            const glm::vec3 span = points[index] - points[index - 1];
            const glm::vec3 offset = at.position * axes - points[index - 1];
            // The clamp keeps the closest point within the segment. The small addition avoids 0 /
            // 0 when two points coincide, and the distance is then taken to that point.
            const float along = glm::clamp(glm::dot(offset, span) / (glm::dot(span, span) + 1e-12f), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::dot(offset - span * along, offset - span * along));
        }
        return 1 - Ease(reach * (1 - soft), reach, std::sqrt(nearest));
    };
}

/// The cheapest come first, since a zero spares the rest.
constexpr std::pair<std::string_view, Factor (*)(const Recipe&, Canvas)> kPatterns[] = {
    {"near", Near},   {"stripes", Stripes}, {"bricks", Bricks}, {"line", Line},
    {"noise", Noise}, {"spots", Spots},     {"cells", Cells},
};

std::function<void(Sample&)> ReadWarp(const Recipe& recipe, Canvas canvas) {
    const Lattice lattice(recipe, canvas);
    const float amount = recipe["amount"].Float();
    return [=](Sample& at) {
        glm::vec3 push(0.0f);
        // A tile is pushed along x and y alone, so its positions stay in the plane z = 0.
        for (int axis = 0; axis < (canvas == Canvas::Tile ? 2 : 3); ++axis) {
            push[axis] = amount * GradientNoise(lattice.Place(at.position), lattice.period, lattice.seed + 91 + axis);
        }
        // Added after the loop, so that each axis reads its noise at the same unmoved position.
        at.position += push;
        at.uv += glm::vec2(push);
    };
}

}  // namespace

// An absent map yields no factors, no warp and no range, so its mask is 1 everywhere. Paint relies
// on this for layers without a `where`.
Mask::Mask(const Recipe& recipe, Canvas canvas) : _isMirrored(recipe["symmetric"].Bool(false)) {
    for (const Coordinate& coordinate : kCoordinates) {
        if (const Recipe ramp = recipe[coordinate.name]) {
            _factors.push_back(
                [coordinate, ramp = ReadRamp(ramp)](const Sample& at) { return ramp(coordinate.of(at)); });
        }
    }
    for (const auto& [name, read] : kPatterns) {
        if (recipe[name]) {
            _factors.push_back(read(recipe[name], canvas));
        }
    }
    if (recipe["warp"]) {
        _warp = ReadWarp(recipe["warp"], canvas);
    }
    if (recipe["range"]) {
        _range = ReadRamp(recipe["range"]);
    }
}

float Mask::At(Sample sample) const {
    // Mirroring comes before the warp, so both halves are distorted alike and still match.
    if (_isMirrored && sample.position.x < 0) {
        sample.position.x = -sample.position.x;
        sample.normal.x = -sample.normal.x;
        sample.uv.x = 1 - sample.uv.x;
    }
    if (_warp) {
        _warp(sample);
    }
    float value = 1;
    for (auto factor = _factors.begin(); factor != _factors.end() && value > 0; ++factor) {
        value *= (*factor)(sample);
    }
    // The range applies even when the product stopped early at 0, because it may lift it: a range
    // of [1, 0] inverts the mask and turns 0 into 1.
    return _range ? _range(value) : value;
}

}  // namespace zentrox::bake
