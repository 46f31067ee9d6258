#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

/// The tuning that holds for every battle. Loading the asset copies its values into the statics, which are what the
/// game reads.
class BattleParam : public SingletonScriptableObjectAB<BattleParam> {
public:
    static constexpr float punchingDeltaMultiply = 8;

    static inline float punchDamage = 0;
    static inline float scissorDamage = 0;       ///< per second of a claw's hold
    static inline float collideDamage = 0;       ///< per unit of a new contact's magnitude
    static inline float stayDamage = 0;          ///< per unit of a lasting contact's magnitude, per second
    static inline float scissorExplodeTime = 0;  ///< seconds until a hold bursts
    static inline float stayExplodeTime = 0;     ///< seconds until a lasting contact bursts
    static inline float knockOutTime = 0;        ///< seconds of the down count
    static inline float battleTimeScale = 0;

    static inline float punchStaminaWaste = 0;
    static inline float hitStaminaWaste = 0;       ///< for each hit that a gadget lands
    static inline float ScissorStaminaDamage = 0;  ///< per second, to an arm held in a claw
    static inline float GuardStaminaDamage = 0;
    static inline float ShieldtaminaDamage = 0;
    static inline float SwordStaminaDamage = 0;
    static inline float staminaDamageMul = 0;
    static inline float staminaRecoverPerSec = 0;
    static inline float staminaGadgetWeightPenaltyPerSec = 0;  ///< times the root of the gadget's attack mass
    static inline float guardStaminaRecoverRatio = 0;          ///< while guarding or dashing

    static inline float massMultiplyAll = 1;
    static inline float massMultiplyGadget = 1;
    static inline float massMultiplyLeg = 1;    ///< of legs and arms; includes `massMultiplyAll`
    static inline float physicsGravityMul = 0;  ///< on limbs
    static inline float physicsGravityMulBody = 0;

    static inline float forceMul = 0;
    static inline float torqueMul = 0;
    static inline float jumpMul = 0;
    static inline float dashMul = 0;
    static inline float armSpeedMultiplier = 0;
    static inline float punchForce = 0;
    static inline float minimumThrowSpeed = 0;

    static inline float bodyDrag = 0;
    static inline float bodyAnglarDrag = 0;
    static inline float legDrag = 0;
    static inline float legAnglarDrag = 0;
    static inline float armDrag = 0;
    static inline float armAnglarDrag = 0;

    static inline float syncJointSpring = 0;
    static inline float syncJointSpringArm = 0;
    static inline float jointDumper = 0;
    static inline float jointDumperArm = 0;
    static inline float syncAccelTorque = 0;    ///< the gain of an arm link that follows by torque
    static inline float syncForceTorque = 0;    ///< the same for other chains, and for thrust modules
    static inline float syncVelocityPower = 0;  ///< the exponent of their angle error
    static inline float physicsSolverIterationsLegs = 0;
    static inline int physicsSolverVelocityIterationsBody = 8;

    // The asset carries these too, but no rule depends on them.
    static inline float bodyTorqueDumper = 0;
    static inline float syncAccelTorqueNetwork = 0;
    static inline float endPositionSyncAccel = 0;
    static inline float punchAccel = 0;
    static inline float speedLimit = 0;
    static inline int ikIterations = 0;
    static inline int physicsSolverVelocityIterationsLegs = 0;
    static inline Vector3 battleCameraRangeOnGround;
    static inline Vector3 battleCameraRangeOnWall;
    static inline Vector3 battleCameraRangeOnInterval{180, 180, 180};
    static inline int SwordSleepTime = 3;
    static inline int GuardSleepTime = 3;

    /// The values were changed in this frame.
    static inline bool isUpdated = false;

    BattleParam();

    static bool Exists() { return Instance() != nullptr; }

    /// Makes this asset's values the game's.
    void Cache() const;
    /// Changes the fields that `json` names while the game runs, for live tuning.
    void Retune(const Json& json);

    /// The proportional, derivative and integral gains with which a record player follows its samples.
    const Vector3& recordSyncerPositionPDI() const { return _recordSyncerPositionPDI; }
    const Vector3& recordSyncerRotationPDI() const { return _recordSyncerRotationPDI; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    std::vector<float> _numbers;  ///< in the order of the table in the source file
    int _ikIterations = 2;
    int _physicsSolverVelocityIterationsLegs = 6;
    int _physicsSolverVelocityIterationsBody = 8;
    float _syncVelocityAccelNetwork = 500;
    Vector3 _battleCameraRangeOnGround{180, 80, 40};
    Vector3 _battleCameraRangeOnWall{40, 40, 40};
    Vector3 _recordSyncerPositionPDI{200, 5, 0.1f};
    Vector3 _recordSyncerRotationPDI{30, 0.5f, 0.1f};
};

}  // namespace zentrox
