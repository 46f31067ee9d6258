#pragma once

#include <set>

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "engine/core/event.h"
#include "input/vibration_event.h"

namespace zentrox {

class AttackSensorScissor;
class Collider;
class DamageFX;
class Gadget;
class InputBase;
struct Collision;
struct ContactPoint;

/// How a loss of stamina is reckoned.
struct StaminaLoss {
    bool nonzero = false;          ///< leaves a sliver, so that the arm does not go limp
    bool ignoreendurence = false;  ///< a high endurance does not soften it
    bool fromOther = false;        ///< an opponent caused it, which the gauges show
    bool ignoreMul = false;        ///< the battle's multiplier does not apply
};

/// The physical arm: a chain that follows its target, tires, guards, and deals the damage of a punch.
class PhysicsRotationSyncerArm : public PhysicsRotationSyncer {
public:
    MEMBER_ENUM(eState, int, Default, Punching, Down);

    eState State() const { return _state.value(); }
    void SetState(eState state) { _state.Set(state); }
    void StateSubscribe(const Callback<eState>& observer) { _state.Subscribe(observer); }
    bool isPunching() const { return State() == eState::Punching; }

    /// From 0 to 1. At 0 the arm goes limp.
    float stamina() const { return _stamina; }
    void SetStamina(float stamina) { _stamina = Clamp01(stamina); }
    void StaminaDamage(float damage, StaminaLoss loss = {});
    bool isStaminaDamaged() const { return _staminaDamaged > 0; }
    /// These two act on the next physics step.
    void StopRecovFrame() { _stopRecovCount = 1; }
    void HalfRecovFrame() { _halfRecovCount = 1; }
    /// What the arm regains in one physics step as things stand.
    float staminaRecovValue() const;
    /// The arm is too spent to keep hold of a gadget.
    bool isPurgeRequested() const;

    /// The guard is fully raised, which takes half a second of wanting it.
    bool isGuarding() const { return _guardig && State() == eState::Default && guardingRatio == 1; }
    void SetGuarding(bool wanted);

    /// The rules of a contact of the claw, or of `gad` held in it. Returns whether it dealt damage.
    bool OnCollision(const Collision& collision, bool stay, Ref<Gadget> gad);
    /// A gadget has blocked this arm's punch.
    void OnGuarded(bool staminadamage, float ratio);
    /// What the present punch has hit or been stopped by.
    bool HasHit(Ref<SceneObject> object) const { return hitBodies.contains(object); }
    void AddHit(Ref<SceneObject> object) { hitBodies.insert(object); }
    bool hitAny() const { return !hitBodies.empty(); }
    virtual CommonEffets GetPunchEffect(Ref<Gadget> gad) const;
    virtual float GetDamageMultiply(Ref<Gadget> gad);
    /// Scorches the touched spot over a fifth of a second.
    Routine DamageLong(Ref<DamageFX> marks, Collision collision);

    /// The claw's moving finger.
    Ref<RigidBody> lastBody() const { return GetLastBody(0); }
    /// The hand, from which a gadget hangs.
    virtual Ref<RigidBody> mainRigidbody() const { return GetLastBody(1); }
    Ref<RigidBody> gadgetParent() const { return mainRigidbody(); }
    Ref<CreatureBody> crearureBody() const { return _body; }
    eTEAM_ID teamId() const;
    float strength() const;
    float armZRatio() const { return Clamp01(armPosRatio.z); }

    bool isArm() const override { return true; }
    void SleepNext(int steps) override;
    void SetMass(float mass, float ratio) override;
    void Step() override;
    void LateFrame() override;
    int GetSolverIterations(int link) const override;
    int GetSolverVelocityIterations(int link) const override { return GetSolverIterations(link); }

    // Kept up to date by the arm controller and the held gadget.
    int right = 0;
    Ref<InputBase> input;
    Ref<AttackSensorScissor> scissor;
    Vector3 armPosRatio;
    float punchingRatio = 0;
    float guardingRatio = 0;
    float actionMultiply = 1;     ///< from 1 to 3, by the depth of the wind-up
    bool PunchingAttack = false;  ///< the punch is fast enough to hurt, and has not yet
    bool Guarded = false;         ///< the punch was stopped by armour or a guard
    bool stopRecov = false;
    float gadgetAttackMass = 0;
    bool massDirty = false;

    /// After each punch that dealt damage: the victim, the collision and the contact through which it landed, and the
    /// gadget if there was one.
    Event<Ref<CreatureBody>, const Collision&, const ContactPoint&, Ref<Gadget>> actionOnPunchAttack;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChainStart() override;
    void DragUpdate() override;
    TorqueMode GetTorqueMode(int link) const override;
    float GetTorqueMultiply(int link) const override;
    float syncJointSpring() const override;
    float syncTorque() const override;
    int drivenLinkCount() const override;
    float TargetFrameWeight(float alignment) const override { return Square(Square(alignment)); }

private:
    /// Growth values come from saves and peers, and are divided by.
    static constexpr float kLeastGrowthValue = 0.01f;

    /// One point of a collision, and what has come of it so far.
    struct Hit {
        const Collision& collision;
        const ContactPoint& contact;
        Ref<Gadget> gadget;
        bool effected = false;  ///< an effect has been shown for it
        bool damaged = false;
    };

    void RecoverStamina();
    float RecoveryPerSecond() const;
    void WakeUpGradually();

    void OnHandContact(const Collision& collision);
    void HitBody(Hit& hit);
    void HitEnemyArm(Hit& hit, PhysicsRotationSyncerArm& enemyArm);
    void BeBlocked(const Hit& hit, PhysicsRotationSyncerArm& guard);
    void Clash(Hit& hit, CommonEffets effect);
    bool AddDamage(Ref<CreatureBody> enemy, Hit& hit, float multiply);
    void ShowDamage(CreatureBody& enemy, const Hit& hit, float multiplier);
    void ShowContact(const ContactPoint& contact) const;
    void ShowImpactWave(const Collision& collision) const;
    void Rumble(const Collision& collision, eVibEvent event) const;
    bool IsOpposing(const SceneObject& object) const;

    bool _allwaysBreakGround = false;  ///< breaks scenery on any touch, not only in a punch
    Observable<eState> _state;
    float _stamina = 1;
    bool _guardig = false;
    int _stopRecovCount = 0;
    int _halfRecovCount = 0;
    int _staminaDamaged = 0;  ///< frames
    Vector3 _prevPunchPos;
    Vector3 _punchingVector;  ///< how far the claw moved in the last step
    std::set<Ref<SceneObject>> hitBodies;
};

}  // namespace zentrox
