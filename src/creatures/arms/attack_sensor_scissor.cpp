/*
 * Casts rays between paired jaw points and turns what they hit into bites, catches, parries and
 * pickup candidates. A cast passes through _state: OnStep requests it, OnFrame fills in the rays,
 * and CheckRaycastResult reads the answer and clears the state. That last method runs from the
 * late update as well as from OnStep, so it must act on a result only once. SetAttacking decides
 * whether a hit bites or is merely noted in castHit, and _explodeTime suspends attacks for a while
 * after a burst or a torn hold.
 */
#include "creatures/arms/attack_sensor_scissor.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/dispatch/final_update_manager.h"
#include "framework/physics/layer_util.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_mount_points.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

// Longer than the burst recovery below, and counted from the same moment: attacks are barred for
// 0.5 seconds by the sensor itself, while SetCraw keeps an empty claw open for 0.7.
constexpr float kCoolingSeconds = 0.7f;
constexpr float kBurstRecoverySeconds = 0.5f;
constexpr float kLongAttackSeconds = 0.5f;
constexpr float kParryWindowSeconds = 0.05f;
constexpr float kPickupRange = 2;  ///< units from the claw
constexpr float kPickupHoldSeconds = 0.5f;
constexpr float kMarkRadius = 0.15f;
constexpr int kNumbSteps = 2;

}  // namespace

REGISTER_COMPONENT(AttackSensorScissor);

void AttackSensorScissor::ListFields(FieldList& fields) {
    fields.Add("gadgetFlags", gadgetFlags);
    fields.Add("_scissorPoint", _scissorPoint);
}

void AttackSensorScissor::OnEnable() {
    if (FinalUpdateManager::isExists()) {
        FinalUpdateManager::Instance()->lateUpdate.Subscribe(this, &AttackSensorScissor::CheckRaycastResult);
        FinalUpdateManager::Instance()->fixedUpdate.Subscribe(this, &AttackSensorScissor::KeepHold);
    }
}

// Both subscriptions must be undone here, or the manager would go on calling a disabled sensor.
// The manager may already be gone.
void AttackSensorScissor::OnDisable() {
    if (FinalUpdateManager::isExists()) {
        FinalUpdateManager::Instance()->lateUpdate.Unsubscribe(this, &AttackSensorScissor::CheckRaycastResult);
        FinalUpdateManager::Instance()->fixedUpdate.Unsubscribe(this, &AttackSensorScissor::KeepHold);
    }
}

void AttackSensorScissor::OnStart() {
    _myBody = GetComponentInParent<CreatureBody>();
    _myArm = GetComponentInChildren<PhysicsRotationSyncerArm>();
    if (_myBody) {
        // Any arm that is not the controller's arm 1 counts as side 0.
        _right = _myBody->GetComponent<ArmController>()->GetArmPhysics(1) == _myArm ? 1 : 0;
        _gadPoint = _myBody->GetComponent<GadgetMountPoints>()->mountPoint(_right);
        if (const Ref<NetworkPlatformIdentity> owner = _myBody->GetComponent<NetworkPlatformIdentity>()) {
            // The identity sits on the body and not on the claw, so the sensor has to add itself
            // there.
            owner->AddBehaviour(this);
        }
    }
    if (rayCount() > 0) {
        // Jaw points come in pairs, and the length is that of the first pair.
        _scissorLength = Distance(_scissorPoint[0]->position(), _scissorPoint[1]->position());
    }

    RegisterMessageHandler(&AttackSensorScissor::RecvCatch, MSG_CATCH, eSender::Owner);
    RegisterMessageHandler(&AttackSensorScissor::RecvRelease, MSG_RELEASE, eSender::Owner);
    RegisterMessageHandler(&AttackSensorScissor::RecvParry, MSG_PARRY, eSender::Owner);
    // The parry's result is the one message here that is accepted from anyone; the rest must come
    // from the owner.
    RegisterMessageHandler(&AttackSensorScissor::RecvParryRes, MSG_PARRYRES, eSender::Anyone);
    RegisterMessageHandler(&AttackSensorScissor::RecvCatchGadgetsRelease, MSG_CATCH_GADETS_RELEASE, eSender::Owner);
}

