/*
 * Feeds post-processing volumes and cameras: loads a volume's profile from a bundle, scales
 * exposure by the brightness setting, and routes a camera's picture through a material.
 */
#include "battle/quality/post_processing.h"

#include "engine/assets/bundles.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/post_volume.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "framework/settings/configure.h"

namespace zentrox {

REGISTER_COMPONENT(PostProcessingVolumeLoader);
REGISTER_COMPONENT(PostProcessHome);
REGISTER_COMPONENT(PostProcessUI);
REGISTER_COMPONENT(RenderBlit);

void PostProcessingVolumeLoader::ListFields(FieldList& fields) {
    fields.Add("_volume", _volume);
    fields.Add("assetBudleName", assetBudleName);
    fields.Add("assetName", assetName);
}

Routine PostProcessingVolumeLoader::OnStartRoutine() {
    while (!Bundles::isInitialized()) {
        co_await NextFrame{};
    }
    // With the default name this gives "postprocessprofile.standalone".
    const std::string bundle = assetBudleName + std::string(Variant);
    _volume->SetSharedProfile(co_await Bundles::LoadAssetAsync<PostProfile>(bundle, assetName));
    // Released only after the awaited load has finished and the profile has been handed over.
    Bundles::UnloadAssetBundle(bundle);
}

void PostProcessHome::OnStart() {
    const Ref<PostVolume> volume = Scenes::Find<PostVolume>();
    if (volume && volume->sharedProfile() && volume->sharedProfile()->exposure) {
        _adjustment = volume;
        // Kept so that each update scales the first value, not the result of the update before.
        _originalPostExp = *volume->sharedProfile()->exposure;
    }
    UpdateGrading();
}

void PostProcessHome::UpdateGrading() {
    constexpr float kDimmestShare = 0.3f;
    if (_adjustment) {
        // Brightness 0 leaves 30% of the exposure and 1 leaves all of it. An exposure of 2 at
        // brightness 0.5 becomes 2 * 0.65 = 1.3. Values above 1 go past the original.
        _adjustment->profile().exposure = _originalPostExp * LerpUnclamped(kDimmestShare, 1, Configure::Brightness());
    }
}

void RenderBlit::ListFields(FieldList& fields) { fields.Add("mat", mat); }

void RenderBlit::SetOutput(AssetRef<RenderTexture> output) {
    rt = std::move(output);
    // An active component passes the new output on at once; otherwise OnEnable does so later.
    if (isActiveAndEnabled()) {
        OnEnable();
    }
}

void RenderBlit::OnEnable() { GetComponent<Camera>()->SetFilter({mat, rt}); }

void RenderBlit::OnDisable() {
    // The camera may already be gone when the object is torn down.
    if (const auto camera = GetComponent<Camera>()) {
        camera->SetFilter({});
    }
}

Routine URPUtil::LoadUIPostProcess() {
    if (const Ref<SceneObject> volume = co_await Bundles::LoadTemplateAsync("globalvolumeui", "GlobalVolumeUI")) {
        Instantiate(volume);
    }
}

void URPUtil::SetPostProcessEnable(const Transform& ui) {
    if (const auto canvas = ui.GetComponentInParent<Canvas>(); canvas && canvas->camera()) {
        canvas->camera()->SetPostProcessing(true);
    }
}

}  // namespace zentrox
