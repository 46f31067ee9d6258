/*
 * Decides where the body walks. forceRatio is the entry point: it settles the fighting range, asks
 * for a direction and then lets the stage and a skill change it. DecideDirection goes through its
 * errands in order, first a fallen ally, then a gadget, then a standing point in front of the
 * target, and replaces the last with a path round scenery when a ray was blocked. That ray spans
 * several calls: WalkRoundObstacle requests it, RequestNaviRay sends it and CollectNaviRay stores
 * the result for the next decision.
 */
#include "battle/battle_manager.h"
#include "battle/stage/center_of_stage.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/navigation/navigation_agent.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

namespace {

constexpr float kGadgetOverlap = 1.5f;  ///< of a weapon's length, so that it strikes with more than its tip
constexpr float kStepInToHit = 2;
constexpr float kTargetOverlap = 0.5f;
constexpr float kRethinkSeconds = 0.5f;
constexpr float kUprightTargetUpY = 0.5f;

constexpr float kRescueRange = 100;
constexpr float kRescueMarginRatio = 0.5f;
constexpr float kPickUpPatienceSeconds = 20;

}  // namespace

Vector3 VoskAi::forceRatio() {
    if (isRooted()) {
        return {};
    }
    // Decides once for each moment, however often it is asked, because a decision also adds to the
    // pickup time and may request a dash.
    if (Time::now() != _prevforceRatioTime) {
        _prevforceRatioTime = Time::now();
        _forceRatioCache = DecideForceRatio();
    }
    return _forceRatioCache;
}

Vector3 VoskAi::DecideForceRatio() {
    float range = 0;
    bool isInRange = false;
    for (int index = 0; index < kArmCount; ++index) {
        if (CanPunch(index)) {
            // The longest reach among the arms that can punch sets the distance, shortened so that
            // the weapon overlaps the target.
            range = std::max(range, GetAttackRange(index, -kGadgetOverlap));
            isInRange |= IsEnemyInAttackRange(index);
        }
    }
    if (range == 0) {
        range = fightingRange();
    }
    if (isAnyReadyToPunch() || _armController->IsAnyArmPunching()) {
        // With a punch ready or under way the body closes in further: a range of 5 becomes 3.
        range -= kStepInToHit;
    }

    Vector3 direction = CalcDirection(range, true, isInRange);
    if (sideWalker() && _state != eSTATE::PICKUP) {
        // A side walker moves along one axis at a time, the one with the larger share. Pickups are
        // exempt, since there both axes are needed to reach the gadget.
        direction = std::abs(direction.z) >= std::abs(direction.x)
                        ? GetForceRatioForward(direction, false) * Sign(direction.z)
                        : Vector3::right * Sign(direction.x);
    }
    if (CenterOfStage::isExists() && CenterOfStage::Instance()->ModAiDirection(direction, *this)) {
        EnterState(eSTATE::NORMAL);
    }

    const Ref<ISkill> skill = activeSkill();
    // A skill's answer is passed on as it is; otherwise the length is limited to 1, so a diagonal
    // is no faster than a straight walk.
    return skill && skill->AiForceRatio(direction) ? direction : ClampMagnitude(direction, 1);
}

// While the cache holds an answer the arguments have no effect, so the first caller's range and
// flags decide.
Vector3 VoskAi::CalcDirection(float range, bool aimove, bool forceCalc) {
    return directionCache.Get([&] { return DecideDirection(range, aimove, forceCalc); });
}

Vector3 VoskAi::DecideDirection(float range, bool aimove, bool forceCalc) {
    if (const std::optional<Vector3> toAlly = aimove ? WalkToFallenAlly() : std::nullopt) {
        return *toAlly;
    }
    // Its own weapon too is given up on once the walk has outlasted its patience, or one that lies out of reach would
    // keep it from the fight for good.
    const bool isPatient = _pickUpStateTime <= kPickUpPatienceSeconds;
    const bool looksForGadgets =
        aimove && HasAiFlag(AI_FLAGS::PickingUp) && BattleGadgetManager::isExists() && isPatient;
    if (looksForGadgets || (isPatient && HasAiFlag(AI_FLAGS::PickingUpMyWeapon))) {
        if (const std::optional<Vector3> toGadget = WalkToGadget(!looksForGadgets)) {
            return *toGadget;
        }
    }
    // An errand was under way but no ally or gadget was found above. The direction is then
    // computed anew, or the body would go on toward the old errand for up to half a second.
    if (aimove && (_nextState == eSTATE::PICKUP || _nextState == eSTATE::RESCUE)) {
        EndErrand();
        forceCalc = true;
    }

    const bool rethinks = forceCalc || Time::now() - prevChangeForceTime > kRethinkSeconds;
    Vector3 direction = rethinks ? WalkToStandingPoint(range, aimove) : _prevForceRatio;
    if (!aimove) {
        return direction;
    }
    // The detour comes after the standing point, so it overrides that direction but keeps a dash
    // requested there.
    if (const std::optional<Vector3> detour = WalkRoundObstacle(range)) {
        return *detour;
    }
    for (int index = 0; index < kArmCount && !isPlayer(); ++index) {
        if (const Ref<Gadget> gadget = GetGadget(index); gadget && gadget->ModifyAiForceRatio(direction)) {
            // Kept in step with the gadget's change, because SwingAcross reads the z of this
            // field.
            _desiredLocalDirection = direction;
        }
    }
    return direction;
}

