#pragma once

#include <set>

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "creatures/body/attack_type.h"
#include "creatures/body/contact_info.h"
#include "creatures/extras/velocity_cache.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/sprite.h"
#include "framework/caches/time_cache.h"
#include "gadgets/box.h"
#include "gadgets/catalogue/custom_gadget_sounds.h"
#include "gadgets/catalogue/gadget_parameter.h"
#include "gadgets/get_rigid_bodies.h"
#include "input/ai/ai_arm_state.h"
#include "net/network_platform_behaviour.h"
#include "net/sync/transform_syncer.h"

namespace zentrox {

class ArmController;
class AttackSensorScissor;
class CollisionAction;
class CreatureBody;
class InputBase;
class KinematicTillCollide;
class MaterialFlash;
class MeshRenderer;
class PhysicsRotationSyncerArm;
class Renderer;
class VoskAi;
class WeaponTrail;

/// How the touch controls offer a gadget's trigger.
NAMED_ENUM(eGadgetTriggerType, int, None, Tap, Stay);

/// The root of everything that a creature can hold, throw or ride. Its first child is the model, built for the left
/// hand. As it is, it serves a plain blade or club; other kinds override its hooks. Hand 0 is the left and 1 the right.
class Gadget : public NetworkPlatformBehaviour,
               public IGetRigidBodies,
               public IAttacker,
               public ContactListener,
               public TriggerListener {
public:
    /// `Purged` follows a drop or throw. `Catched` is pinned in an enemy's claw after a parry.
    MEMBER_ENUM(eSTATE, uint8_t, Idle, Equiped, Purged, Catched);

    static constexpr float intervalTime = 0.5f;  ///< seconds apart after which a touch counts as a new one
    static constexpr float kPurgedSeconds = 3;

    eSTATE state() const { return _state.value(); }
    void SetState(eSTATE state) { _state.Set(state); }
    float stateTime() const { return _stateTime; }
    bool isEquiped() const { return state() == eSTATE::Equiped; }
    bool isThrowing() const { return _isThrowing.value(); }
    /// It last left a claw by a throw, not a drop, though the throw may have hit and ended since.
    bool wasThrown() const { return _wasThrown; }
    bool isAttacking() const { return !trailFlag.empty(); }
    bool isBuried() const { return _isBuried; }
    int Right() const { return _right; }
    bool isRight() const { return _right == 1; }

    /// It keeps its holder's team until it lies idle.
    eTEAM_ID teamId() const { return _teamId.value(); }
    int GetLayer(eTEAM_ID team) const;
    void SetLayer(int layer);

    /// True when all of them are set.
    bool HasFlag(eGadgetFlags flags) const { return (gadgetFlags & flags) == flags; }
    void SetFlag(eGadgetFlags flags) { gadgetFlags |= flags; }
    void ClarFlag(eGadgetFlags flags) { gadgetFlags &= ~flags; }

    /// A gadget without a record has the defaults.
    const GadgetParameter& gadgetParam() const;
    void SetGadgetParam(AssetRef<GadgetParameter> record) { _gadgetParam = std::move(record); }
    eGadgetType gadgetType() const { return gadgetParam()._gadgetType; }
    eGadgetCategory gadgetCategory() const { return gadgetParam()._gadgetCategory; }
    bool isTwoHand() const { return gadgetParam()._twoHand; }
    float parryRatio() const { return gadgetParam()._parryRatio; }
    float staminaAttackRatio() const { return gadgetParam()._staminaAttackRatio; }
    float staminaDamageRatio() const { return gadgetParam()._staminaDamageRatio; }
    virtual float lowAngle() const { return gadgetParam()._lowAngle; }
    virtual float highAngle() const { return gadgetParam()._highAngle; }
    /// The mass in the simulation, and the one by which hits and stamina are reckoned.
    virtual float realMass() const;
    virtual float attackMass() const { return gadgetParam()._mass; }
    bool purgeOnDown() const { return _purgeOnDown; }
    virtual bool isRider() const { return false; }

    /// The body that hangs on the hand, and the one that lies loose. Each is empty otherwise.
    Ref<RigidBody> equipRigidbody() const { return _equipRigidbody.value(); }
    Ref<RigidBody> purgedRigidBody() const { return _purgedRigidBody; }
    Ref<RigidBody> mainRigidbody() const override;
    int GetRigidbodyIndex(Ref<RigidBody> /*body*/) const override { return 0; }
    Ref<RigidBody> GetRigidbody(int /*index*/) const override { return mainRigidbody(); }
    int16_t networkId() const override { return NetworkPlatformBehaviour::networkId(); }
    virtual void SetKinematic(bool kinematic);
    virtual void SetMassRatio(float ratio);

    /// These two hold for the frame.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 tipPosition() const;
    /// None for a gadget without a tip node.
    Ref<Transform> tipTransform() const { return _tipTransform; }
    Vector3 centerPosition() const { return (transform().position() + tipPosition()) / 2; }
    Vector3 aimDirection() const;
    Quaternion aimRotation() const;
    /// From the grip to the tip.
    virtual float Range() const;

    // Holding.

    Ref<PhysicsRotationSyncerArm> parentArm() const { return _parentArm; }
    Ref<ArmController> armController() const;
    virtual bool isGuardig() const;
    virtual bool isPunching() const;
    /// An empty claw asks whether it is free for anyone.
    virtual bool CanEquip(Ref<AttackSensorScissor> claw) const;
    /// Online, a client's gadget moves only once the host has answered.
    void RequestEquip(Ref<ArmController> arms, int right);
    /// Keeps it for that claw for half a second.
    void ReservePickup(Ref<AttackSensorScissor> claw);
    /// Waives the pause in which a dropped gadget cannot be taken.
    void ClearPurgedTime() { _purgedTime = -1; }
    virtual void SetRight(int right, bool reverse);
    /// With `lerp` it glides into the hand, and is joined to it only then.
    virtual void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType);
    void StartLerpPosition(Ref<Transform> node);
    void StopLerpPosition(bool success);
    bool canPurge() const { return isEquiped() && !_lerpPosition; }
    virtual bool canParry() const { return canPurge(); }
    /// Returns whether the parry knocks it loose; otherwise it only tires the arm.
    bool Parry();

