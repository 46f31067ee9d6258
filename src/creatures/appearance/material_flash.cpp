/*
 * Each frame multiplies the emission colour by flashRatio and writes the product to the materials
 * of its renderers.
 */
#include "creatures/appearance/material_flash.h"

#include "engine/render/renderer.h"

namespace zentrox {

REGISTER_COMPONENT(MaterialFlash);

void MaterialFlash::ListFields(FieldList& fields) {
    fields.Add("_renderers", _renderers);
    fields.Add("flashRatio", flashRatio);
    fields.Add("_emissionColor", _emissionColor);
}

void MaterialFlash::OnStart() {
    // Empty entries go here, because OnFrame uses each renderer without a check.
    if (std::erase(_renderers, nullptr) > 0) {
        Log::Error("MaterialFlash:Renderer is Null{0}", name());
    }
}

void MaterialFlash::OnFrame() {
    const Color color = _emissionColor * flashRatio;
    // Comparing the product catches a change of either the colour or the ratio.
    if (std::exchange(_prevColor, color) == color) {
        return;
    }
    for (const Ref<Renderer>& renderer : _renderers) {
        for (const AssetRef<Material>& material : renderer->materials()) {
            material->SetColor("_EmissionColor", color);
        }
    }
}

}  // namespace zentrox