std::optional<Vector3> VoskAi::WalkToFallenAlly() {
    const Ref<CreatureBody> ally = BattleManager::isExists()
                                       ? BattleManager::Instance()->GetNearestDeadAlly(_myBody, teamId(), kRescueRange)
                                       : nullptr;
    if (!ally || ally->HasBodyFlag(CreatureBody::BodyFlags::RecoverDisabe) ||
        (CenterOfStage::isExists() &&
         !CenterOfStage::Instance()->OnStage(ally->deadPosition(), *this, kRescueMarginRatio))) {
        return std::nullopt;
    }
    EnterState(eSTATE::RESCUE);
    return SetMoveTargetPosition(ally->centerPos(), _myBody->groundPoint());
}

// Takes the first empty arm that has a gadget it can pick up. The walk time grows on each
// successful call, and DecideDirection stops calling once it passes 20 seconds. EndErrand then
// notes the gadget as one to skip.
std::optional<Vector3> VoskAi::WalkToGadget(bool ownOnly) {
    for (int index = 0; index < kArmCount; ++index) {
        const bool isEmpty = _armController->GetGadgetType(index) == eGadgetType::None;
        const Ref<Gadget> gadget = isEmpty ? PuickupTarget(index, kMaxFloat, false) : nullptr;
        const bool isWanted = !ownOnly || gadget == ownWeapon(index);
        if (gadget && isWanted && gadget != _pickupTargetCantPick && _armController->CanPickup(gadget, index)) {
            EnterState(eSTATE::PICKUP);
            _pickUpArm = index;
            _pickupTarget = gadget;
            _pickUpStateTime += Time::kStepSeconds;
            // Measured from the arm's own position, so that the arm and not the middle of the body
            // is brought to the gadget.
            return SetMoveTargetPosition(gadget->transform().position(), _armController->GetArmBodyPosWorld(index));
        }
    }
    return std::nullopt;
}

void VoskAi::EndErrand() {
    EnterState(eSTATE::NORMAL);
    // Time and target are read before they are reset below; in the other order the gadget would
    // not be remembered.
    if (_pickUpStateTime > kPickUpPatienceSeconds) {
        _pickupTargetCantPick = _pickupTarget;
    }
    _pickUpStateTime = 0;
    _pickupTarget = nullptr;
}

// The point lies on the near side of the target along the body's own facing. With a target radius
// of 2 and a range of 5 it is 6.5 short of the target: from 10 away the body advances 3.5, and
// from 4 away it backs off 2.5.
Vector3 VoskAi::WalkToStandingPoint(float range, bool aimove) {
    const Vector3 ground = _myBody->groundPoint();
    const float targetRadius = _targetBody ? _targetBody->bodyRadius() - kTargetOverlap : 0;
    _targetPosition = targetGroundPosition() - _myBody->cachedRot() * Vector3::forward * (targetRadius + range);
    const Vector3 toPoint = _targetPosition - ground;
    const Vector3 local = _myBody->cachedInvRot() * toPoint;
    // With BackAway the side flips when the point is behind the body.
    const float sideways = Sign(local.x) * (HasAiFlag(AI_FLAGS::BackAway) ? Sign(local.z) : 1);
    _desiredLocalDirection = {sideways, 0, local.z};

    _prevForceRatio = Clamp1_1(_desiredLocalDirection);
    prevChangeForceTime = Time::now();

    // Dashing needs an upright body, enough stamina and a point nearer than the range.
    const bool mayDash = aimove && _targetBody && shouldDashUp() && shouldDashStamina() && toPoint.magnitude() < range;
    if (!mayDash) {
        return _prevForceRatio;
    }
    const bool isBehindTarget = (_targetBody->cachedInvRot() * -toPoint).z < 0;
    if (shouldDashFlag() && local.z > 0 && isBehindTarget && _targetBody->cachedUp().y > kUprightTargetUpY &&
        !isCameraActive()) {
        _dashExecute = true;
        _prevForceRatio.z = -1;
    } else if ((shouldDashFlag() || (local.z < 0 && HasAiFlag(AI_FLAGS::JumpAway))) && !_bodyCtrl->isDash()) {
        _dashExecute = true;
        // Only this answer is purely sideways. _prevForceRatio keeps the normal walk, which is
        // reused until the next rethink.
        return Vector3::right * sideways;
    }
    return _prevForceRatio;
}