    /// The wrist's limits in degrees, both counted outwards from the middle, and as shares of the record's.
    float lowAnglerXlimt() const;
    float highAnglerXlimt() const;
    void SetLowAnglerXlimt(float degrees);
    void SetHighAnglerXlimt(float degrees);
    float lowAnglerXlimtRatio() const { return lowAnglerXlimt() / lowAngle(); }
    float highAnglerXlimtRatio() const { return highAnglerXlimt() / highAngle(); }
    void SetLowAnglerXlimtRatio(float ratio) { SetLowAnglerXlimt(ratio * lowAngle()); }
    void SetHighAnglerXlimtRatio(float ratio) { SetHighAnglerXlimt(ratio * highAngle()); }

    // Letting go.

    /// Returns whether it left the hand.
    virtual bool OnPurge(bool throwing);
    void SetPurgedVelocityDirection(Vector3 direction);
    Vector3 throwDirection() const { return _throwDirection; }
    float minimumThrowVelocity() const;
    /// A throw ignores gravity from just after the release until a second has passed.
    bool isFlyingStraight() const;
    /// Sets the loose body flying at that velocity, whatever gravity has done to it.
    void HoldFlightVelocity(Vector3 velocity);

    // What the arm asks of it. A stay action returns true to keep the arm from guarding.

    virtual void TriggerAction() {}
    virtual bool TriggerStayAction() { return false; }
    virtual void TriggerReleaseAction() {}
    virtual void TriggerActionOtherSide() {}
    virtual bool TriggerStayActionOtherSide() { return false; }
    virtual void GuardStayAction() {}
    virtual bool guardDisable() const { return false; }
    virtual bool GetGuardStance(Vector3& ratio) const;
    virtual void GetMotion(Vector3& /*ratio*/, Vector3 /*diff*/, Vector3& /*move*/) {}
    void GetDefaultZStance(Vector3& point, Vector3 min, Vector3 size) const;
    /// Whether the tip still travels the way of the punch.
    bool IsExtendPunch(Vector3 punchingVector, Quaternion inverseRotation);
    /// Begins or ends the attack of one arm. Returns false when there is no trail to show for it.
    virtual bool SetAttackTrail(bool active, int index);
    void ClearAttackTrail();
    virtual AssetRef<AudioClip> swingSound() const { return _swingSound; }
    /// Null when there is none.
    virtual const SoundEffectInfo* soundSwingOtherHand() const;
    virtual float staminaWastePerSec() const { return 0; }
    virtual float staminaWasteMul() const { return std::sqrt(attackMass()); }
    float staminaWasteMulForPunch() const { return staminaWasteMul() * std::min(1.0f, inertiaRatio()); }

