#pragma once

#include <map>

#include "bake/kind.h"
#include "bake/model/geometry.h"
#include "bake/paint/paint.h"

namespace zentrox::bake {

/// Paints shapes pixel by pixel into one picture and its normal map, for detail far finer than their vertices.
class Atlas {
public:
    explicit Atlas(int size) : _size(size) {}

    /// Reserves a chart for a shape that can be unrolled, and returns its number. Shapes with the same `identity`
    /// share one. `weight` scales its share of the pixels.
    int Add(const std::string& identity, const Geometry& shape, const Paint& paint, float weight);

    /// Packs and paints the charts, and sets the model's uvs. Vertices without a chart get a plain white pixel.
    std::vector<Output> Finish(Geometry& model);

private:
    struct Chart {
        glm::vec2 ToPixels(glm::vec2 flat) const;

        Geometry shape;
        Paint paint;
        float weight;
        glm::vec2 low{INFINITY};
        glm::vec2 high{-INFINITY};
        float density = 0;  ///< pixels per unit
        glm::ivec2 corner{0};
        glm::ivec2 size{0};
    };

    /// A pixel, and the triangle of its chart that it shows.
    struct Texel {
        const Chart* chart = nullptr;
        const Triangle* triangle = nullptr;
        glm::vec3 weights{0.0f};
        float outside = INFINITY;  ///< pixels beyond the triangle's edge
        Coat coat;
    };

    bool Pack(float density);
    void Cover(const Chart& chart, const Triangle& triangle);
    std::vector<uint8_t> PaintTexels();
    glm::vec2 SlopeAt(int x, int y) const;

    int _size;
    std::vector<Chart> _charts;
    std::map<std::string, int> _chartByIdentity;
    std::vector<Texel> _texels;
};

}  // namespace zentrox::bake
