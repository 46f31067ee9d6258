#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Camera;
class Gadget;

/// Spins the rig of a model preview. While the home screen's menus are hidden, the player turns and zooms it instead.
class DeltaRotate : public Component {
protected:
    void ListFields(FieldList& fields) override { fields.Add("_speed", _speed); }
    void OnFrame() override;

private:
    void Spin();
    void FollowSticks();

    Vector3 _speed;  ///< degrees per second, about its own axes

    bool _manual = false;
    /// What the player's turn interrupted.
    Quaternion _rotationCache;
    float _fov = 0;
    Ref<Camera> _camera;
};

/// Circles a gadget, from further away the larger it is.
class DeltaRotateGadgetCamera : public DeltaRotate {
public:
    void SetTarget(Ref<Gadget> target) { _target = target; }

protected:
    void OnLateFrame() override;

private:
    Ref<Gadget> _target;
};

}  // namespace zentrox
