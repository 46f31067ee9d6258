/*
 * Shows warm-up materials one after another on a single renderer, then reports ready; a second
 * component limits shader detail. Both work on shared materials.
 */
#include "battle/quality/shader_loader.h"

#include "engine/assets/bundles.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "framework/assets/material_container.h"
#include "framework/util/activators.h"

namespace zentrox {

REGISTER_COMPONENT(ShaderLoader);
REGISTER_COMPONENT(SetMaximumLOD);

void ShaderLoader::ListFields(FieldList& fields) {
    fields.Add("_shaderLoader", _shaderLoader);
    fields.Add("activatorCount", activatorCount);
}

Routine ShaderLoader::OnStartRoutine() {
    constexpr std::string_view kList = "dummy_materials";
    while (!Bundles::isInitialized()) {
        co_await NextFrame{};
    }

    // Held up for the whole warm-up, including the wait for the list, and taken down once the last
    // material has had its frame.
    activatorCount->AddCount();
    if (const auto container = co_await Bundles::LoadAssetAsync<MaterialContainer>(kList, kList)) {
        for (const AssetRef<Material>& material : container->materials()) {
            _shaderLoader->SetSharedMaterial(material);
            co_await NextFrame{};
        }
    }
    activatorCount->RemoveCount();
    _shaderLoader->SetEnabled(false);
    // Reached without a list too, so whoever waits for readiness is not held up.
    _isReady = true;
}

void SetMaximumLOD::ListFields(FieldList& fields) {
    fields.Add("_renderer", _renderer);
    fields.Add("_maximumLOD", _maximumLOD);
}

void SetMaximumLOD::OnFrame() {
    if (_renderer) {
        // Repeated each frame, with full detail on the first one and the cap from then on.
        _renderer->sharedMaterial()->shader()->SetMaximumDetail(_first ? Shader::kFullDetail : _maximumLOD);
        _first = false;
    }
}

}  // namespace zentrox
