#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Camera;
class IBattleCamera;

/// The free camera of the photo mode and of spectators.
// TODO(photo): the camera itself.
class PhotoCamera : public Component {
public:
    Ref<Camera> realCamera() const { return nullptr; }
    /// Starts from a battle camera's view.
    void CopyFrom(Ref<IBattleCamera> /*camera*/) {}
    /// It frames the fight by itself, for a spectator.
    bool isWatching() const { return false; }
};

}  // namespace zentrox
