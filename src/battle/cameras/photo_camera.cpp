/*
 * Splits a free camera between a rig, which takes the movement, and its child camera, which takes
 * pitch and yaw. Each late frame reads the input into a Steering, then either follows the centre
 * or steers by hand, and last pushes the camera back inside the stage. The two ways meet in
 * _centerToCamera: steering ends by measuring the rig's offset from the centre, and following adds
 * that offset to wherever the centre is now. Reset() does nothing until CopyFrom() has taken a
 * battle camera, and WatchingMode() cannot be undone.
 */
#include "battle/cameras/photo_camera.h"

#include <cmath>

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_bounds.h"
#include "creatures/body/creature_body.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "input/control_manager.h"
#include "touch/layouts/touch_screen_photomode.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kZoomSpeed = 10;  // degrees of view per second
/// Where the camera sits on a spectator's rig, and how far towards the stage's edge the rig draws back.
constexpr Vector3 kWatchingOffset{0, 3, -5.6f};
constexpr float kWatchingReach = 0.7f;
constexpr int kWatchingSteps = 1000;

Vector3 Flat(Vector3 direction) { return Vector3{direction.x, 0, direction.z}; }

/// With the pitch from -180 to 180, so that it can be held within its limits.
Vector3 Signed(Vector3 degrees) {
    // An angle of 350 becomes -10. Left at 350, a view slightly above the horizon would be clamped
    // to the lower pitch limit on the first turn.
    degrees.x = std::remainder(degrees.x, 360.0f);
    return degrees;
}

/// The photo layout's up and down buttons.
float TouchRise() {
    const Ref<UITouchToStick> touch = UITouchToStick::InstanceIfExist();
    const Ref<UITouchToStickScreenBase> screen = touch ? touch->photoScreen() : nullptr;
    const auto photo = screen.As<UITouchToStickScreenPhotomode>();
    // With no touch controls, or with another layout in place, there is no rise.
    return photo ? photo->GetTrigger() : 0;
}

}  // namespace

REGISTER_COMPONENT(PhotoCamera);

void PhotoCamera::ListFields(FieldList& fields) {
    fields.Add("_camera", _camera);
    fields.Add("_rotationVelocity", _rotationVelocity);
    fields.Add("_positionVelocity", _positionVelocity);
    fields.Add("DefaultFov", DefaultFov);
    fields.Add("MaximumFov", MaximumFov);
}

void PhotoCamera::OnCreate() { _camera->SetPostProcessing(true); }

void PhotoCamera::CopyFrom(Ref<IBattleCamera> camera) {
    if (watchingMode || !camera) {
        return;
    }
    const Camera& source = *camera->realCamera();
    // All but its place on the screen and the picture that it draws into.
    _camera->SetFieldOfView(source.fieldOfView());
    _camera->SetOrthographic(source.isOrthographic());
    _camera->SetOrthographicSize(source.orthographicSize());
    _camera->SetPlanes(source.nearPlane(), source.farPlane());
    _camera->SetCullingMask(source.cullingMask());
    _camera->SetClear(source.clear());
    _camera->SetBackground(source.background());
    _camera->SetDepth(source.depth());
    _battleCamera = camera;

    // The rig goes first, because moving it carries the camera along; only then is the camera put
    // at its source's world pose and its local angles read back.
    transform().SetPosition(camera->targetPosition());
    const Vector3 heading = Flat(source.transform().forward());
    // A view straight up or down leaves no heading once flattened, so the rig then takes no
    // rotation.
    transform().SetRotation(heading == Vector3::zero ? Quaternion::identity : Quaternion::Look(heading, Vector3::up));
    localRot = transform().localEulerAngles();
    _camera->transform().SetPosition(source.transform().position());
    _camera->transform().SetRotation(source.transform().rotation());
    cameraRot = Signed(_camera->transform().localEulerAngles());
    UpdateCenterPos();
}

void PhotoCamera::Reset() {
    if (!_battleCamera) {
        return;
    }
    const Transform& source = _battleCamera->realCamera()->transform();
    _camera->transform().SetPosition(source.position());
    _camera->transform().SetRotation(source.rotation());
    // Steer() builds on these angles, so without reading them back the next turn would jump to the
    // old view.
    cameraRot = Signed(_camera->transform().localEulerAngles());
}

