#pragma once

#include "battle/cameras/battle_camera_base.h"
#include "battle/cameras/battle_camera_world_job.h"
#include "battle/cameras/camera_shake.h"
#include "battle/cameras/velocity_lerper.h"
#include "battle/team.h"
#include "framework/caches/time_cache.h"

namespace zentrox {

class AudioListener;
class BodyController;
class InputBase;
class RigidBody;
class VoskAi;

/// The camera rig that every creature carries. It follows from behind, turns with the player's input, tilts to keep the
/// target in sight and gives way to walls. While its creature is dead, the player can fly it about.
///
/// The camera is a child of `_arm`, and must rest looking down.
class BattleCameraWorld : public BattleCameraBase {
public:
    /// Whatever projects points on to the screen late in the frame must find the camera in place.
    static constexpr int kPriority = -10;

    Ref<CreatureBody> targetBody() override;
    Ref<CreatureBody> myBody() const override { return _myBody; }
    Quaternion realCameraRotation() const override { return _prevCamRotation; }
    /// The ears go with the camera that draws.
    void SetRealCamera(Ref<Camera> camera) override;
    void SetActive(bool active) override;
    Vector3 targetPosition() override;
    Quaternion GetMoveRotation(Vector3 normal) override;
    Quaternion armRotation() const override { return _prevArmRot; }
    Vector3 armPosition() const override { return _armPosition; }
    float baseYRot() const override { return _baseYrot; }
    void OnDamage(const Vector3& direction) override { _shake.Add(direction); }
    float armLength() override;

    eTEAM_ID teamId() const { return _teamId; }
    /// The heading, with no pitch or roll.
    Quaternion baseRotation() const { return Quaternion::Euler(0, _baseYrot, 0); }
    /// Blends this frame's view towards another. It lasts only for as long as it is called every frame.
    void SetForceLookAt(Quaternion rotation, float fieldOfView, float ratio);

protected:
    void ListFields(FieldList& fields) override { fields.Add("_arm", _arm); }
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    static constexpr float _defaultFileldOfView = 45;

    bool HandOverToManualCamera();
    BattleCameraWorldJob::ParamCache CaptureDefaults();

    Ref<CreatureBody> aiTarget() const;
    bool lookTaget() const { return _lookTarget && _target; }
    void UpdateTarget();

    void Cache();
    void CacheCreature(BattleCameraWorldJob::UpdateCache& update) const;
    void CacheTarget(BattleCameraWorldJob::UpdateCache& update);
    void Apply();
    void AvoidWalls();
    void UpdateDeadOfs();

    Ref<Transform> _arm;

    Ref<CreatureBody> _myBody;
    Ref<AudioListener> _audioListener;
    Ref<InputBase> _inputPlayer;
    Ref<RigidBody> _parentRigid;
    Ref<VoskAi> _ai;
    Ref<BodyController> _bodyController;
    eTEAM_ID _teamId = eTEAM_ID::P0;

    Vector3 _defaultLookPosition;  ///< where the resting camera's line of sight meets the level of the pivot
    float _armLength = 0;          ///< 0 until it is first asked for
    float _baseYrot = 0;
    Quaternion _prevCamRotation;
    Quaternion _prevArmRot;
    Vector3 _armPosition;

    Ref<Transform> _target;
    bool _lookTarget = false;
    TimeCache<Ref<CreatureBody>> _targetBody;

    BattleCameraWorldJob _battleCameraWorld;
    bool scheduled = false;  ///< a pose has been worked out, and waits for the late frame
    CameraShake _shake;

    VelocityLerper _positionVelocity;
    Vector3 _deadOffset;
    float _deadOfsTime = 0;  ///< seconds until the camera returns to the body
};

}  // namespace zentrox
