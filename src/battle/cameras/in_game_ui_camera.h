#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Camera;
class PostVolume;

/// Runs the camera of the signs and menus that lie over a battle, only while one of them is showing.
class InGameUICamera : public Component {
public:
    void CheckCamera();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<PostVolume> _layer;  ///< optional: what the menus do to the picture

    Ref<Camera> _camera;
};

}  // namespace zentrox