    // Hitting.

    void OnContactBegin(const Collision& collision) final { HandleContactBegin(collision); }
    void OnContactStay(const Collision& collision) override { HandleCollision(collision, true); }
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;
    virtual CommonEffets GetAttackEffect(bool /*stay*/, Ref<Collider> /*collider*/) const { return _attackEffect; }
    /// From 0.16 for something short and light, to 1.
    virtual float inertiaRatio() const;
    /// Tires the arm that holds it.
    virtual void StaminaDamage(float damage);
    /// The same, on the copy that owns it.
    void SendStaminaDamage(float damage);
    /// Whether this touch of `other`, or of no gadget, is a new one. With `record` it is no longer new afterwards.
    bool CheckContactsOtherG(const Collision& collision, Ref<Gadget> other, bool record);

    // What the computer asks of it. A hook that returns true has decided, and has written the value.

    virtual bool isMotionReady() const { return false; }
    virtual bool canAiPunch() const { return false; }
    virtual bool GetAiTrigger(bool& /*trigger*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool GetAiPunching(bool& /*punching*/) { return false; }
    virtual bool GetAiTriggerOtherSide(bool& /*trigger*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool ModifyAiArmVelocity(Vector3& input, int right, Vector3 currentPositionRatio, eARMSTATE armState);
    virtual void ModifyAiTorqueRatio(Vector3& /*torque*/) {}
    virtual bool ModifyAiForceRatio(Vector3& /*force*/) { return false; }
    virtual bool ModifyAiPurge(bool& /*throwing*/, Ref<VoskAi> /*ai*/) { return false; }
    virtual bool ModifyAiArmRotYRatio(float& /*rotation*/) { return false; }
    /// Moves a camera's look point; `mine` when that camera follows the holder.
    virtual void ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const;

    // What the screens show of it.

    Sprite iconSprite() const;
    virtual float energy() const { return 0; }
    virtual bool energyGaugeActive() const { return true; }
    virtual int ammmoCount() const { return 0; }
    virtual bool isReloading() const { return false; }
    virtual Vector3 GetHudPosition(int /*right*/) const { return position(); }
    virtual eGadgetTriggerType GetTriggerType(int /*right*/) const { return eGadgetTriggerType::None; }
    virtual float ViewerRange() const { return Range(); }
    virtual Vector3 viewerPosition() const { return centerPosition(); }
    virtual Ref<Renderer> attackRenderer() const;
    virtual void ColorChange(int /*colorIndex*/) {}
    void SetFlash(float ratio);
    void SetFlash(float ratio, Color color);

    // The network.

    /// Tells every copy, for three steps, that the kind's special action has happened.
    virtual void Invoke();
    bool isInvoked() const { return invokeCount > 0; }
    /// Steps that the last invoke still holds: 3 just after it, 1 in its last.
    int invokeSteps() const { return invokeCount; }
    void SetLocal(bool local, bool modi) override;
    bool needUpdateSerialize() const override;
    float intervalMultiplier() const override { return isEquiped() ? 1 : 1.5f; }
    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

    /// For each touch of anything that is not of its team, with the hand.
    Event<Ref<Gadget>, int, const Collision&> actionOnHit;
    /// It has hurt a creature.
    Event<> onTakeDamage;
    /// With the held body, which is empty after a release.
    Event<Ref<RigidBody>> onGetParent;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnDestroy() override;

    virtual void OnChangeState(eSTATE /*state*/) {}
    virtual void OnTeamChange(eTEAM_ID team);
    /// A fresh hit has bent the air within the last moments.
    bool isDisplacementShown() const { return disPlacementEffected > 0; }
    virtual void OnGetParent(Ref<RigidBody> body);

    virtual void CalcEquipPos(Ref<Transform> parent, eHandType handType);
    /// The claw grips the other way round from the one that the model was built for.
    bool IsGripReversed(eHandType handType) const;
    void MoveToEquipPos(bool lerp);
    virtual Routine LerpPosition(Ref<Transform> node);
    virtual void OnFinishedLerp() { CreateJoint(); }
    virtual void CreateJoint();
    Ref<Joint> CreateJointBase();
    /// For a kind that joins itself to its holder some other way.
    Ref<Joint> handJoint() const { return _handJoint; }
    void SetHandJoint(Ref<Joint> joint) { _handJoint = joint; }
    void SetParentArm(Ref<PhysicsRotationSyncerArm> arm) { _parentArm = arm; }

