/*
 * Provides the camera and asset handling that the model previews share. Derived viewers load a
 * model, call LoadViewCamera and then InstatiateCamera, which creates the camera once and reuses
 * it for later models. Layers and culling masks are derived from the team, so that a camera picks
 * out its own model.
 */
#include "menus/viewers/model_viewer.h"

#include "engine/assets/bundles.h"
#include "engine/render/camera.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/assets/asset_info.h"
#include "framework/physics/layer_util.h"

namespace zentrox {

int ModelViewer::GetLayer(eTEAM_ID team) {
    constexpr int kFirstTeamLayer = 30;
    constexpr int kNeutralLayer = 17;
    return team == eTEAM_ID::P0 || team == eTEAM_ID::P1 ? kFirstTeamLayer + ToInt(team) : kNeutralLayer;
}

uint32_t ModelViewer::CameraMask(eTEAM_ID team) {
    const uint32_t own = 1u << GetLayer(team);
    if (team == eTEAM_ID::P0) {
        return own | LayerUtil::P0Mask;
    }
    return team == eTEAM_ID::P1 ? own | LayerUtil::P1Mask : own;
}

void ModelViewer::SetVisible(bool visible) {
    if (_camera) {
        _camera->SetEnabled(visible);
    }
}

bool ModelViewer::drawsToScreen() const { return _camera && !_camera->target(); }

// The viewport is remembered even without a camera, and InstatiateCamera applies it later.
void ModelViewer::SetRect(Rect viewport) {
    _cameraRect = viewport;
    if (drawsToScreen()) {
        _camera->SetViewport(viewport);
    }
}

bool ModelViewer::clearCameraBg() const { return _clearCameraBg || !viewCamera() || !_camera->enabled(); }

void ModelViewer::SetClearCameraBg(bool clear) {
    _clearCameraBg = clear;
    if (_camera) {
        ApplyClearMode();
    }
}

// Needs an existing camera. One that draws to a target still clears to colour, or earlier frames
// would remain in it.
void ModelViewer::ApplyClearMode() {
    _camera->SetClear(_clearCameraBg && drawsToScreen() ? Camera::Clear::Nothing : Camera::Clear::Color);
}

void ModelViewer::DestoryModel() {
    if (_cameraObject) {
        // The camera may hang under the model and would be destroyed with it, so it is detached
        // first.
        _cameraObject->transform().SetParent(nullptr);
        _camera->SetEnabled(false);
    }
    Destroy(std::exchange(currentViewModel, nullptr));
}

Routine ModelViewer::LoadViewCamera() {
    co_await Until(&Bundles::isInitialized);
    if (!_viewCameraPrefab) {
        _viewCameraPrefab = co_await Bundles::LoadTemplateAsync(cameraAssetBundle, cameraAssetName());
    }
}

// LoadViewCamera must have finished before the first call. Reuse changes only parent, pose and
// enabled state, not depth or culling mask.
Ref<SceneObject> ModelViewer::InstatiateCamera(Vector3 place, Quaternion rotation, Ref<Transform> parent) {
    if (_cameraObject) {
        _cameraObject->transform().SetParent(parent);
        _cameraObject->transform().SetPose(place, rotation);
        _camera->SetEnabled(true);
        return _cameraObject;
    }

    _cameraObject = Instantiate(_viewCameraPrefab, place, rotation, parent);
    _cameraObject->AddComponent<AssetBundleUnloader>()->SetAssetBundleName(std::string(cameraAssetBundle));
    _camera = _cameraObject->GetComponentInChildren<Camera>(true);
    _camera->SetDepth(static_cast<float>(cameraDepth));
    _camera->SetCullingMask(CameraMask(teamId));
    // The callback may give the camera a target, so it runs before the clear mode and viewport,
    // which both depend on that.
    onCameraCreated(_camera);

    ApplyClearMode();
    if (_cameraRect) {
        SetRect(*_cameraRect);
    }
    return _cameraObject;
}

// The asset is emptied as it is unloaded, so a second Cancel releases nothing twice.
void ModelViewer::PendingLoad::Cancel() {
    routine.Stop();
    if (asset) {
        std::exchange(asset, nullptr)->Unload();
    }
}

// Leaves the asset empty, so a later Cancel cannot unload what the object still uses.
void ModelViewer::PendingLoad::PassHoldTo(SceneObject& object) {
    object.AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(std::exchange(asset, nullptr));
}

}  // namespace zentrox