void PhotoCamera::UpdateCenterPos() {
    _centerPos = CalcCenterPos();
    _centerToCamera = transform().position() - _centerPos;
}

// A spectator's centre is the middle of both teams; without a creature it stays where it was.
Vector3 PhotoCamera::CalcCenterPos() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    if (!battle) {
        return _centerPos;
    }
    if (watchingMode) {
        Vector3 sum;
        Vector3 lowest{INFINITY, INFINITY, INFINITY};
        Vector3 highest = -lowest;
        int count = 0;
        for (const eTEAM_ID team : {eTEAM_ID::P0, eTEAM_ID::P1}) {
            const BattleManager::Members* members = battle->GetMembers(team);
            // A team without a member list counts as an empty one.
            for (const Ref<CreatureBody>& body : members ? *members : BattleManager::Members{}) {
                const Vector3 centre = body->centerPos();
                sum += centre;
                lowest = Min(lowest, centre);
                highest = Max(highest, centre);
                ++count;
            }
        }
        if (count == 0) {
            return _centerPos;
        }
        // The diagonal of the box around all the centres: creatures at (0, 0, 0) and (3, 0, 4)
        // give 5, and a single creature gives 0.
        _cameraTargetsRange = (highest - lowest).magnitude();
        return sum / static_cast<float>(count);
    }
    const Ref<CreatureBody> player = battle->mainPlayer();
    const Vector3 centre = player ? player->centerPos() : _centerPos;
    // Halfway between the player and what the battle camera aims at, or the player alone if no
    // camera has been copied.
    return _battleCamera ? (centre + _battleCamera->targetPosition()) * 0.5f : centre;
}

void PhotoCamera::WatchingMode() {
    // Later calls change nothing, so a spectator's framing is set up once.
    if (std::exchange(watchingMode, true)) {
        return;
    }
    // Stays zero if there is no camera area or no step below reaches its edge; the rig then sits
    // right on the centre.
    _centerToCamera = Vector3::zero;
    const Vector3 centre = CalcCenterPos();
    _centerPos = centre;
    transform().SetPosition(centre);
    _camera->transform().SetLocalPosition(kWatchingOffset);
    // The rig has to turn before the way back is read from the camera, whose forward direction
    // turns with it.
    localRot.y -= 90;
    transform().SetLocalEulerAngles(localRot);

    const Ref<StageCameraArea> area = StageCameraArea::InstanceIfExist();
    if (!area) {
        return;
    }
    // Back from the centre along the view until the stage's edge stops the camera.
    const Vector3 back = -_camera->transform().forward();
    // Steps are one unit long. The first point that Clamp() alters lies outside the area, and its
    // clamped place marks the edge.
    for (int step = 1; step <= kWatchingSteps; ++step) {
        const Vector3 point = centre + back * static_cast<float>(step);
        Vector3 clamped = point;
        area->Clamp(clamped, false);
        if (clamped != point) {
            // With the edge 20 units from the centre, the rig stops 14 units away.
            transform().SetPosition(centre + (clamped - centre) * kWatchingReach);
            _centerToCamera = transform().position() - _centerPos;
            return;
        }
    }
}

PhotoCamera::Steering PhotoCamera::ReadSteering() const {
    ControlManager& controls = *ControlManager::Instance();
    Steering steering{.move = controls.GetStick(0, 0), .turn = controls.GetStick(0, 1)};
    const auto held = [&controls](eBUTTONS button) { return controls.GetButtonBool(0, button) ? 1.0f : 0.0f; };

    // The mouse replaces the stick's turn altogether: without the left button held, the turn is
    // zero.
    if (ControlManager::mouseAndKeyboad() && !UITouchToStick::isActive()) {
        const Vector2 mouse = Input::mouseDelta();
        steering.turn = Input::MouseHeld(MouseButton::Left) ? Vector2{mouse.x, -mouse.y} : Vector2::zero;
    }
    if (ControlManager::controlDevice() == eControlDevice::Pad) {
        // A spectator's field of view is worked out anew every frame, so the pad has no zoom
        // there. Positive zoom widens the view.
        steering.zoom = watchingMode ? 0 : held(eBUTTONS::DirecDown) - held(eBUTTONS::DirecUp);
        steering.rise = held(eBUTTONS::RT) - held(eBUTTONS::LT);
        steering.third = held(eBUTTONS::LB) - held(eBUTTONS::RB);
    } else {
        steering.zoom = Input::mouseWheel();
        steering.rise = UITouchToStick::isActive() ? TouchRise()
                                                   : (Input::KeyHeld(Key::LeftShift) ? 1.0f : 0.0f) -
                                                         (Input::KeyHeld(Key::LeftControl) ? 1.0f : 0.0f);
    }
    return steering;
}