// Keeps just the signs, so the walk does not slow down near its goal: a local offset of (0.2, 1,
// -3) gives (1, 0, -1).
Vector3 VoskAi::SetMoveTargetPosition(Vector3 targetPosition, Vector3 posw) {
    _targetPosition = targetPosition;
    _prevForceRatio = XZVector(Sign(_myBody->cachedInvRot() * (targetPosition - posw)));
    return _prevForceRatio;
}

Vector3 VoskAi::GetForceRatioForward(Vector3 prev, bool player) {
    _prevForceRatio = prev;
    const Vector3 toTarget = targetGroundPosition() - _myBody->groundPoint();
    const float ahead = Sign((_myBody->cachedInvRot() * toTarget).z);
    if (player && _desiredLocalDirection.z <= 0) {
        return {0, prev.y, ahead};
    }
    // Sideways movement fades as a locked target gets nearer: at 4 away with an attack range of 8
    // half of it is left. Without lock-on it stays whole.
    const float remoteness = isLockOn() ? InverseLerp(0, attackRange(), toTarget.magnitude()) : 1;
    return {prev.x * ahead * remoteness, prev.y, ahead};
}

// Created on first use as a child object and then kept.
Ref<NavigationAgent> VoskAi::naviMeshAgent() {
    if (!_navimeshAgent) {
        _navimeshAgent = SceneObject::Create("agent:" + object().name(), transform())->AddComponent<NavigationAgent>();
    }
    return _navimeshAgent;
}

/// Follows the navigation mesh for as long as scenery stands in the way still to be covered.
std::optional<Vector3> VoskAi::WalkRoundObstacle(float range) {
    const Vector3 destination = targetCenterPosition();
    // The way still to cover: a target 12 away with a range of 5 leaves 7. At zero no ray is
    // requested.
    _naviRange = std::max(0.0f, Distance(destination, centerPosition()) - range);
    // Must be read before the state is overwritten on the next line, since it holds the result of
    // the ray from an earlier decision.
    const bool isBlocked = _naviRange > 0 && _naviRaycast == eRaycastState::Hit;
    _naviRaycast = _naviRange > 0 ? eRaycastState::Requested : eRaycastState::None;

    NavigationAgent& agent = *naviMeshAgent();
    // The agent has to stand on the mesh before it takes a destination. If a step fails the body
    // keeps its straight course.
    if (!isBlocked || !agent.PlaceAt(centerPosition()) || !agent.SetDestination(destination) || !agent.hasPath()) {
        return std::nullopt;
    }
    return XZVector(Clamp1_1(_myBody->cachedInvRot() * agent.desiredVelocity()));
}

// Sends the ray only as far as the way still to cover, so scenery behind the fighting position
// does not count.
void VoskAi::RequestNaviRay() {
    if (_naviRaycast == eRaycastState::Requested && RaycastManager::isExists()) {
        RaycastManager::Instance()->RequestRaycast(naviRaycast, centerPosition(),
                                                   targetCenterPosition() - centerPosition(), _naviRange,
                                                   Layer::MaskOf(Layer::kStage));
        _naviRaycast = eRaycastState::Raycasting;
    }
}

void VoskAi::CollectNaviRay() {
    if (_naviRaycast == eRaycastState::Raycasting) {
        // A missing manager counts as a clear way, so the state cannot stay at Raycasting.
        const bool hit = RaycastManager::isExists() && RaycastManager::Instance()->HasHit(naviRaycast);
        _naviRaycast = hit ? eRaycastState::Hit : eRaycastState::None;
    }
}

}  // namespace zentrox
