/*
 * Drives a creature's camera rig in stages. Physics steps turn the heading; the frame gathers the
 * state of the creature, its target and the scene into the job and works out a pose; the late
 * frame puts that pose on the arm and the camera, then looks for walls. The flag `scheduled` hands
 * the pose from the frame to the late frame, so each pose is applied once. The flight offset of a
 * dead creature's camera is changed in the late frame and enters the pose through the next
 * Cache().
 */
#include "battle/cameras/battle_camera_world.h"

#include "battle/battle_manager.h"
#include "battle/cameras/camera_bounds.h"
#include "battle/cameras/manual_camera.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "framework/settings/dip_switch.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/player/input_human_player.h"
#include "input/player/input_player.h"

namespace zentrox {
namespace {

/// The triggers of a pad: the right one climbs, and the left one sinks.
float ClimbInput(int player) {
    if (ControlManager::controlDevice() != eControlDevice::Pad) {
        return 0;
    }
    const auto held = [player](eBUTTONS button) {
        return ControlManager::Instance()->GetButtonBool(player, button) ? 1.0f : 0.0f;
    };
    // Both held cancel out: 1 - 1 = 0.
    return held(eBUTTONS::RT) - held(eBUTTONS::LT);
}

}  // namespace

REGISTER_COMPONENT(BattleCameraWorld);

void BattleCameraWorld::OnCreate() {
    _camera = GetComponentInChildren<Camera>();
    _audioListener = GetComponentInChildren<AudioListener>();
    _myBody = GetComponentInParent<CreatureBody>();
    _parentRigid = GetComponentInParent<RigidBody>();

    _camera->SetFieldOfView(_defaultFileldOfView);
    // With fog, the backdrop takes the fog's colour, so that distant scenery fades into it without
    // an edge.
    if (const Atmosphere& air = Environment::current(); air.fogHalfDistance > 0) {
        _camera->SetClear(Camera::Clear::Color);
        _camera->SetBackground(air.fogColor);
    }
}

Routine BattleCameraWorld::OnStartRoutine() {
    if (DipSwitch::Get(eDipSwitch::ForceManualCamera) && HandOverToManualCamera()) {
        co_return;
    }

    _inputPlayer = GetComponentInParent<InputBase>();
    _ai = GetComponentInParent<VoskAi>();
    _bodyController = GetComponentInParent<BodyController>();
    _teamId = GetComponentInParent<ParameterHolder>()->teamId();
    _baseYrot = _parentRigid->transform().eulerAngles().y;
    // The resting pose is read before the wait below, while the rig still stands as it was set up.
    const BattleCameraWorldJob::ParamCache defaults = CaptureDefaults();
    if (_audioListener) {
        // Only the first screen's camera listens at the start; a split screen would otherwise have
        // several pairs of ears.
        _audioListener->SetEnabled(screenIndex() == 0);
    }

    co_await Register();
    // OnFrame() does nothing until the job is initialized, so no pose is worked out before the
    // camera has its slot in the manager.
    _battleCameraWorld.Initialize(defaults, *_arm, _camera->transform());
}

// Works only for a creature with a human player, and returns false for others, which then keep
// this rig. The new camera takes over the engine camera and the screen index before this component
// goes, and the rig leaves the creature so that it is no longer carried along.
bool BattleCameraWorld::HandOverToManualCamera() {
    const auto input = GetComponentInParent<InputHumanPlayer>();
    if (input) {
        const auto manual = object().AddComponent<ManualCamera>();
        manual->Follow(_myBody);
        manual->SetRealCamera(_camera);
        manual->SetScreenIndex(screenIndex());
        input->SetBattleCamera(manual);
        transform().SetParent(nullptr);
        SetEnabled(false);
        Destroy(this);
    }
    return static_cast<bool>(input);
}

BattleCameraWorldJob::ParamCache BattleCameraWorld::CaptureDefaults() {
    const Transform& camera = _camera->transform();
    _prevCamRotation = camera.rotation();
    _prevArmRot = _arm->rotation();
    _armPosition = _arm->position();

    const Vector3 sight = camera.localRotation() * Vector3::forward;
    // Follows the line of sight to height 0 of the arm's space. From (0, 3, -6) with sight (0,
    // -0.6, 0.8) the factor is 3 / -0.6 = -5, which gives (0, 0, -2). A level sight would divide
    // by zero, hence the rule that the camera rests looking down.
    _defaultLookPosition = camera.localPosition() - sight * (camera.localPosition().y / sight.y);

    Vector3 angles = camera.localEulerAngles();
    Math::AngleNormalizeVector(angles);
    return {_arm->localPosition(), angles, camera.localRotation(), _defaultFileldOfView, camera.localPosition()};
}

void BattleCameraWorld::SetRealCamera(Ref<Camera> camera) {
    BattleCameraBase::SetRealCamera(camera);
    // A camera without a listener, or a null one, leaves the earlier listener in place.
    if (const Ref<AudioListener> listener = camera ? camera->GetComponent<AudioListener>() : nullptr) {
        _audioListener = listener;
    }
}

void BattleCameraWorld::SetActive(bool active) {
    // Without a change the listener is left alone, so a repeated call does not undo what
    // OnStartRoutine() chose for it.
    if (active == isActive()) {
        return;
    }
    BattleCameraBase::SetActive(active);
    if (_audioListener) {
        _audioListener->SetEnabled(active);
    }
}

float BattleCameraWorld::armLength() {
    // Measured once and then kept, although Apply() goes on moving the camera.
    if (_armLength == 0) {
        _armLength = _camera->transform().localPosition().magnitude();
    }
    return _armLength;
}

Quaternion BattleCameraWorld::GetMoveRotation(Vector3 normal) {
    // The heading applies first, then the tilt from level ground to the slope; on flat ground only
    // the heading is left.
    return Quaternion::FromTo(Vector3::up, normal) * baseRotation();
}

void BattleCameraWorld::SetForceLookAt(Quaternion rotation, float fieldOfView, float ratio) {
    constexpr int kForcedFrames = 2;
    // Starts from the stored rotation, not from the camera's own, so that repeated calls do not
    // add up. Apply() overwrites the result, so a call has to come after it in the frame. At ratio
    // 0.5 a requested angle of 25 gives 35, halfway from 45.
    _camera->transform().SetRotation(Slerp(_prevCamRotation, rotation, ratio));
    _camera->SetFieldOfView(Lerp(_defaultFileldOfView, fieldOfView, ratio));
    _battleCameraWorld.HoldFieldOfView(kForcedFrames);
}

Ref<CreatureBody> BattleCameraWorld::aiTarget() const { return _ai ? _ai->targetBody() : nullptr; }

void BattleCameraWorld::UpdateTarget() {
    const Ref<CreatureBody> target = aiTarget();
    _target = target ? target->lookTarget() : nullptr;
    // Without an input component the creature counts as locked on whenever its AI has a target.
    _lookTarget = _target && (!_inputPlayer || _inputPlayer->lockOn());
}

Ref<CreatureBody> BattleCameraWorld::targetBody() {
    // The AI may have a target that the player is not locked on to; the answer is then null.
    return _targetBody.Get([this] { return _lookTarget ? aiTarget() : nullptr; });
}

Vector3 BattleCameraWorld::targetPosition() {
    // While the camera is off, OnFrame() stops after one pose and no longer refreshes the target,
    // so it is done here.
    if (!isActive()) {
        UpdateTarget();
    }
    if (lookTaget()) {
        return _target->position();
    }
    const float distance = _battleCameraWorld.targetDistance;
    // With no lock, a point ahead stands in for the target: the resting direction, stretched to
    // the job's target distance. A direction of (0, 0, 2) and a distance of 10 give (0, 0, 10)
    // before the heading turns it.
    const Vector3 ahead = distance == 0 ? _defaultLookPosition : _defaultLookPosition.normalized() * distance;
    return _parentRigid->transform().position() + baseRotation() * ahead;
}

void BattleCameraWorld::OnStep() {
    constexpr float kTurnSpeed = 90;  // degrees per second
    if (const float turn = _inputPlayer ? _inputPlayer->inputCamRotY() : 0; turn != 0) {
        // An input of 0.5 held for one second turns the heading by 45 degrees, whatever the frame
        // rate.
        _baseYrot = Math::NormalizeAngle(_baseYrot + turn * kTurnSpeed * Time::kStepSeconds);
    }
}

void BattleCameraWorld::OnFrame() {
    // A stopped clock brings no new pose, and neither does one that still waits for the late
    // frame.
    if (BattleManager::isExists() && Time::delta() != 0 && _battleCameraWorld.initialized && !scheduled) {
        UpdateTarget();
        Cache();
        _battleCameraWorld.Execute();
        scheduled = true;
    }
}

void BattleCameraWorld::Cache() {
    // The creature has carried the rig along since the last frame.
    BattleCameraWorldJob::Pose& pose = _battleCameraWorld.pose;
    pose._armTransform.position = _arm->position();
    pose._armTransform._scale = _arm->worldScale();
    pose.CamTransformPosition = _camera->transform().position();
    // Execute() has not run yet, so this is the rotation of the last pose; armRotation() gives it
    // out until the next Cache().
    _prevArmRot = pose._armTransform.rotation;
    _armPosition = pose._armTransform.position;

    BattleCameraWorldJob::UpdateCache& update = _battleCameraWorld._update;
    update.deltaTime = Time::delta();
    update._armParent.Set(*_arm->parent());
    update._baseYrot = _baseYrot;
    update._deadOffset = _deadOffset;
    // Cleared first, so that without a player the pitch input reads 0 and not last frame's value.
    update.camrotX = 0;
    update.controlCamX = _inputPlayer && _inputPlayer->GetCamRotX(update.camrotX);
    update.ringOutAltitude = DeadAltitude::isExists() ? std::optional(DeadAltitude::altitude) : std::nullopt;
    update.cameraFloor = CameraAltitude::isExists() ? std::optional(CameraAltitude::altitude()) : std::nullopt;
    // Needs `_armParent`, set above, to place the pivot in the world.
    CacheCreature(update);
    CacheTarget(update);
}

void BattleCameraWorld::CacheCreature(BattleCameraWorldJob::UpdateCache& update) const {
    constexpr float kRiderExtraLength = 2;
    const BattleCameraWorldJob::ParamCache& defaults = _battleCameraWorld._param;

    // A resting place of (0, 3, -4) gives a length of 5, or 7 while riding.
    update.defaultLength =
        defaults._camLocalDefaultPosition.magnitude() + (_myBody->isRideon() ? kRiderExtraLength : 0);
    update.myBody_centerPos = _myBody->centerPos();
    update._parentRigidPosition = _parentRigid->transform().position();
    update.isOnGround = _myBody->isOnGround();
    // In the air there is no leg height to use, and the largest float stands for out of reach.
    update._legAltitude = update.isOnGround ? _myBody->legController()->GetLegAltitude() : kMaxFloat;
    update.myBody_isLoserCounting = _myBody->isLoserCounting();
    update.myBody_isDead = _myBody->isDead();
    update.myBody_deadPos = _myBody->deadPosition();
    update.cameraUpVector = _bodyController->cameraUpVector();

    // The interval's range comes first, even for a creature on a wall.
    if (BattleManager::Instance()->isInterval()) {
        update.angleRange = BattleParam::battleCameraRangeOnInterval;
    } else {
        update.angleRange =
            _bodyController->onWall() ? BattleParam::battleCameraRangeOnWall : BattleParam::battleCameraRangeOnGround;
    }

    // These defaults stand when there is no AI or the creature is not alive in the normal way.
    update.myModifyLookPos = update._armParent.TransformPoint(defaults._armDefaultPoint);
    update.myModifyLookZ = 0;
    if (_ai && _myBody->isAliveNormal()) {
        _ai->ModifyLookPosition(update.myModifyLookPos, update.myModifyLookZ, true);
    }
}

void BattleCameraWorld::CacheTarget(BattleCameraWorldJob::UpdateCache& update) {
    const Ref<CreatureBody> target = aiTarget();
    // True for the AI's target even without a lock; `lookTarget` below tells whether the view
    // follows it.
    update._targetbody_exist = static_cast<bool>(target);
    update._targetbody_Rideon = target && target->isRideon();
    update._targetBodyScaleSize = target ? target->scaleSize() : 1;

    update.targetBodyModifyLookPositon = update.targetPosition;
    if (target && target->voskAi()) {
        float unusedDepth = 0;
        target->voskAi()->ModifyLookPosition(update.targetBodyModifyLookPositon, unusedDepth, false);
    }
    update.lookTarget = lookTaget();
    update.targetPosition = targetPosition();

    const Ref<CreatureBody> loser = BattleManager::Instance()->lastLoser();
    update.lastLoserPos = loser ? loser->cachedPos() : Vector3::zero;
}

void BattleCameraWorld::OnLateFrame() {
    // Returning here leaves `scheduled` set, so a hidden camera costs no further poses. The
    // waiting pose is applied once the camera is back on.
    if (!_camera->isActiveAndEnabled()) {
        return;
    }
    if (std::exchange(scheduled, false)) {
        Apply();
        AvoidWalls();
    }

    // Runs even when no new pose came, and counts unscaled time, so the player can fly on while
    // the battle clock is slowed or stopped.
    if (_myBody && _myBody->isDead() && BattleManager::isExists() && !BattleManager::Instance()->isFinished()) {
        UpdateDeadOfs();
    } else {
        _deadOffset = Vector3::zero;
    }
}

void BattleCameraWorld::Apply() {
    const BattleCameraWorldJob::Pose& pose = _battleCameraWorld.pose;
    // The arm goes first: the camera is its child, and moving the arm later would carry the camera
    // off its world rotation.
    _arm->SetLocalPosition(pose.ArmLocalPosition);
    _arm->SetRotation(pose._armTransform.rotation);
    _armPosition = pose._armTransform.position;
    // Kept without the shake, which goes only to the transform below, so that one frame's jolt
    // never feeds the next.
    _prevCamRotation = pose.camRotation * Quaternion::Euler(_battleCameraWorld.wallTilt(), 0, 0);

    const bool isWornDown = _myBody->isDamaged() && _bodyController->bodyStamina() < 1;
    // The view angle is still the one from before this pose: 22.5 against 45 passes 0.5 to the
    // shake.
    const Quaternion jolted = _shake.GetShakeDirection(_prevCamRotation, _camera->fieldOfView() / _defaultFileldOfView);
    _camera->transform().SetLocalPosition(pose.CamTransformLocalPosition);
    _camera->transform().SetRotation(jolted * _shake.Tremble(isWornDown));
    _camera->SetFieldOfView(pose.Fov);
}

/// Only fixed scenery counts: loose props pass in front of the camera without moving it.
void BattleCameraWorld::AvoidWalls() {
    constexpr float kClearance = 1.2f;
    // The ray reaches past the clearance, so that a camera at rest before a wall does not lose it and creep back.
    constexpr float kOverreach = 2 * kClearance;

    const Vector3 toCamera = _battleCameraWorld.pose.CamTransformPosition - _armPosition;
    const float distance = toCamera.magnitude();
    const RayHit hit = Physics::Raycast(_armPosition, toCamera, distance + kOverreach, Layer::MaskOf(Layer::kStage));
    // A hit with a rigid body is a loose prop; being the nearest hit, it counts as no wall.
    const bool isNearWall = hit && !hit.body;
    // The share of the distance that stays free. With the camera 6 away and a wall at 4.2 it is
    // (4.2 - 1.2) / 6 = 0.5; a wall at 7.2 gives 1.
    _battleCameraWorld.MeetWall(isNearWall ? std::optional((hit.distance - kClearance) / distance) : std::nullopt,
                                Time::delta());
}

void BattleCameraWorld::UpdateDeadOfs() {
    constexpr float kReturnSeconds = 5;
    const auto input = _inputPlayer.As<InputPlayer>();
    // Only a creature with a player's input and a valid player number can be flown.
    if (!input || input->playerId() < 0) {
        return;
    }

    ControlManager& controls = *ControlManager::Instance();
    const Vector2 stick = controls.GetStick(input->playerId(), 0);
    const Vector3 flight{stick.x, ClimbInput(input->playerId()), stick.y};
    if (flight != Vector3::zero) {
        _positionVelocity.Update(flight);
        _deadOfsTime = kReturnSeconds;
    } else {
        _positionVelocity.UpdateFall();
        // The countdown waits while the second stick is in use, so looking around does not send
        // the camera back. When it runs out, the offset drops to zero at once.
        if (_deadOfsTime > 0 && controls.GetStick(input->playerId(), 1) == Vector2::zero) {
            _deadOfsTime -= Time::unscaledDelta();
            _deadOffset = _deadOfsTime > 0 ? _deadOffset : Vector3::zero;
        }
    }

    // Takes pitch and roll out of the arm's rotation, so that climbing goes straight up and the
    // stick moves the camera level.
    const Quaternion heading = Quaternion::FromTo(_arm->up(), Vector3::up) * _arm->rotation();
    _deadOffset += heading * _positionVelocity.velocity() * Time::unscaledDelta();

    if (StageCameraArea::isExists()) {
        const Vector3 atRest = _myBody->deadPosition() + _arm->rotation() * _camera->transform().localPosition();
        Vector3 eye = atRest + _deadOffset;
        StageCameraArea::Instance()->Clamp(eye, true);
        // Storing the clamped offset keeps a push against the edge from piling up. At rest at 4
        // with an offset of 8 and a limit of 10, the offset becomes 6, and flying back responds at
        // once.
        _deadOffset = eye - atRest;
    }
}

}  // namespace zentrox
