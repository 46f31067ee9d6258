/*
 * Runs start-up as a single routine: load the managers once, wait for the shared data, the save
 * and the scene manager, open the first scene, and fade the logo. Each wait guards what the
 * following steps use, so their order matters. The object destroys itself at the end.
 */
#include "framework/startup/initializer.h"

#include "battle/quality/shader_loader.h"
#include "engine/assets/bundles.h"
#include "engine/ui/ui_group.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/startup/asset_bundle_setup.h"
#include "publisher/version_info.h"

namespace zentrox {

REGISTER_COMPONENT(Initializer);

void Initializer::Confirm() { Log::Info("Confirm"); }

void Initializer::ListFields(FieldList& fields) {
    fields.Add("_firstScene", _firstScene);
    fields.Add("_logo", _logo);
    fields.Add("_controller", _controller);
}

Routine Initializer::OnStartRoutine() {
    StartRoutine(VersionInfo::LoadVersion());
    // The static flag is set before the wait begins, so another Initializer does not add the two
    // scenes a second time.
    if (!std::exchange(started, true)) {
        co_await LoadManagers();
    }
    co_await Until(AssetBundleSetup::IsReady);
    // The instance is dereferenced here, so the save manager must exist by the time the data is
    // ready.
    co_await Until([] { return SaveDataManager::Instance()->isReady(); });
    co_await Until(SceneManager::isExists);

    // An override holding the empty text still wins over _firstScene, and then both the opening
    // and the fade are skipped.
    const std::string scene = _firstSceneOverride.value_or(_firstScene);
    if (!scene.empty()) {
        co_await OpenFirstScene(scene);
    }
    // Raised before the fade, so code that waits for start-up does not wait for the logo too.
    _isReady = true;
    if (!scene.empty()) {
        co_await FadeLogoOut();
    }
    Destroy(object());
}

Routine Initializer::LoadManagers() {
    co_await Until(Bundles::isInitialized);
    co_await SceneManager::LoadExec("input", LoadMode::Additive, true);
    co_await SceneManager::LoadExec("static", LoadMode::Additive, true);
}

Routine Initializer::OpenFirstScene(std::string scene) {
    SceneManager::Instance()->Load(scene);
    co_await While(SceneManager::IsSceneChanging);
    Log::Info("First Scene loaded");
    Log::Info("Accounts.Instance.isReady");
    if (_controller) {
        _controller->SetOpacity(0);
    }

    // Without a shader loader the condition is false at once and nothing is waited for.
    co_await While([] { return ShaderLoader::isExists() && !ShaderLoader::Instance()->isReady(); });
    Log::Info("ShaderLoader.Instance.isReady");
    if (Time::delta() == 0) {
        Log::Error("DeltaTime==0.0");
    }
}

Routine Initializer::FadeLogoOut() {
    while (_logo && _logo->opacity() > 0) {
        // Opacity falls by 1 per second: a frame of 0.25 seconds takes it from 1 to 0.75.
        _logo->SetOpacity(_logo->opacity() - Time::delta());
        co_await NextFrame{};
    }
}

}  // namespace zentrox
