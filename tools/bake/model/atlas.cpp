/*
 * Gathers unrolled shapes as charts, packs them into one square picture and paints it together
 * with a normal map. Add comes first for every shape, since Finish keeps pointers into the list of
 * charts. Finish tries falling densities until Pack succeeds, has Cover decide which triangle each
 * pixel shows, then paints those pixels and derives the normals from the painted bumps. Last, it
 * gives the model's vertices uvs in the same layout, so their chart numbers must be the ones that
 * Add returned.
 */
#include "bake/model/atlas.h"

#include <algorithm>

#include "bake/image/encode_png.h"

namespace zentrox::bake {
namespace {

/// Pixels painted beyond each chart's edge, so that filtering does not pull in its neighbours.
constexpr int kMargin = 4;

/// The side, in pixels, of the white square at the top right.
constexpr int kBlankSize = 24;

}  // namespace

glm::vec2 Atlas::Chart::ToPixels(glm::vec2 flat) const { return glm::vec2(corner + kMargin) + (flat - low) * density; }

int Atlas::Add(const std::string& identity, const Geometry& shape, const Paint& paint, float weight) {
    // For an identity that is already known, the shape, paint and weight are ignored and the first
    // chart's number is returned.
    const auto [entry, isNew] = _chartByIdentity.emplace(identity, _charts.size());
    if (isNew) {
        Chart& chart = _charts.emplace_back(Chart{shape, paint, weight});
        for (const Vertex& vertex : shape.vertices) {
            chart.low = glm::min(chart.low, vertex.flat);
            chart.high = glm::max(chart.high, vertex.flat);
        }
    }
    return entry->second;
}

/// Drops the charts, tallest first, each onto the lowest place that the ones before it leave.
bool Atlas::Pack(float density) {
    std::vector<Chart*> order;
    for (Chart& chart : _charts) {
        chart.density = density * chart.weight;
        // An extent of 0.5 by 0.25 at 100 pixels a unit takes 58 by 33 pixels, margins included.
        chart.size = glm::ivec2(glm::ceil((chart.high - chart.low) * chart.density)) + 2 * kMargin;
        order.push_back(&chart);
    }
    std::ranges::stable_sort(order, std::greater(), [](const Chart* chart) { return chart->size.y; });

    // Holds the first free row of each column, counted from the top. The last columns start below
    // the white square, which keeps charts off it.
    std::vector<int> skyline(_size, 0);
    std::fill_n(skyline.rbegin(), kBlankSize, kBlankSize);
    for (Chart* chart : order) {
        // A chart wider than the picture never enters the loop and keeps this corner, so the check
        // after it fails.
        chart->corner = {0, _size};
        for (int x = 0; x + chart->size.x <= _size; ++x) {
            // Within a level stretch, moving right keeps the same floor and can only meet higher
            // columns, so trying its left end is enough.
            if (x == 0 || skyline[x] != skyline[x - 1]) {
                const int y = *std::max_element(&skyline[x], &skyline[x] + chart->size.x);
                chart->corner = y < chart->corner.y ? glm::ivec2(x, y) : chart->corner;
            }
        }
        if (chart->corner.y + chart->size.y > _size) {
            return false;
        }
        std::fill_n(&skyline[chart->corner.x], chart->size.x, chart->corner.y + chart->size.y);
    }
    return true;
}

void Atlas::Cover(const Chart& chart, const Triangle& triangle) {
    const auto corner = [&](int index) { return chart.ToPixels(chart.shape.vertices[triangle.corners[index]].flat); };
    const glm::vec2 a = corner(0);
    const glm::vec2 b = corner(1);
    const glm::vec2 c = corner(2);
    const auto toEdge = [](glm::vec2 point, glm::vec2 from, glm::vec2 to) {
        const float along = glm::dot(point - from, to - from) / glm::dot(to - from, to - from);
        return glm::distance(point, glm::mix(from, to, glm::clamp(along, 0.0f, 1.0f)));
    };
    // A triangle this thin has no usable weights, and toEdge could divide by zero.
    if (std::abs(Cross(b - a, c - a)) < 1e-3f) {
        return;
    }

    // Clamped to the chart's own rectangle, so that its margin does not paint over a neighbour.
    const glm::ivec2 low = glm::max(glm::ivec2(glm::min(a, glm::min(b, c))) - kMargin, chart.corner);
    const glm::ivec2 high = glm::min(glm::ivec2(glm::max(a, glm::max(b, c))) + kMargin, chart.corner + chart.size - 1);
    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            Texel& texel = _texels[y * _size + x];
            if (texel.outside == 0) {
                continue;
            }
            const glm::vec2 point = glm::vec2(x, y) + 0.5f;
            const glm::vec3 weights = Barycentric(point, a, b, c);
            const bool isInside = weights.x >= 0 && weights.y >= 0 && weights.z >= 0;
            const float outside =
                isInside ? 0 : std::min({toEdge(point, a, b), toEdge(point, b, c), toEdge(point, c, a)});
            // The nearest triangle wins, and a pixel inside one is settled at 0. In the margin
            // some weights are negative, so the paint runs on past the edge.
            if (outside < texel.outside) {
                texel = {&chart, &triangle, weights, outside, {}};
            }
        }
    }
}

