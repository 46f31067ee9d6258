#pragma once

#include <list>
#include <string>
#include <vector>

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "creatures/body/collision_sensor.h"
#include "creatures/body/contact_info.h"
#include "creatures/creature_type.h"
#include "framework/caches/time_cache.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class ArmController;
class BodyController;
class DamageFX;
class Gadget;
class GadgetRider;
class HyperMode;
class InputBase;
class LegController;
class ParameterHolder;
class VoskAi;
struct SoundEffectInfo;

/// What a creature is told of something that has touched it.
struct Attack {
    Ref<RigidBody> attacker;
    Ref<Collider> bodyCollider;  ///< the creature's; without one no contact record is kept
    CommonEffets effect = CommonEffets::Collide;
    eAttackType type = eAttackType::StayDamage;
    bool force = false;       ///< hurts even through locked arms
    float staminaDamage = 0;  ///< the share of the damage that also costs body stamina
    float mass = 1;
    float sharpness = 1;
    const SoundEffectInfo* sound = nullptr;
    float customSpeed = 0;  ///< 0 to measure it; below 0 for none
};

/// The root of a creature, and its combat state: turned over, knocked out, dead, and how much damage it has taken.
/// Only the local copy decides any of these; the others follow its messages.
class CreatureBody : public CollisionSensor, public IAttacker {
public:
    /// The other parts read the pose that this one caches.
    static constexpr int kPriority = -30;

    static constexpr float defaultVeloMagnitude = 20;  ///< the speed at which blunt and sharp things hurt alike
    static constexpr float defaultMassMagnitude = 1;
    static constexpr float recoverOnDead = 0.5f;  ///< the damage that a dead creature gains each second

    MEMBER_ENUM(eAliveState, uint8_t, NORMAL, DOWN, DEAD, RECOVERING);
    MEMBER_FLAGS_ENUM(BodyFlags, int, None = 0, Invincible = 1, MassConst = 2, DownToZeroAngVelo = 4, HideDamage = 8,
                      DownImmidiate = 16, WalkOnWall = 32, RecoverDisabe = 64, ProhibitScissor = 128, Reserved = 256,
                      MechaMode = 512, StaminaDamageOnPunch = 1024, RideonL = 2048, RideonR = 4096,
                      struggleComZX = 8192, AreaOver = 16384);

    /// Finds the parts that have not been found yet.
    void CacheComponent();
    Ref<RigidBody> mainRigidbody() const override { return _rigidBody; }
    Ref<ArmController> armController() const { return _armController; }
    Ref<LegController> legController() const { return _legCOntroller; }
    Ref<BodyController> bodyController() const { return _bodyController; }
    Ref<ParameterHolder> paramH() const { return _paramH; }
    Ref<VoskAi> voskAi() const { return _voskAi; }
    Ref<HyperMode> hyperMode() const { return _hyperMode; }
    /// For a gauge that is added after the start.
    void SetHyperMode(Ref<HyperMode> hyperMode) { _hyperMode = hyperMode; }
    Ref<InputBase> Input() const;
    /// The shell's colliders, which the legs pass through.
    const std::vector<Ref<Collider>>& colliders() const { return _colliders; }
    const std::vector<Ref<CollisionSensorCluster>>& sensors() const { return _sensors; }
    Ref<SceneObject> downSphere() const { return _downSphere; }
    void SetDownSphere(Ref<SceneObject> sphere) { _downSphere = sphere; }

    eCreatureType creatureType() const { return _creatureType; }
    eTEAM_ID teamId() const;
    const std::string& dispName() const;
    void SetDispName(std::string name);
    bool hasUniqueName() const { return _hasUniqueName; }
    void SetUniqueNameKey(std::string key) { _uniqueNameKey = std::move(key); }
    /// The player's number in a match on one device, such as "2P", which tells apart two of one kind; else empty.
    const std::string& playerMark() const { return _playerMark; }
    void SetPlayerMark(std::string mark) { _playerMark = std::move(mark); }

