/*
 * Runs the life of a holdable object around a few observed values. OnCreate subscribes to the
 * state, team, held body and throw, so setting one of them also carries out what follows from it:
 * a new state can clear the team, and a new team changes the collision layer and the trail colour.
 * OnStep then does the timed work, split between held and loose gadgets and between the local copy
 * and remote ones. The remaining methods answer the arm, the AI and the camera, mostly by falling
 * back from an optional part to the record or the transform.
 */
#include "gadgets/gadget.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/appearance/material_flash.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/collision_action.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/weapon_trail.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/breakables/kinematic_till_collide.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget_messages.h"

namespace zentrox {

REGISTER_COMPONENT(Gadget);

void Gadget::ListFields(FieldList& fields) {
    fields.Add("_gadgetParam", _gadgetParam);
    fields.Add("gadgetFlags", gadgetFlags);
    fields.Add("_attackEffect", _attackEffect);
    fields.Add("_tipTransform", _tipTransform);
    fields.Add("_tipPosition", _tipPosition);
    fields.Add("_attackCollisions", _attackCollisions);
    fields.Add("_attackTrailObjects", _attackTrailObjects);
    fields.Add("_bladeVector", _bladeVector);
    fields.Add("_speedDamageThresould", _speedDamageThresould);
    fields.Add("_swingSound", _swingSound);
    fields.Add("_collideOtherAttack", _collideOtherAttack);
    fields.Add("_collideOtherGadget", _collideOtherGadget);
    fields.Add("_colliSoundGround", _colliSoundGround);
    fields.Add("_hitAudio", _hitAudio);
    fields.Add("_customSound", _customSound);
    fields.Add("_nonAttackBox", _nonAttackBox);
    fields.Add("_singleBladeBox", _singleBladeBox);
    fields.Add("_colliders", _colliders);
    fields.Add("_attackRigidBody", _attackRigidBody);
    fields.Add("_mainRigidBody", _mainRigidBody);
    fields.Add("_attackCollisionMode", _attackCollisionMode);
    fields.Add("collideWithArm", collideWithArm);
    fields.Add("purgeOnDown", _purgeOnDown);
    fields.Add("_purgedHitTime", _purgedHitTime);
    fields.Add("_meshEffectTarget", _meshEffectTarget);
    fields.Add("_throwAim", _throwAim);
    fields.Add("_minimumThrowVelocity", _minimumThrowVelocity);
    fields.Add("_armDirectionBias", _armDirectionBias);
    fields.Add("_iconSprite", _iconSprite);
}

void Gadget::OnCreate() {
    _kinematicTillCollide = GetComponent<KinematicTillCollide>();
    _materialFlash = GetComponent<MaterialFlash>();

    _equipRigidbody.Subscribe(this, &Gadget::OnGetParent);
    _state.Subscribe(this, &Gadget::OnStateChanged);
    _isThrowing.changed().Subscribe(this, &Gadget::OnThrowingChanged);
    _teamId.Subscribe(this, [this](eTEAM_ID team) {
        SetLayer(GetLayer(team));
        OnTeamChange(team);
    });

    // Anyone may ask for a pickup, but the equip itself is registered for the host, and the invoke
    // for the owner.
    RegisterMessageHandler(&Gadget::RecvNetworkAskEquip, GadgetMsgIds::EquipAsk, eSender::Anyone);
    RegisterMessageHandler(&Gadget::RecvEquip, GadgetMsgIds::MsgEquip, eSender::Host);
    RegisterMessageHandler(&Gadget::RecvInvoke, GadgetMsgIds::MsgInvoke, eSender::Owner);
    RegisterMessageHandler(&Gadget::RecvStaminaDamage, GadgetMsgIds::MsgStminaD, eSender::Anyone);

    if (_kinematicTillCollide) {
        _kinematicTillCollide->SetGadget(this);
    }
}

void Gadget::OnStart() {
    // A gadget placed beneath an arm controller in the scene puts itself into the hand. The check
    // keeps one that is already held from being equipped twice.
    if (const Ref<ArmController> arms = GetComponentInParent<ArmController>(); arms && !isEquiped()) {
        arms->Equip(this);
    }
    if (gadgetType() != eGadgetType::StageObj) {
        StartRoutine(Resister());
    }
    // Attacking parts on other objects report their touches through a relay, and end up in the
    // same handling as the gadget's own contacts.
    for (const Ref<CollisionAction>& relay : _attackCollisions) {
        relay->onCollisionEnter.Subscribe(this, &Gadget::RelayedCollisionEnter);
        relay->onCollisionStay.Subscribe(this, &Gadget::OnContactStay);
    }
}

Routine Gadget::Resister() {
    // The manager may not exist yet when the gadget starts, so registration waits for it.
    co_await Until(&BattleGadgetManager::isExists);
    BattleGadgetManager::Instance()->Resister(this);

    if (HasFlag(eGadgetFlags::CantPickup) && _meshEffectTarget) {
        const auto curse =
            EffectsManager::CommonEffect<ParticleControllerMesh>(CommonEffets::Curse, transform(), eTEAM_ID::P0);
        if (curse) {
            curse->SetMeshRenderer(_meshEffectTarget);
        }
    }
}

void Gadget::OnDestroy() {
    if (const Ref<BattleGadgetManager> registry = BattleGadgetManager::InstanceIfExist()) {
        registry->Remove(this);
    }
}

void Gadget::OnStep() {
    // A touch recorded at 2.0 s is still kept at 2.5 s and dropped just after, from when the same
    // contact counts as new.
    std::erase_if(currentContacts,
                  [](const ContactInfo& contact) { return Time::now() - contact.collideTime > intervalTime; });
    if (const Ref<RigidBody> body = mainRigidbody(); body && isEquiped()) {
        _prevMainRigidBody.Record(*body);
    } else {
        // Clearing the record while it is not held keeps old motion out of the next hold.
        _prevMainRigidBody.Clear();
    }
    // The clock stands still while idle, so stateTime() stays at the zero that OnStateChanged gave
    // it.
    if (state() != eSTATE::Idle) {
        _stateTime += Time::delta();
        _thisFrameHits.clear();
    }
    // The count drops before it is sent: from 3, the steps send 2, 1 and 0. Other copies just
    // store what they receive, so the final 0 is what ends the action there.
    if (isLocal() && invokeCount > 0) {
        --invokeCount;
        SendInvoke();
    }
    disPlacementEffected = std::max(0.0f, disPlacementEffected - Time::delta());

    // Without a joint, as while it still glides into the hand, a held gadget does not follow the
    // arm's limits.
    if (state() == eSTATE::Purged) {
        FixedUpdateOnPurged();
    } else if (isEquiped() && BattleManager::isExists() && _handJoint && _parentArm) {
        FollowArmWithLimits();
    }

    // Only the local copy decides that the gadget has fallen out; the others follow the network.
    if (!isLocal()) {
        FixedUpdateOnNetwork();
    } else if (HasFallenOut()) {
        Destroy(object());
    }

    if (isEquiped()) {
        const Vector3 tip = tipPosition();
        // exchange stores the new tip and returns the old one, so this is the movement over one
        // step: from z 1.0 to 1.2 gives 0.2. IsExtendPunch relies on it.
        tipPositionDiff = tip - std::exchange(prevTipPosition, tip);
    }
}

bool Gadget::HasFallenOut() const {
    constexpr float kDepthBelowArena = 10;  ///< units
    // Held, flying and kinematic gadgets are spared. With the dead altitude at -5, an idle one
    // goes once it is below -15.
    return state() == eSTATE::Idle && !HasFlag(eGadgetFlags::DontDestroy) && _purgedRigidBody &&
           !_purgedRigidBody->isKinematic() && DeadAltitude::isExists() &&
           position().y < DeadAltitude::altitude - kDepthBelowArena;
}

void Gadget::OnStateChanged(eSTATE state) {
    constexpr float kRestingDrag = 2;
    // A throw can last only as long as the Purged state, so any other state ends it.
    if (state != eSTATE::Purged) {
        _isThrowing.Set(false);
    }
    if (state == eSTATE::Idle) {
        if (_purgedRigidBody) {
            _purgedRigidBody->SetDetectionMode(DetectionMode::Discrete);
            _purgedRigidBody->SetDrag(kRestingDrag);
            _purgedRigidBody->SetAngularDrag(kRestingDrag);
            _purgedRigidBody->SetUseGravity(true);
        }
        ClearAttackTrail();
    }
    // Equiped and Purged keep the team, so a thrown gadget still belongs to the thrower's side.
    // Clearing it also moves the object to the default layer, through the subscription in
    // OnCreate.
    if (state == eSTATE::Idle || state == eSTATE::Catched) {
        _teamId.Set(eTEAM_ID::UNDEF);
    }
    // The clock is reset before the hook, so an override of OnChangeState sees the new state at
    // time zero.
    _stateTime = 0;
    OnChangeState(state);
}

int Gadget::GetLayer(eTEAM_ID team) const {
    if (team == eTEAM_ID::UNDEF) {
        return Layer::kDefault;
    }
    if (team == eTEAM_ID::P0) {
        return collideWithArm ? Layer::kP0Gadget : Layer::kP0GadgetInner;
    }
    return collideWithArm ? Layer::kP1Gadget : Layer::kP1GadgetInner;
}

void Gadget::SetLayer(int layer) { SetLayerRecursively(object(), layer); }

const GadgetParameter& Gadget::gadgetParam() const {
    static const GadgetParameter defaults;
    return _gadgetParam ? *_gadgetParam : defaults;
}

float Gadget::realMass() const {
    return gadgetParam()._mass * BattleParam::massMultiplyAll * BattleParam::massMultiplyGadget;
}

Ref<RigidBody> Gadget::mainRigidbody() const {
    if (_mainRigidBody) {
        return _mainRigidBody;
    }
    return equipRigidbody() ? equipRigidbody() : _purgedRigidBody;
}

void Gadget::SetKinematic(bool kinematic) {
    // The loose body comes first here, whereas mainRigidbody() prefers the held one.
    if (const Ref<RigidBody> body = _purgedRigidBody ? _purgedRigidBody : equipRigidbody()) {
        body->SetKinematic(kinematic);
    }
}

void Gadget::SetMassRatio(float ratio) {
    // The ratio is remembered only once it has been applied, so a call without a held body does
    // not block the same ratio later.
    if (ratio != _prevMassRatio && equipRigidbody()) {
        equipRigidbody()->SetMass(realMass() * ratio);
        _prevMassRatio = ratio;
    }
}

Vector3 Gadget::position() const {
    // The value is cached for the frame, so a move made after the first call is not seen until the
    // next. tipPosition() reads the transform directly.
    return _position.Get([this] { return transform().position(); });
}

Quaternion Gadget::rotation() const {
    return _rotation.Get([this] { return transform().rotation(); });
}

Vector3 Gadget::tipPosition() const {
    return _tipTransform ? _tipTransform->position() : transform().PointToWorld(_tipPosition);
}

Vector3 Gadget::aimDirection() const {
    if (_tipTransform) {
        return _tipTransform->forward();
    }
    // The tip offset is measured from the grip, so it doubles as a direction. A zero offset has
    // none, hence the fallback to forward.
    return IsZero(_tipPosition) ? transform().forward() : transform().DirectionToWorld(_tipPosition).normalized();
}

Quaternion Gadget::aimRotation() const {
    return _tipTransform ? _tipTransform->rotation() : transform().rotation() * Quaternion::Look(_tipPosition);
}

float Gadget::Range() const {
    // Zero means not measured yet. Once positive, the range is kept even if the tip node moves
    // later. An offset of (0, 3, 4) gives 5.
    if (_rangeCache <= 0 && _tipTransform) {
        _rangeCache = Distance(transform().position(), _tipTransform->position());
    } else if (_rangeCache <= 0) {
        _rangeCache = IsZero(_tipPosition) ? 1 : _tipPosition.magnitude();
    }
    return _rangeCache;
}

bool Gadget::GetGuardStance(Vector3& ratio) const {
    const std::vector<Vector3>& stances = gadgetParam()._guardStance;
    // A record with a single stance serves only hand 0; for hand 1 this returns false and leaves
    // ratio untouched.
    if (_right >= std::ssize(stances)) {
        return false;
    }
    ratio = stances[_right];
    return true;
}

void Gadget::GetDefaultZStance(Vector3& point, Vector3 min, Vector3 size) const {
    // This only ever raises z: with min.z -1, size.z 4 and a share of 0.5 the floor is 1, so 0.3
    // becomes 1 and 2 stays.
    point.z = std::max(point.z, min.z + size.z * gadgetParam()._defaultZStance);
}

bool Gadget::IsExtendPunch(Vector3 punchingVector, Quaternion inverseRotation) {
    if (!isEquiped()) {
        return false;
    }
    const Vector3 travel = inverseRotation * tipPositionDiff;
    // Both flags latch: once the tip moves backwards, or sideways against the punch, that flag
    // stays false until SetAttackTrail begins a new attack. A tip at rest keeps them. The punch
    // counts as extending while either holds.
    punchingExtemdFragZ = punchingExtemdFragZ && travel.z >= 0;
    punchingExtemdFragXY = punchingExtemdFragXY && Dot(XY(punchingVector), XY(travel)) >= 0;
    return punchingExtemdFragZ || punchingExtemdFragXY;
}

bool Gadget::SetAttackTrail(bool active, int index) {
    // This must run before the insert, because isAttacking() reads trailFlag. A second arm that
    // joins an attack under way does not rearm the punch flags.
    if (active && !isAttacking()) {
        punchingExtemdFragZ = true;
        punchingExtemdFragXY = true;
    }
    if (active) {
        trailFlag.insert(index);
    } else {
        trailFlag.erase(index);
    }

    // With arms 0 and 1 both attacking, the end of one leaves the trails on; they fade when the
    // last arm stops.
    if (isAttacking()) {
        std::ranges::for_each(_attackTrailObjects, &WeaponTrail::Activate);
    } else {
        FadeTrails();
    }
    return !_attackTrailObjects.empty();
}

void Gadget::ClearAttackTrail() {
    trailFlag.clear();
    FadeTrails();
}

void Gadget::FadeTrails() const {
    constexpr float kFadeSeconds = 0.2f;
    for (const Ref<WeaponTrail>& trail : _attackTrailObjects) {
        if (trail) {
            trail->FadeOut(kFadeSeconds);
        }
    }
}

void Gadget::OnTeamChange(eTEAM_ID team) {
    for (const Ref<WeaponTrail>& trail : _attackTrailObjects) {
        trail->SetTint(team == eTEAM_ID::P0 ? Color::white : ArmController::trailEnemyColor);
    }
}

const SoundEffectInfo* Gadget::soundSwingOtherHand() const {
    const bool isSet = _customSound && _customSound->_soundSwingOtherHand.isValid();
    return isSet ? &_customSound->_soundSwingOtherHand : nullptr;
}

bool Gadget::ModifyAiArmVelocity(Vector3& input, int /*right*/, Vector3 /*currentPositionRatio*/, eARMSTATE armState) {
    if (IsNonZero(_armDirectionBias) && (armState == eARMSTATE::Default || armState == eARMSTATE::PreparePunch)) {
        // Only x and y are pushed: an input x of 0.7 with a bias of 0.3 gives 1.3, clamped to 1.
        // The method still returns false, so the caller's own decision goes on with the changed
        // input.
        const Vector3 biased = Clamp1_1(input + 2 * _armDirectionBias);
        input = {biased.x, biased.y, input.z};
    }
    return false;
}

void Gadget::ModifyLookPosition(Vector3& position, float& /*additiveZ*/, bool /*mine*/) const {
    // While the gadget glides into the hand the camera's point is left alone, since its position
    // is not settled yet.
    if (!_lerpPosition) {
        position = Math::VectorClamp(position, (position + transform().position()) / 2, Range());
    }
}

Sprite Gadget::iconSprite() const {
    return _iconSprite ? _iconSprite : GadgetDictionary::Instance()->GetGadgetInfo(gadgetType())->iconSprite;
}

Ref<Renderer> Gadget::attackRenderer() const {
    // The first flashing renderer is preferred. Without one the result is the mesh effect target,
    // which may be empty.
    if (_materialFlash && !_materialFlash->renderers().empty()) {
        return _materialFlash->renderers().front();
    }
    return _meshEffectTarget;
}

void Gadget::SetFlash(float ratio) {
    if (_materialFlash) {
        _materialFlash->flashRatio = ratio;
    }
}

void Gadget::SetFlash(float ratio, Color color) {
    if (_materialFlash) {
        _materialFlash->SetEmissionColor(color);
    }
    SetFlash(ratio);
}

}  // namespace zentrox
