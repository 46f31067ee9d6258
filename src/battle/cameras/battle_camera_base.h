#pragma once

#include "battle/cameras/battle_camera.h"
#include "engine/scene/component.h"

namespace zentrox {

/// What every battle camera does with the engine's camera and its place on the screen.
class BattleCameraBase : public Component, public IBattleCamera {
public:
    Transform& transform() const override { return Component::transform(); }
    Ref<Camera> realCamera() const override { return _camera; }
    void SetRealCamera(Ref<Camera> camera) override { _camera = camera; }
    int screenIndex() const override { return _screenIndex; }
    void SetScreenIndex(int index) override { _screenIndex = index; }
    bool isActive() const override;
    void SetActive(bool active) override;
    Vector3 WorldToViewportPoint(Vector3 point) const override;

protected:
    /// Waits for the camera manager, and takes this camera's slot in it.
    Routine Register();
    void OnDisable() override;

    Ref<Camera> _camera;

private:
    int _screenIndex = -1;
};

}  // namespace zentrox
