#pragma once

#include <functional>

#include "bake/recipe.h"

namespace zentrox::bake {

/// A point of a surface or of a texture.
struct Sample {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;  ///< 0 to 1 around and along a shape, or across and down a texture
};

enum class Canvas {
    Surface,
    Tile,  ///< positions are (u, v, 0), and patterns repeat at the edges
};

/// How strongly something applies at each point, from 0 to 1: the product of the ramps and patterns that a map lists.
class Mask {
public:
    Mask(const Recipe& recipe, Canvas canvas);

    float At(Sample sample) const;

    using Factor = std::function<float(const Sample&)>;

private:
    std::vector<Factor> _factors;
    std::function<void(Sample&)> _warp;
    std::function<float(float)> _range;
    bool _isMirrored;
};

}  // namespace zentrox::bake