eTEAM_ID AttackSensorScissor::teamId() const { return _myBody->teamId(); }
Ref<InputBase> AttackSensorScissor::inputBase() const { return _myBody->Input(); }

bool AttackSensorScissor::isRecoveringFromBurst() const { return Time::now() <= _explodeTime + kBurstRecoverySeconds; }
bool AttackSensorScissor::explodeCooling() const { return Time::now() <= _explodeTime + kCoolingSeconds; }
// Recovery masks the flag without clearing it, so an attack that is still set counts again
// afterwards, with its old start time.
bool AttackSensorScissor::attacking() const { return _attaking && !isRecoveringFromBurst(); }
bool AttackSensorScissor::overAttaking() const { return attacking() && Time::now() > _beginTime + kLongAttackSeconds; }
bool AttackSensorScissor::overPickup() const { return attacking() && Time::now() > _beginTime + kParryWindowSeconds; }

void AttackSensorScissor::SetAttacking(bool attack) {
    // Repeated calls with true leave the start time alone, so the clock keeps running: an attack
    // begun at 10.0 seconds is over-long just after 10.5.
    if (!std::exchange(_attaking, attack) && attack) {
        _beginTime = Time::now();
        pickupGadget = nullptr;
    }
}

float AttackSensorScissor::CalcFarDistance(Vector3 pos) const {
    // Without any jaw points the answer is 0.
    float farthest = 0;
    for (const Ref<Transform>& point : _scissorPoint) {
        farthest = std::max(farthest, Distance(pos, point->position()));
    }
    return farthest;
}

void AttackSensorScissor::OnStep() {
    if (BattleManager::isExists()) {
        UpdatePickupCandidate();
    }
    UpdateCatchedGadgets();
    if (_myBody) {
        // Finished results are read before a new cast is requested, since the request below
        // overwrites the state.
        CheckRaycastResult();
        if (!sensing) {
            // A claw that does not sense must not keep showing its last hit.
            castHit = eScissorHit::None;
        } else if (RaycastManager::isExists()) {
            // If the previous cast has no result by now, it is dropped in favour of this request.
            _state = eRaycastState::Requested;
        }
    }
    UpdateJoint();
}

void AttackSensorScissor::UpdatePickupCandidate() {
    if (catching()) {
        pickupGadget = nullptr;
        return;
    }
    // A gadget that is actually touched wins over one that is only near.
    Ref<Gadget> candidate = hitGadget;
    if (!candidate && rayCount() > 0 && BattleGadgetManager::isExists()) {
        candidate = BattleGadgetManager::Instance()->GetNearest(_scissorPoint[0]->position(), kPickupRange, this);
    }
    if (candidate) {
        pickupGadget = candidate;
        // The candidate outlives its last sighting by half a second, so that the choice does not
        // flicker at the edge of the range.
        _pickupExtendTime = kPickupHoldSeconds;
        return;
    }
    // Stopping at zero makes the exact comparison below reliable.
    _pickupExtendTime = std::max(0.0f, _pickupExtendTime - Time::kStepSeconds);
    if (_pickupExtendTime == 0) {
        pickupGadget = nullptr;
    }
}

void AttackSensorScissor::OnFrame() {
    if (_state != eRaycastState::Requested || !RaycastManager::isExists()) {
        return;
    }
    // When the frame's batch is full, the request stands for the next one.
    const std::span<RayQuery> rays = RaycastManager::Instance()->RequestRaycast(rayCount(), _raycastIndex);
    // Without a valid index there are no rays to write to.
    if (!_raycastIndex.isValid()) {
        return;
    }
    for (int ray = 0; ray < rayCount(); ++ray) {
        // Ray 0 joins points 0 and 1, ray 1 joins points 2 and 3, and so on.
        const Vector3 origin = SimulatedJawPoint(2 * ray);
        const Vector3 span = SimulatedJawPoint(2 * ray + 1) - origin;
        // The ray is as long as the gap between its two points, so nothing beyond the jaws is hit.
        rays[ray] = {origin, span, span.magnitude(), LayerGameUtil::GetAttackLayerMask(teamId())};
    }
    _state = eRaycastState::Raycasting;
}

