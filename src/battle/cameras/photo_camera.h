#pragma once

#include "battle/cameras/velocity_lerper.h"
#include "engine/core/math/vector.h"
#include "engine/scene/component.h"

namespace zentrox {

class Camera;
class IBattleCamera;

/// The free camera of the photo mode and of spectators: a rig that follows a centre, with the camera as its child. It
/// starts from a battle camera's view and is steered while the game is paused; a spectator's frames every creature.
/// It never leaves the stage's camera area.
class PhotoCamera : public Component {
public:
    static constexpr float kPitchLimit = 70;

    Ref<Camera> realCamera() const { return _camera; }
    /// Starts from a battle camera's view. A spectator's framing stays.
    void CopyFrom(Ref<IBattleCamera> camera);
    /// The camera goes back to the copied battle camera's pose; the rig stays.
    void Reset();
    /// Frames every creature from now on, once per scene.
    void WatchingMode();
    bool isWatching() const { return watchingMode; }
    float cameraTargetsRange() const { return _cameraTargetsRange; }

    void UpdateCenterPos();
    Vector3 CalcCenterPos();

    float DefaultFov = 37;
    float MaximumFov = 57;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnLateFrame() override;

private:
    struct Steering {
        Vector2 move;
        Vector2 turn;
        float zoom = 0;
        float rise = 0;
        float third = 0;

        bool isIdle() const {
            return move == Vector2::zero && turn == Vector2::zero && zoom == 0 && rise == 0 && third == 0;
        }
    };

    Steering ReadSteering() const;
    void Steer(const Steering& steering);
    void KeepInsideStage();

    Ref<Camera> _camera;
    VelocityLerper _rotationVelocity;
    VelocityLerper _positionVelocity;

    Vector3 localRot;
    Vector3 cameraRot;
    Ref<IBattleCamera> _battleCamera;
    Vector3 _centerPos;
    Vector3 _centerToCamera;
    bool watchingMode = false;
    float _cameraTargetsRange = 0;
};

}  // namespace zentrox
