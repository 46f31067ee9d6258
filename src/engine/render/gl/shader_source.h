#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/property_id.h"

namespace zentrox {

/// A shader file with its includes resolved. It holds both stages, told apart by `VERTEX` and `FRAGMENT`.
///
/// On top of GLSL ES 3.00 it knows `#include "path"`, `varying`, the type `color` (a `vec4` that is authored in sRGB
/// and arrives linear), and default values: `uniform float _Gloss = 0.4;`.
struct ShaderSource {
    /// A uniform whose name starts with an underscore, which materials may set.
    struct Property {
        PropertyId id;
        glm::vec4 fallback{0.0f};
        bool isColor = false;
    };

    enum class Stage { Vertex, Fragment };

    /// `read` gives the text of a file by its path, and throws when there is none.
    using Reader = std::function<std::string(const std::string& path)>;

    static ShaderSource Parse(const std::string& text, const Reader& read);

    /// What the driver compiles. `keywords` are separated by spaces.
    std::string StageText(Stage stage, const std::string& keywords) const;

    /// Those of `keywords` that the text mentions. The others would only make equal variants.
    std::string RelevantKeywords(const std::string& keywords) const;

    const Property* Find(PropertyId id) const;

    std::string text;
    std::vector<Property> properties;
};

}  // namespace zentrox
