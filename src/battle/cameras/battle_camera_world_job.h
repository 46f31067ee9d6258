#pragma once

#include <optional>

#include "framework/caches/transform_caches.h"

namespace zentrox {

/// The battle camera's motion, worked out on plain values. The rig fills in `_update`, calls `Execute`, and copies the
/// `pose` to its objects: an arm that pivots above the creature, and the camera at the arm's far end.
class BattleCameraWorldJob {
public:
    /// The rig as its template has it.
    struct ParamCache {
        Vector3 _armDefaultPoint;
        Vector3 _localDefaultEuler;  ///< of the camera, from -180 to 180
        Quaternion _camLocalRotDefault;
        float _defaultFileldOfView = 0;
        Vector3 _camLocalDefaultPosition;
    };

    /// This frame's world.
    struct UpdateCache {
        float deltaTime = 0;
        WorldTransformCache _armParent;
        float defaultLength = 0;  ///< of the arm, when no wall shortens it
        float _baseYrot = 0;
        Vector3 cameraUpVector = Vector3::up;
        Vector3 angleRange;  ///< how far the arm may pitch (x) and roll (z), in degrees
        bool controlCamX = false;
        float camrotX = 0;  ///< the player's pitch input

        Vector3 myBody_centerPos;
        Vector3 _parentRigidPosition;
        bool isOnGround = false;
        float _legAltitude = kMaxFloat;
        bool myBody_isLoserCounting = false;
        bool myBody_isDead = false;
        Vector3 myBody_deadPos;
        Vector3 _deadOffset;
        /// Where the creature's gadgets and skills want the pivot, and how much further forward.
        Vector3 myModifyLookPos;
        float myModifyLookZ = 0;

        bool lookTarget = false;
        Vector3 targetPosition;
        Vector3 targetBodyModifyLookPositon;  ///< where the target's gadgets and skills want to be looked at
        bool _targetbody_exist = false;
        bool _targetbody_Rideon = false;
        float _targetBodyScaleSize = 1;
        Vector3 lastLoserPos;  ///< zero while the round is open

        std::optional<float> ringOutAltitude;
        std::optional<float> cameraFloor;
    };

    /// The arm and the camera. Its setters keep the local and the world values in step.
    struct Pose {
        void SetArmPosition(Vector3 position, const WorldTransformCache& parent);
        void SetArmLocalPosition(Vector3 position, const WorldTransformCache& parent);
        void SetArmRotation(Quaternion rotation);
        void SetCamTransformPostion(Vector3 position);
        void SetCamLocalRotation(Quaternion rotation);

        WorldTransformCache _armTransform;
        Vector3 ArmLocalPosition;
        Vector3 CamTransformPosition;
        Vector3 CamTransformLocalPosition;
        Quaternion camRotation;
        Quaternion camLocalRotation;
        float Fov = 0;
    };

    static constexpr float limitSpeed = 8;  ///< how fast a wall pushes the camera in, per second
    /// Degrees by which the arm tips to look down on a far and on a near target.
    static constexpr float ArmXBiaxMin = 0;
    static constexpr float ArmXBiaxMax = 7;
    /// Degrees by which the camera may tilt up: always, and further for a target straight ahead.
    static constexpr float CAMERA_XRANGE = 10;
    static constexpr float autoAngleXFree = 40;

    void Initialize(const ParamCache& param, const Transform& arm, const Transform& camera);
    void Execute();
    /// Tells it what share of the way from the pivot to the camera is clear, if a wall is near.
    void MeetWall(std::optional<float> clearShare, float deltaTime);
    /// Degrees by which a camera that a wall has pushed in and up must look down to keep its own creature in view.
    float wallTilt() const;
    /// Leaves the field of view alone for so many frames, and then puts it back to the default.
    void HoldFieldOfView(int frames) { forceLookCount = frames; }

    bool initialized = false;
    ParamCache _param;
    UpdateCache _update;
    Pose pose;
    float targetDistance = 0;  ///< as last measured

private:
    void PlaceArm();
    void FollowCreature();
    void LookAtLoser();
    void ArmLookAt();
    void UpdateArmBias(Vector3 toTarget);
    void UpdateCameraPosition();
    Vector3 cameraOffset() const;
    float LowestCameraHeight() const;
    void TiltToTarget();
    void RecoverLength();
    void UpdateDof();

    bool isDead = false;
    Vector3 ArmPositionPrev;   ///< the last one with the creature on its feet
    float loserLerpratio = 0;  ///< how far the pivot has slid from there on to the fallen body
    float additiveZ = 0;
    float loserLookat = 0;

    bool manualArmX = false;
    float camArmXBias = 0;       ///< degrees
    float prevCameraAngleX = 0;  ///< the camera's tilt when it last looked at a target
    float targetRatio = 0;       ///< 1 while it looks at a target, fading afterwards
    Vector3 targetModDiff;

    float currentLength = 0;  ///< 0 while no wall shortens the arm
    bool cast_hit = false;
    int forceLookCount = 0;
};

}  // namespace zentrox