    BodyFlags bodyFlags() const { return _bodyFlags; }
    bool HasBodyFlag(BodyFlags flags) const { return (_bodyFlags & flags) == flags; }
    bool HasBodyFlagAny(BodyFlags flags) const { return HasFlag(_bodyFlags, flags); }
    void SetFlag(BodyFlags flags) { _bodyFlags |= flags; }
    void ClearFlag(BodyFlags flags) { _bodyFlags &= ~flags; }
    bool isInvicible() const { return HasBodyFlag(BodyFlags::Invincible); }
    void SetInvicible(bool invincible) { zentrox::SetFlag(_bodyFlags, BodyFlags::Invincible, invincible); }
    bool isRideon() const { return HasBodyFlagAny(BodyFlags::RideonL | BodyFlags::RideonR); }
    bool isTargetable() const { return !_notTargetable && !isDead(); }
    void SetTargetable(bool targetable) { _notTargetable = !targetable; }

    eSkillFlags skillFlags() const { return _skillFlags; }
    void SetSkillFlags(eSkillFlags skills) { _skillFlags = skills; }
    eSkills currentSkill() const { return _currentSkill; }
    void SetCurrentSkill(eSkills skill) { _currentSkill = skill; }
    bool hasHyper() const { return static_cast<bool>(_hyperMode); }
    bool isHyper() const;
    bool isHyperReady() const;
    bool isHyperAvailable() const;

    /// The pose after the last physics step.
    const Vector3& cachedPos() const { return _cachedPos; }
    const Quaternion& cachedRot() const { return _cachedRot; }
    const Quaternion& cachedInvRot() const { return _cachedInvRot; }
    const Vector3& cachedUp() const { return _cachedUp; }
    const Vector3& cachedScale() const { return _cachedScale; }
    /// What cameras and opponents aim at.
    Ref<Transform> lookTarget() const { return _lookTarget ? _lookTarget : Ref<Transform>(transform()); }
    Vector3 centerPos() const;
    /// Below the centre, at the level of the feet.
    Vector3 groundPoint() const;
    float groundHeight() const { return _groundHeight; }
    float scaleSize() const;
    float bodyRadius() const;
    const Vector3& spawnPosition() const { return _spawnPosition; }
    /// The velocity lost since the last step.
    Vector3 diffVelocity() const;

    bool isOnGround();
    /// The shell itself has lain on the ground within the last three steps.
    bool isStayGround() const { return _stayGroundCount > 0; }
    bool isCollided() const override;
    bool isRingOut() const;
    /// In any state but walking.
    bool isDash() const;
    bool isDashAccel() const;
    bool isAggressive() const;
    bool AnyMove() const { return _anyMoveCount > 0; }
    void SetAnyMove(bool moved);

    bool isKinematic() const { return _isKinematic; }
    /// These reach the limbs and the held gadgets too.
    void SetKinematic(bool kinematic);
    void SetVelocity(const Vector3& velocity);
    void SetGadgetKinematic(bool kinematic);
    void WarpPosition(const Vector3& position);
    void WarpRotation(const Quaternion& rotation);
    void OnTimeScaleChange();

    eAliveState aliveState() const { return _aliveState.value(); }
    Event<eAliveState>& aliveStateChanged() { return _aliveState.changed(); }
    /// Only the local copy obeys.
    void SetAliveState(eAliveState state);
    void SetAlive() { SetAliveState(eAliveState::NORMAL); }
    void Kill() { SetAliveState(eAliveState::DEAD); }
    void KillSilent() { Kill(); }
    /// Works on any copy.
    void KillForce() { _aliveState.Set(eAliveState::DEAD); }
    bool isAliveNormal() const { return aliveState() == eAliveState::NORMAL; }
    bool isLoserCounting() const { return aliveState() == eAliveState::DOWN; }
    bool isDead() const { return aliveState() == eAliveState::DEAD; }
    bool isCountZero() const { return isLoserCounting() && downTime() <= 0; }
    bool isRecordable() const;

