#pragma once

#include <cstdint>

#include "bake/paint/mask.h"

namespace zentrox::bake {

/// The look of one point.
struct Coat {
    glm::vec4 color{1.0f};  ///< sRGB
    float bump = 0;         ///< a height that only the normal map shows
};

/// The `color` and the `layers` of a model's part or of a texture.
class Paint {
public:
    Paint(const Recipe& recipe, Canvas canvas);

    Coat At(const Sample& sample, glm::vec4 under = glm::vec4(1.0f)) const;

    /// How far the layers push a surface outwards.
    float RiseAt(const Sample& sample) const;

    bool hasBump() const;
    bool hasRise() const;

private:
    enum class Blend { Mix, Multiply, Add };

    struct Layer {
        Mask mask;
        Mask where;
        std::vector<glm::vec4> colors;  ///< one is laid on as strongly as the mask; several are picked from by it
        Blend blend;
        float opacity;
        float bump;
        float rise;
    };

    static Layer ReadLayer(const Recipe& recipe, Canvas canvas);

    glm::vec4 _color;
    std::vector<Layer> _layers;
};

void AppendColor(std::vector<uint8_t>& rgba, glm::vec4 color);

/// A normal map's pixel, from the surface's slopes towards the picture's right and bottom.
void AppendNormal(std::vector<uint8_t>& rgba, glm::vec2 slope);

}  // namespace zentrox::bake