void PhotoCamera::OnLateFrame() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // Without a main player the camera holds still, even for a spectator.
    if (!ControlManager::isExists() || !battle || !battle->mainPlayer()) {
        return;
    }
    const Steering steering = ReadSteering();
    if (watchingMode) {
        const Vector3 toCamera = _centerToCamera + transform().rotation() * _camera->transform().localPosition();
        // Widens the view as the creatures spread out. A range of 10 seen from 10 away gives 45
        // degrees; a range of 5 from there gives about 27, which the default limits raise to 37.
        const float fit = std::atan2(_cameraTargetsRange, toCamera.magnitude()) * kRadToDeg;
        _camera->SetFieldOfView(Clamp(fit, DefaultFov, MaximumFov));
    }

    // A copied view can be steered only while the battle is paused, a spectator's at any time.
    // With no input, both follow the centre.
    const bool follows = (battle->timeScaleMode() != eTimeScaleMode::Paused && !watchingMode) || steering.isIdle();
    if (follows) {
        transform().SetPosition(CalcCenterPos() + _centerToCamera);
    } else {
        Steer(steering);
    }
    // Comes last, since following and steering can both carry the camera over the edge.
    KeepInsideStage();
}

void PhotoCamera::Steer(const Steering& steering) {
    // Steering has to work while the battle's time stands still, so it runs on the unscaled clock.
    const float delta = Time::unscaledDelta();
    _camera->SetFieldOfView(_camera->fieldOfView() + steering.zoom * delta * kZoomSpeed);

    const bool turns = steering.turn != Vector2::zero || steering.third != 0;
    if (turns) {
        _rotationVelocity.Update({steering.turn.y, steering.turn.x, steering.third});
        const Vector3 velocity = _rotationVelocity.velocity();
        // Pitch is held to 70 degrees either way, so the view cannot tip over; yaw runs on freely.
        cameraRot.x = Clamp(cameraRot.x - delta * velocity.x, -kPitchLimit, kPitchLimit);
        cameraRot.y += delta * velocity.y;
        _camera->transform().SetLocalEulerAngles(cameraRot);
    } else {
        _rotationVelocity.UpdateFall();
    }

    if (steering.rise == 0 && steering.move == Vector2::zero && !turns) {
        _positionVelocity.UpdateFall();
    } else {
        _positionVelocity.Update({steering.move.x, steering.rise, steering.move.y});
        const Vector3 velocity = _positionVelocity.velocity();
        const Transform& view = _camera->transform();
        // The move goes along the camera's own axes, so pushing forward while looking down also
        // sinks the rig.
        transform().SetPosition(transform().position() +
                                (view.right() * velocity.x + view.up() * velocity.y + view.forward() * velocity.z) *
                                    delta);
    }
    // Takes the new place as the offset to keep. Without this, the first frame without input would
    // pull the rig back to where it was before the steering.
    UpdateCenterPos();
}

void PhotoCamera::KeepInsideStage() {
    const Ref<StageCameraArea> area = StageCameraArea::InstanceIfExist();
    if (!area) {
        return;
    }
    // The camera is what must stay inside, not the rig. The rig takes the whole correction, so the
    // camera's local pose is untouched.
    const Vector3 offset = transform().rotation() * _camera->transform().localPosition();
    Vector3 point = transform().position() + offset;
    area->Clamp(point, false);
    transform().SetPosition(point - offset);
}

}  // namespace zentrox