    Vector3 downUpVector() const;
    /// The height of the up vector below which the creature is turned over.
    float downUpY() const { return _downUpY; }
    void SetDownUpY(float height) { _downUpY = height; }
    bool isDownPose() const { return downUpVector().y < _downUpY; }
    bool CheckStandUp() const { return downUpVector().y > std::max(_downUpY, _downRecoverUpY); }
    /// Seconds left of the count.
    float downTime() const { return _downTime.value(); }
    void SetDownTime(float seconds) { _downTime.Set(seconds); }
    Event<float>& downTimeChanged() { return _downTime.changed(); }
    /// Times turned over since the last knock-out.
    int downCount() const { return _downCount; }
    void SetDownCount(int count) { _downCount = count; }
    int knockOutCount() const { return _knockOutCount; }
    void ClearKnockOut() { _knockOutCount = 0; }
    /// The knock-outs that the creature survives.
    int knockDownSystemCount() const { return _knockDownSystemCount; }
    void SetKnockDownSystemCount(int count) { _knockDownSystemCount = count; }
    int deadCount() const { return _deadCount; }
    const Vector3& deadPosition() const { return _deadPosition; }

    /// Stands the creature up over two seconds. With `damage` it also drains the damage taken.
    void StartRecover(bool damage);
    bool isRecovering() const { return static_cast<bool>(_recovering); }
    void SetRecoverWaitSec(float seconds) { _recoverWaitSec = seconds; }

    /// Not a health bar: it has no upper bound, and makes the creature easier to turn over.
    float damageCount() const { return _damageCount; }
    void SetDamageCount(float damage) { _damageCount = damage; }
    float damageRatio() const { return _damageCount / kFullDamage; }
    void SetDamageRatio(float ratio) { _damageCount = ratio * kFullDamage; }
    int damageInt() const { return FloorToInt(_damageCount); }
    void DamageRecover(float amount) { _damageCount = std::max(0.0f, _damageCount - amount); }
    bool isDamaged() const { return _damaged > 0; }
    const Vector3& lastHitDirection() const { return _lastHitDirection; }
    float lastHitTime() const { return _lastHitTime; }

    /// Where every hit ends. With `stamina` it also costs `staminaRatio` of the damage in body stamina.
    void AddDamage(float damage, bool stamina, Ref<Transform> hitBy = nullptr, const Collision* collision = nullptr,
                   float staminaRatio = 1);
    /// Turns a contact into damage. The answer is the record that took it, or null, and is not to be kept.
    ContactInfo* ApplyDamage(const Attack& attack, const Collision& collision);
    /// The same for something that presses on the creature's own body.
    void ApplyDamage(const Collision& collision, CommonEffets effect, bool staminaDamage);
    static float CalcDamageMagnitude(eAttackType type, float sharpness, float mass, float speed, bool stay);
    bool HasContacts(Ref<RigidBody> attacker) const;
    /// Sets off a blast of this creature's team.
    void Explode(const Vector3& position, float scale);

    void OnContactBegin(const Collision& collision) override;
    void OnContactStay(const Collision& collision) override;

    Event<> onDown;
    Event<> onStandUp;
    Event<> onZeroCount;
    Event<> onKnockOut;  ///< only for one that is survived
    Event<> onDead;
    /// The damage, its cost in body stamina, and what dealt it and how, where those are known.
    Event<float, float, Ref<Transform>, const Collision*> onDamage;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnDestroy() override;

private:
    static constexpr float kFullDamage = 100;
    static constexpr uint8_t MSG_ALIVE_STATE = 0;
    static constexpr uint8_t MSG_RECOVER = 1;
    static constexpr uint8_t MSG_EXPLODE = 2;

    void CachePose();
    void LimitSpeedGain();
    void RefreshName();
    Ref<Gadget> HeldGadget(int right) const;
    /// What it rides that hangs from its body by the seat, apart from its tree: moved or turned at once, the creature
    /// takes it along, or its seat and the claw on its bar stand open by the whole jump.
    std::vector<Ref<GadgetRider>> VehiclesAside() const;
    bool IsRidingOnGround(int right);

