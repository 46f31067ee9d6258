/*
 * Chooses whom to fight and answers where that target is, for the arms, the legs and the camera.
 * calcTargetBody returns an override first, and otherwise keeps the current target until a search
 * is due. Searching differs by owner: a player gets the touched enemy or one ahead of the view,
 * others get the nearest one. The position getters fall back on _targetPosition when there is no
 * body, and leaving the area replaces the ground position with the centre of the stage, which
 * redirects both walking and turning. The rest serves lock-on and the camera's view.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/stage/center_of_stage.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "input/player/input_player_touch.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

namespace {

constexpr float kSeekSeconds = 0.5f;
constexpr float kLockOnRadians = 36 * kDegToRad;
constexpr float autoLookRotAngle = 3;  ///< the camera turns at full speed from a third of a right angle
// The probe starts this far above the centre, so ground raised by less than this is still found.
constexpr float kCenterProbeHeight = 30;
constexpr float kBoostDashPullBack = 4;

/// Radians from straight ahead, positive to the right.
float Bearing(Vector3 point, Vector3 eye, Quaternion facing) {
    const Vector3 local = facing.inverse() * (point - eye);
    return std::atan2(local.x, local.z);
}

Vector3 GroundAtCenterOfStage() {
    const Vector3 center = CenterOfStage::Instance()->centerOfStage();
    const RayHit ground = Physics::Raycast(center + Vector3::up * kCenterProbeHeight, Vector3::down, kMaxFloat,
                                           Layer::MaskOf(Layer::kStage));
    return ground ? ground.point : center;
}

}  // namespace

// Distance is measured between ground points, less the target's radius, and stops at zero: 3 apart
// with a radius of 1 gives 2. A null target clears just the body; the local position, distance and
// angle keep their last values.
void VoskAi::TargetInfo::SetBody(Ref<CreatureBody> target, const CreatureBody& own) {
    targetBody = target;
    if (target) {
        targetLocal = own.cachedInvRot() * (target->groundPoint() - own.groundPoint());
        targetDistance = std::max(targetLocal.magnitude() - target->bodyRadius(), 0.0f);
        targetAngle = std::atan2(targetLocal.x, targetLocal.z);
    }
}

// The override outranks every search in calcTargetBody until null is passed here.
void VoskAi::SetTargetBody(Ref<CreatureBody> body) {
    _targetBodyOverride = body;
    _targetBodyExist = static_cast<bool>(body);
}

void VoskAi::SetFirstSeek(bool seek) {
    _firstSeek = seek;
    // Or-ed, so that passing false ends the first seek but leaves a first lock-on pending until
    // CheckLockon sees a target.
    _firstLockon |= seek;
}

Ref<CreatureBody> VoskAi::calcTargetBody() {
    if (_targetBodyOverride) {
        return _targetBodyOverride;
    }
    if (!BattleManager::isExists()) {
        return nullptr;
    }

    Ref<CreatureBody> target = _targetBody;
    // A search runs early for a first seek, a lost target or a touch. _firstSeek is cleared only
    // once a target is found, so until then the search is repeated without waiting for the half
    // second.
    if (_firstSeek || Time::now() - _seekTargetTime > kSeekSeconds || isTargetLost() || touchedTarget()) {
        target = isPlayer() ? SeekPlayerTarget() : BattleManager::Instance()->GetNearestEnemy(transform(), teamId());
        _seekTargetTime = Time::now();
    }
    if (target) {
        _firstSeek = false;
    }
    return target;
}

bool VoskAi::isTargetLost() const { return _targetBody && !_targetBody->isTargetable(); }

Ref<CreatureBody> VoskAi::touchedTarget() const {
    const Ref<InputPlayerTouch> touch = _input.As<InputPlayerTouch>();
    return touch ? touch->touchTarget() : nullptr;
}

// Needs an _input that is an InputPlayer, since the cast is dereferenced unchecked below.
Ref<CreatureBody> VoskAi::SeekPlayerTarget() const {
    if (const Ref<CreatureBody> touched = touchedTarget()) {
        return touched;
    }
    // With a finger the player picks the target, so it must not change by itself.
    if (_targetBody && !isTargetLost() && UITouchToStick::isActive()) {
        return _targetBody;
    }

    const BattleManager& battle = *BattleManager::Instance();
    // A lock-on change is a single request, cleared as it is served. It looks ahead of the body,
    // whereas the normal search looks ahead of the camera.
    if (InputPlayer& player = *_input.As<InputPlayer>(); player.changeLockOn()) {
        player.SetChangeLockOn(false);
        return battle.GetForwardEnemy(_myBody->cachedPos(), _myBody->cachedRot(), teamId());
    }
    return battle.GetForwardEnemy(cameraPosition(), cameraRotation(), teamId());
}

Vector3 VoskAi::targetCenterPosition() {
    if (!_camera && !_targetBody) {
        // Returned without going through the cache, so a later change of _targetPosition shows at
        // once.
        return _targetPosition;
    }
    return _targetCenterPosition.Get([&] { return _camera ? _camera->targetPosition() : _targetBody->centerPos(); });
}

Vector3 VoskAi::targetGroundPosition() {
    if (CenterOfStage::zoneExists() && _myBody->HasBodyFlag(CreatureBody::BodyFlags::AreaOver)) {
        SetTargetGroundPosition(GroundAtCenterOfStage());
    }
    return _targetGroundPosition.Get([&] { return _targetBody ? _targetBody->groundPoint() : _targetPosition; });
}

void VoskAi::SetTargetGroundPosition(Vector3 position) {
    // A fresh cache is filled right away, so that the given position is what targetGroundPosition
    // finds there instead of the body's own ground point.
    _targetGroundPosition = TimeCache<Vector3>();
    _targetGroundPosition.Get([&] { return position; });
}

bool VoskAi::isCameraActive() const { return _camera && _camera->isActive(); }

Quaternion VoskAi::cameraRotation() const { return _camera ? _camera->armRotation() : transform().rotation(); }

Vector3 VoskAi::cameraPosition() const { return _camera ? _camera->armPosition() : transform().position(); }

// A body without an active camera counts as locked on. That test comes first and also guards the
// use of _camera.
bool VoskAi::isLockOn() const { return !isCameraActive() || _camera->targetBody(); }

bool VoskAi::CheckLockon(const Transform& camera) {
    if (_firstLockon) {
        // The first lock-on succeeds at whatever angle, and stays pending for as long as there is
        // no target.
        _firstLockon = !_targetBody;
        return true;
    }
    return _targetBody &&
           std::abs(Bearing(_targetBody->cachedPos(), camera.position(), camera.rotation())) <= kLockOnRadians;
}

// Beyond the threshold a turn passes only if it goes toward the target: with a bearing of 0.5 a
// rotY of 0.2 passes and -0.2 does not.
bool VoskAi::CheckLockon(float rotY, float thresould) const {
    if (!_targetBody) {
        return true;
    }
    const float bearing = Bearing(_targetBody->cachedPos(), cameraPosition(), cameraRotation());
    return std::abs(bearing) <= thresould || bearing * rotY >= 0;
}

float VoskAi::CameraTurnToward(Vector3 direction) const {
    const Quaternion turn = Quaternion::FromTo(cameraRotation() * Vector3::forward, direction.normalized());
    // A yaw error of 15 degrees gives 0.5.
    return Clamp(AngleNormalize(turn.eulerAngles().y) * autoLookRotAngle / 90, -1.0f, 1.0f);
}

void VoskAi::ModifyLookPosition(Vector3& pos, float& additiveZ, bool mine) const {
    if (const Ref<LegController> legs = _myBody->legController(); legs && legs->boostDash() && legs->isDash()) {
        additiveZ -= kBoostDashPullBack;
    }

    Vector3 sum;
    float twoHandHeight = 0;
    for (int index = 0; index < kArmCount; ++index) {
        // Each arm starts from the same pos, and an empty one adds it unchanged, so the mean moves
        // by just a share of what one gadget wants. additiveZ is not averaged: it is handed on
        // from gadget to gadget.
        Vector3 wanted = pos;
        if (const Ref<Gadget> gadget = GetGadget(index)) {
            gadget->ModifyLookPosition(wanted, additiveZ, mine);
            if (mine && gadget->isTwoHand()) {
                twoHandHeight = wanted.y;
            }
        }
        sum += wanted;
    }
    pos = sum / kArmCount;
    // Zero means that no two-handed gadget was met. A higher wish raises the view halfway, from 2
    // to 3 for a wish of 4, and a lower one changes nothing.
    if (twoHandHeight != 0) {
        pos.y = (pos.y + std::max(pos.y, twoHandHeight)) / 2;
    }

    for (const auto& [kind, skill] : _skills) {
        if (skill) {
            skill->ModifyLookPosition(pos, additiveZ);
        }
    }
}

}  // namespace zentrox