std::vector<uint8_t> Atlas::PaintTexels() {
    glm::dvec4 sum(0.0);
    double count = 0;
    for (Texel& texel : _texels) {
        if (texel.chart) {
            texel.coat = texel.chart->paint.At(texel.chart->shape.SampleAt(*texel.triangle, texel.weights));
            sum += texel.coat.color;
            ++count;
        }
    }

    // The gaps take the mean colour, since the smaller mipmaps mix them into the charts.
    const glm::vec4 filler = count > 0 ? glm::vec4(sum / count) : glm::vec4(1.0f);
    std::vector<uint8_t> colors;
    for (int index = 0; index < _size * _size; ++index) {
        const bool isBlank = index % _size >= _size - kBlankSize && index / _size < kBlankSize;
        AppendColor(colors, _texels[index].chart || isBlank ? _texels[index].coat.color : filler);
    }
    return colors;
}

glm::vec2 Atlas::SlopeAt(int x, int y) const {
    const Texel& here = _texels[y * _size + x];
    const auto height = [&](int column, int row) {
        const Texel& texel = _texels[std::clamp(row, 0, _size - 1) * _size + std::clamp(column, 0, _size - 1)];
        // A neighbour from another chart or a gap counts as level with this pixel, so that no
        // ridge appears where charts end.
        return texel.chart == here.chart ? texel.coat.bump : here.coat.bump;
    };
    const glm::vec2 rise(height(x + 1, y) - height(x - 1, y), height(x, y + 1) - height(x, y - 1));
    // The heights lie two pixels apart: a rise of 0.02 at 100 pixels a unit is a slope of 1.
    return here.chart ? rise * (here.chart->density / 2) : glm::vec2(0.0f);
}

std::vector<Output> Atlas::Finish(Geometry& model) {
    constexpr float kShrink = 0.98f;
    // Each failed try gives up 2% of the density. For a size of 1024 that runs from 16384 pixels a
    // unit downwards, through about 700 tries at most.
    float density = static_cast<float>(_size) * 16;
    while (!Pack(density)) {
        density *= kShrink;
        if (density < 0.01f) {
            throw BakeError("atlas: too small for so many shapes");
        }
    }

    _texels.resize(static_cast<size_t>(_size) * _size);
    for (const Chart& chart : _charts) {
        for (const Triangle& triangle : chart.shape.triangles) {
            Cover(chart, triangle);
        }
    }
    const std::vector<uint8_t> colors = PaintTexels();
    std::vector<uint8_t> normals;
    for (int index = 0; index < _size * _size; ++index) {
        AppendNormal(normals, SlopeAt(index % _size, index / _size));
    }

    // The middle of the white square, so that filtering finds no chart close by: (1012, 12) for a
    // size of 1024.
    const glm::vec2 blank(_size - kBlankSize / 2, kBlankSize / 2);
    for (Vertex& vertex : model.vertices) {
        vertex.uv = (vertex.chart == kUnset ? blank : _charts[vertex.chart].ToPixels(vertex.flat)) / float(_size);
        vertex.hasUv = true;
    }
    return {{"_color.png", EncodePng(_size, _size, colors)}, {"_normal.png", EncodePng(_size, _size, normals)}};
}

}  // namespace zentrox::bake