    void TouchStage(const Collision& collision);
    void TouchGround();
    void WaitPropped();
    void WaitAloft();
    void CheckDown();
    void CountDown();
    void KnockOut();
    void OnDownTimeChange(float seconds);
    void OnAliveStateChange(eAliveState state);
    void EnterDown();
    void EnterDead();
    void ActivateRecovSphere(bool active);
    /// Takes every part of a corpse out of the world's collisions while it sinks, or gives each its layer back.
    void ParkColliders(bool park);
    /// A revived corpse comes back where it lay, where others may stand by now, and is turned upright through them:
    /// each of its parts passes through what lies within its reach of that turn, so that neither is flung or torn.
    void PassThroughNeighbours();
    /// Once the creature is stood up, lets each pair that no longer overlaps meet again; `now`, every pair.
    void MeetAgainWhenApart(bool now);
    Ref<SceneObject> PlayOnGround(CommonEffets effect, const Vector3& position) const;
    Routine Die();
    Routine Recover(bool damage);
    void SendAliveState();
    void RecvAliveState(MessageReader& reader);
    void RecvRecover(MessageReader& reader);

    void TakeContactDamage(const Collision& collision);
    float ContactSpeed(const Attack& attack, const Collision& collision) const;
    ContactInfo* FindContact(const Attack& attack);
    void TakeRepeatedHit(ContactInfo& record, const Attack& attack, const Collision& collision, float speed);
    void PressOn(ContactInfo& record, const ContactPoint& contact);
    void DropOldContacts();
    void PlayExplosion(const Vector3& position, float scale);
    void RecvExplode(MessageReader& reader);

    eCreatureType _creatureType{};
    BodyFlags _bodyFlags{};
    std::vector<Ref<Collider>> _colliders;
    std::vector<std::pair<Ref<SceneObject>, int>> _parkedLayers;  ///< the parts of a corpse, and the layers they had
    /// Each of the revived creature's parts, and what it passes through until they are apart.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _passingThrough;
    Ref<Transform> _lookTarget;
    Ref<SceneObject> _downSphere;
    float _groundHeight = 0;
    float _downUpY = -0.3f;
    float _downRecoverUpY = 0;
    Vector3 _downUpVectorMod;  ///< stands in for the up axis of an oversized creature
    float _recoverWaitSec = 0;
    int _knockDownSystemCount = 0;
    std::string _uniqueNameKey;
    std::string _playerMark;

    Ref<RigidBody> _rigidBody;
    Ref<ArmController> _armController;
    Ref<LegController> _legCOntroller;
    Ref<BodyController> _bodyController;
    Ref<ParameterHolder> _paramH;
    Ref<VoskAi> _voskAi;
    Ref<HyperMode> _hyperMode;
    Ref<DamageFX> _damageFx;
    std::vector<Ref<CollisionSensorCluster>> _sensors;

    mutable std::string _nameChache;
    bool _hasUniqueName = false;
    bool _notTargetable = false;
    bool _isKinematic = false;
    eSkillFlags _skillFlags{};
    eSkills _currentSkill = eSkills::None;

    Vector3 _cachedPos;
    Quaternion _cachedRot;
    Quaternion _cachedInvRot;
    Vector3 _cachedUp = Vector3::up;
    Vector3 _cachedScale = Vector3::one;
    Vector3 _velocity;
    Vector3 _centerLocal;
    Vector3 _spawnPosition;
    mutable float _bodyRadius = 0;
    mutable TimeCache<Vector3> _centerPosCache;
    mutable TimeCache<Vector3> _groundPointCache;
    mutable TimeCache<bool> _isCollided;
    mutable TimeCache<bool> _isAggressive;
    TimeCache<bool> _isOnGroundCache;
    int _stayGroundCount = 0;  ///< this and the next two are steps left
    int _anyMoveCount = 0;
    int _damaged = 0;

    Observable<eAliveState> _aliveState;
    Observable<float> _downTime;
    float _downRecovSec = 0;        ///< upright so far, during the count
    bool _deadCollideWait = false;  ///< the count is out, and the knock-out waits for the ground
    float _proppedSince = -1;       ///< lying still on something that is not the ground, while the knock-out waits
    float _aloftSince = -1;         ///< turned over and not yet on the ground, while the knock-out waits
    int _downCount = 0;
    int _knockOutCount = 0;
    int _deadCount = 0;
    Vector3 _deadPosition;
    Ref<SceneObject> _deadPointer;
    RoutineHandle _dieCoroutine;
    RoutineHandle _recovering;

    float _damageCount = 0;
    std::list<ContactInfo> _currentContacts;
    Vector3 _lastHitDirection;
    float _lastHitTime = 0;
};

}  // namespace zentrox