    void PurgeCommon(bool throwing);
    virtual Vector3 purgedVelocity() const;
    virtual void FixedUpdateOnPurged();
    virtual bool isThrowingAim() const { return _throwAim; }
    virtual void ThrowAim();
    /// Spins the loose body up to make that turn.
    void SteerFlight(Quaternion turn) const;
    virtual void OnThrowFinish() {}
    /// The throw is over, as after the hits that it was allowed.
    void EndThrow() { _isThrowing.Set(false); }
    /// Where the throw's aim turns the loose body, leaving its speed alone.
    void SetThrowDirection(Vector3 direction) { _throwDirection = direction.normalized(); }

    /// These two return the creature that an attacking part has met, if any.
    virtual Ref<CreatureBody> HandleContactBegin(const Collision& collision);
    virtual Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay);
    virtual void RelayedCollisionEnter(const Collision& collision) { HandleContactBegin(collision); }
    virtual bool vibOnCollideGround() const { return true; }
    virtual bool IsAttackCollider(const Collider& collider) const;
    /// The whole touch lies on a part that never hits, such as the handle.
    virtual bool IsNonAttackBox(const Collision& collision) const;
    /// Every point of the touch lies in one of the boxes, which are in the unscaled space of `frame`.
    static bool LiesWithin(const Collision& collision, const std::vector<Box>& boxes, const Transform& frame);
    /// The edge faces away from what was touched.
    virtual bool BladeIneffectiveCheck(const ContactPoint& contact) const;
    virtual bool IsGuarded(const Collider& /*collider*/) const { return true; }
    virtual void OnHitEnemy();
    virtual eAttackType continuous() const { return eAttackType::Enter; }
    virtual Ref<RigidBody> GetAttackBody(Ref<RigidBody> hitBody) const;
    virtual float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody);
    virtual float GetSharpNess(const Collision& /*collision*/) const { return gadgetParam()._sharpness; }
    virtual float throwBonusDamage() const;
    virtual void ThrowHit(CreatureBody& body, CommonEffets effect, const Collision& collision);
    virtual bool HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget);
    virtual float CalcSwordStaminaDamage(const Gadget& enemy) const;
    /// The object that stands for a touched part in an opponent's records.
    virtual Ref<SceneObject> CollisionContactCluster(Ref<SceneObject> part) const { return part; }

    virtual void NetworkAskEquip(int16_t networkId, Ref<Transform> hand, int right);
    virtual void SendEquip(int16_t networkId, Ref<Transform> hand, int right);
    virtual void RecvEquip(MessageReader& reader);
    virtual void FixedUpdateOnNetwork();
    virtual void GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const;
    /// The state that the owner's copy last reported.
    eSTATE onlineState() const { return _onlineState; }

    Ref<Transform> _tipTransform;
    Ref<RigidBody> _attackRigidBody;
    Ref<RigidBody> _mainRigidBody;

    Observable<eTEAM_ID> _teamId{eTEAM_ID::UNDEF};
    Observable<Ref<RigidBody>> _equipRigidbody;
    Ref<RigidBody> _purgedRigidBody;
    Ref<InputBase> _input;
    RoutineHandle _lerpPosition;
    Vector3 _equipLocalPos;
    Quaternion _equipLocalRot;
    int _right = 0;
    int _handOfs = 0;  ///< the side for which the model is mirrored
    float _prevMassRatio = 0;
    bool _isBuried = false;
    bool throwHit = false;  ///< the present throw has dealt its bonus
    VelocityCache _prevMainRigidBody;
    TransformSyncer _syncer{eAxisFlag::ZX, eAxisFlag::All, true};
    bool syncEnable = true;