Vector3 AttackSensorScissor::SimulatedJawPoint(int index) const {
    const Vector3 shown = _scissorPoint[index]->position();
    const Ref<RigidBody> claw = _myArm ? _myArm->mainRigidbody() : nullptr;
    // The shown point is taken into the claw's local frame and placed again by its rigid body, so
    // the rays follow the simulated pose. Without an arm or its body, the shown point has to do.
    return claw ? claw->SimulatedPoint(claw->transform().PointToLocal(shown)) : shown;
}

void AttackSensorScissor::CheckRaycastResult() {
    ReleaseLateHold();
    if (isLocal() && catchModule.isTorn()) {
        // The claw stays open for a moment, as after its own burst; else it would take the same hold again at once.
        DestroyCatchJoint();
        _explodeTime = Time::now();
    }

    const Ref<RaycastManager> rays = RaycastManager::InstanceIfExist();
    if (_state != eRaycastState::Raycasting || !rays || !rays->HasResult(_raycastIndex)) {
        return;
    }
    // Cleared before anything else, so that the second caller does not bite again with the same
    // result.
    _state = eRaycastState::None;
    castHit = eScissorHit::None;

    for (int ray = 0; ray < rayCount(); ++ray) {
        const RayHit hit = rays->GetRaycastResult()[_raycastIndex._index + ray];
        // A hit at zero distance is treated as a miss.
        if (!hit || hit.distance <= 0) {
            continue;
        }
        // Colliders without a rigid body have no victim and cannot be bitten.
        const Ref<CreatureBody> victim = hit.body ? hit.body->GetComponentInParent<CreatureBody>() : nullptr;
        const bool isOtherCreature = victim && victim != _myBody;
        if (isOtherCreature) {
            castHit = LayerUtil::IsGadget(hit.collider->object().layer()) ? eScissorHit::Gadget : eScissorHit::Body;
        }
        if (!attacking()) {
            // Without an attack the first real hit settles castHit, and the code below then lets
            // go of any hold.
            break;
        }
        if (isOtherCreature) {
            Bite(hit, victim);
            // One bite per cast: the remaining rays are not read, and the release below is
            // skipped, so an existing hold lasts.
            return;
        }
    }

    // One empty cast ends a hold, except while the player is learning it.
    if (!attacking() || !catching() || !Tutorial::IsScissorTut()) {
        // This is reached without a hold too, so DestroyCatchJoint has to cope with having nothing
        // to destroy.
        DestroyCatchJoint();
    }
}

void AttackSensorScissor::Bite(const RayHit& hit, Ref<CreatureBody> victim) {
    if (const Ref<Gadget> gadget = hit.collider->GetComponentInParent<Gadget>()) {
        // The collider's own parents decide here, which may correct the layer test made by the
        // caller.
        castHit = eScissorHit::Gadget;
        TryParry(gadget, hit, *victim);
    } else {
        const Ref<PhysicsRotationSyncer> limb = hit.body->GetComponentInParent<PhysicsRotationSyncer>();
        if (limb) {
            // Each further bite asks for the sleep again, so a limb held in the claw stays numb.
            limb->SleepNext(kNumbSteps);
        }
        if (const Ref<PhysicsRotationSyncerArm> arm = limb.As<PhysicsRotationSyncerArm>()) {
            // Each bite takes one step's share. With one cast requested a step, a lasting grip
            // costs at most ScissorStaminaDamage a second.
            arm->StaminaDamage(BattleParam::ScissorStaminaDamage * Time::kStepSeconds, {.fromOther = true});
        }
        // Only the local side makes a hold, and only when it has none. The order matters: the
        // message goes out after the catch has succeeded, so a failed one is not announced.
        if (isLocal() && !catching() && CreateCatch(hit.body, hit.point, victim)) {
            SendCatch(*victim);
        }
    }

    // Marks and the collision effect follow on both paths, for gadgets as well as bodies.
    if (const Ref<DamageFX> marks = hit.collider->GetComponentInParent<DamageFX>()) {
        marks->DealDamage(hit.collider, hit.body, hit.point, kMarkRadius);
    }
    EffectsManager::CommonEffect(CommonEffets::Collide, hit.point, hit.normal, teamId());
}

}  // namespace zentrox
