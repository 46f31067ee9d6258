#pragma once

#include "engine/assets/asset.h"
#include "engine/core/ref.h"

namespace zentrox {

class Camera;
class Material;
class Texture;

/// A corner of a UI triangle.
struct UiVertex {
    Vector2 position;  ///< pixels from the bottom left of the screen, or of the camera's render texture
    Vector2 uv;
    Color color = Color::white;
    float edge = 0;  ///< with a grey texture, the level at which the outline lies
};

/// A run of a layer's indices that is drawn in one go. Triangles may face either way.
struct UiBatch {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    AssetRef<Texture> texture;    ///< white when empty
    AssetRef<Material> material;  ///< optional; its shader includes `ui_vertex.glsl` and gets the texture as "_MainTex"
    std::optional<Rect> scissor;  ///< in the same pixels as the vertices
    bool repeatsTexture = false;
};

/// The triangles of one canvas, back to front.
struct UiLayer {
    /// The layer is drawn right after this camera's picture, within its viewport, and only while it is enabled.
    /// Without a camera it lies over everything.
    Ref<Camera> camera;
    /// Puts it between the camera's background colour and what the camera sees.
    bool isBehindScene = false;

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

}  // namespace zentrox
