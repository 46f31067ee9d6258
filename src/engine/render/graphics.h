#pragma once

#include <functional>

#include "engine/assets/asset.h"
#include "engine/render/picture.h"

namespace zentrox {

class Camera;
class Material;
class RenderTexture;
class Texture;
struct UiLayer;

/// Draws the scene. Drawing only reads: the game runs the same whether every frame is drawn or none.
class Graphics {
public:
    /// Gives the UI's layers, back to front. It is called only when a picture is drawn.
    using UiSource = std::function<std::vector<const UiLayer*>()>;
    static void SetUiSource(UiSource source);

    /// Draws all cameras and the UI, and shows the picture in the window, if there is one.
    static void DrawFrame();

    /// Draws the screen as it is now. Without a window this makes a context, or throws `GraphicsUnavailable`.
    static Picture Capture();
    /// Draws one camera, enabled or not, into its render texture.
    static void Draw(const Camera& camera);

    /// Fills `target` through a material whose shader includes `full_screen.glsl`. `source` becomes its "_MainTex".
    /// It feeds effects from frame to frame, so without a window it does nothing.
    static void Blit(const AssetRef<Texture>& source, RenderTexture& target, const Material& material);

    /// Frees what drawing holds, ahead of the context.
    static void Stop();
};

}  // namespace zentrox
