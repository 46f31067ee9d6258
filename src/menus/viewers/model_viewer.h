#pragma once

#include <optional>

#include "battle/team.h"
#include "engine/core/math/geometry.h"
#include "engine/scene/component.h"

namespace zentrox {

class AssetBundleAsset;
class Camera;

/// A live preview in a menu: one model, and a camera that sees nothing else. It is a member of a screen's component,
/// which runs its routines and calls `OnDestroy`.
class ModelViewer {
public:
    explicit ModelViewer(Component& parent) : _parent(parent) {}
    virtual ~ModelViewer() = default;
    ModelViewer(const ModelViewer&) = delete;
    ModelViewer& operator=(const ModelViewer&) = delete;

    static int GetLayer(eTEAM_ID team);
    static uint32_t CameraMask(eTEAM_ID team);

    virtual bool isLoading() const { return false; }

    /// Empty while no model is shown.
    Ref<Camera> viewCamera() const { return currentViewModel ? _camera : nullptr; }
    void SetVisible(bool visible);
    /// The viewport of a camera that draws to the screen.
    void SetRect(Rect viewport);

    /// What lies behind the preview shows through it, as it does while nothing is drawn.
    bool clearCameraBg() const;
    void SetClearCameraBg(bool clear);

    /// The camera stays, switched off, for the next model.
    void DestoryModel();

    eTEAM_ID teamId = eTEAM_ID::P0;
    int cameraDepth = -1;
    Vector3 position;  ///< of the model
    Ref<SceneObject> currentViewModel;
    Callback<Ref<Camera>> onCameraCreated;

protected:
    /// A routine that loads a template, and the hold on that template until an object is made from it.
    struct PendingLoad {
        /// Stops the routine and gives the hold back.
        void Cancel();
        /// Hands the hold to the object, which gives it back when it is destroyed.
        void PassHoldTo(SceneObject& object);

        RoutineHandle routine;
        std::shared_ptr<AssetBundleAsset> asset;
    };

    virtual std::string_view cameraAssetName() const { return "ViewCamera"; }
    virtual Routine LoadViewCamera();
    /// Makes the camera's object the first time, and moves it from then on.
    Ref<SceneObject> InstatiateCamera(Vector3 place, Quaternion rotation, Ref<Transform> parent);
    bool drawsToScreen() const;
    void ApplyClearMode();

    Component& _parent;
    Ref<Camera> _camera;
    std::optional<Rect> _cameraRect;

private:
    static constexpr std::string_view cameraAssetBundle = "view_camera";

    Ref<SceneObject> _viewCameraPrefab;
    Ref<SceneObject> _cameraObject;
    bool _clearCameraBg = false;
};

}  // namespace zentrox