private:
    /// How far a touch of an enemy has been judged.
    struct EnemyContact {
        const Collision& collision;
        CreatureBody& creature;
        bool stay = false;
        bool throwing = false;   ///< as it was when the touch came
        bool attackHit = false;  ///< made by a part that hurts
    };

    void OnStateChanged(eSTATE state);
    void OnThrowingChanged(bool throwing);
    Routine Resister();
    bool HasFallenOut() const;
    void FadeTrails() const;

    Routine ReserveWait(Ref<AttackSensorScissor> claw);
    Routine RemoveHitGadget(Ref<AttackSensorScissor> claw);
    void FollowArmWithLimits();

    Ref<CreatureBody> TouchEnemy(const Collision& collision, CreatureBody& creature, bool stay);
    void TouchWithBluntPart(const EnemyContact& touch);
    void StrikeBody(const EnemyContact& touch);
    bool IsBackOfBlade(const ContactPoint& contact) const;
    void OnHitTaken(const EnemyContact& touch, CommonEffets effect, float sharpness, float speed);
    void DrainBodyStamina(const EnemyContact& touch, float sharpness, float speed) const;
    void MeetGuard(const EnemyContact& touch, bool isArmor);
    void Clash(const EnemyContact& touch, Ref<Gadget> other);
    void ClashWithRider(const Collision& collision);
    void AddDamageElseCenter(const Collision& collision) const;
    static void DealDamage(const Collision& collision);
    const SoundEffectInfo* Sound(SoundEffectInfo CustomGadgetSounds::* custom, const SoundEffectInfo& own) const;

    void SendArmAndHand(SubId subId, int16_t networkId, int right, eNetworkChannels channel);
    void RecvNetworkAskEquip(NetworkMessage& message);
    void SendInvoke();
    void RecvInvoke(MessageReader& reader) { invokeCount = reader.ReadByte(); }
    void RecvStaminaDamage(MessageReader& reader) { StaminaDamage(reader.ReadBoundedFloat()); }

    AssetRef<GadgetParameter> _gadgetParam;
    eGadgetFlags gadgetFlags = eGadgetFlags::None;
    Vector3 _tipPosition;              ///< used when there is no tip node
    Vector3 _bladeVector;              ///< where the edge faces, in the tip's space; zero when every side hurts
    std::vector<Box> _singleBladeBox;  ///< where that matters, in the model's space; one empty box for everywhere
    std::vector<Box> _nonAttackBox;
    float _speedDamageThresould = 0;
    CommonEffets _attackEffect = CommonEffets::Impact;
    DetectionMode _attackCollisionMode = DetectionMode::ContinuousSpeculative;
    std::vector<Ref<CollisionAction>> _attackCollisions;
    std::vector<Ref<WeaponTrail>> _attackTrailObjects;
    bool collideWithArm = false;            ///< it meets its own side's limbs
    std::vector<Ref<Collider>> _colliders;  ///< but these pass through the arm that holds it
    bool _purgeOnDown = false;
    int _purgedHitTime = 1;  ///< touches of an enemy that end a throw
    bool _throwAim = true;
    float _minimumThrowVelocity = 0;
    Vector3 _armDirectionBias;
    Ref<MeshRenderer> _meshEffectTarget;
    Sprite _iconSprite;
    AssetRef<AudioClip> _swingSound;
    SoundEffectInfo _collideOtherAttack;
    SoundEffectInfo _collideOtherGadget;
    SoundEffectInfo _colliSoundGround;
    SoundEffectInfo _hitAudio;
    AssetRef<CustomGadgetSounds> _customSound;

    Ref<KinematicTillCollide> _kinematicTillCollide;
    Ref<MaterialFlash> _materialFlash;
    Observable<eSTATE> _state;
    float _stateTime = 0;
    Ref<PhysicsRotationSyncerArm> _parentArm;
    Ref<Joint> _handJoint;
    Ref<AttackSensorScissor> _fixedOwner;
    Ref<AttackSensorScissor> _reserveScissor;

    Observable<bool> _isThrowing;
    float _purgedTime = 0;
    bool _wasThrown = false;
    int _purgedHitCount = 0;
    Vector3 _throwDirection;
    Vector3 _prevPurgedVelo;  ///< the velocity that the flight holds

    std::set<int> trailFlag;  ///< the arms that are attacking with it
    Vector3 prevTipPosition;
    Vector3 tipPositionDiff;  ///< over the last step
    bool punchingExtemdFragZ = false;
    bool punchingExtemdFragXY = false;
    std::set<Ref<RigidBody>> _thisFrameHits;
    std::vector<ContactInfo> currentContacts;
    float disPlacementEffected = 0;  ///< seconds until a hit may bend the air again

    eSTATE _onlineState = eSTATE::Idle;  ///< as last received
    int invokeCount = 0;

    mutable float _rangeCache = 0;
    mutable TimeCache<Vector3> _position;
    mutable TimeCache<Quaternion> _rotation;
    mutable TimeCache<float> _inertiaRatio;
};

}  // namespace zentrox
