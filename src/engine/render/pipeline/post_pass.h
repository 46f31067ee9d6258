#pragma once

#include "engine/render/pipeline/view.h"

namespace zentrox {

class Device;
class Material;

/// Finishes a view's linear picture and lays it over the view's area of `target`.
void DrawPost(Device& device, const View& view, const GlTarget& scene, const GlTarget& target);

/// Fills the bound viewport through a material that has `source` as its "_MainTex".
void DrawThrough(Device& device, const Material& material, const GlTexture& source);

}  // namespace zentrox
