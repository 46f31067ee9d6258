/*
 * Holds the battle tuning twice: as fields of the asset and as statics. A table ties each plain
 * number's field name to its initial value and its static, and the constructor, the field list and
 * the copying all walk that table by index. Until an asset has loaded, the statics keep the values
 * given in the header; OnLoad() then overwrites them. Fields that are not floats stand outside the
 * table and are listed and copied by hand.
 */
#include "creatures/tuning/battle_param.h"

namespace zentrox {
namespace {

// One row serves three methods: the constructor takes `initial`, ListFields() takes `key`, and
// Cache() writes through `cached`. The table is constant, but the statics it points to are not.
struct Number {
    std::string_view key;
    float initial;  ///< in a new asset
    float* cached;
};

// A row's position is its index in `_numbers`, so a new float needs just a row here and a static
// in the header. The key is the name under which the field is listed, so renaming it changes which
// entry of the data it matches.
constexpr Number kNumbers[] = {
    {"_armSpeedMultiplier", 1, &BattleParam::armSpeedMultiplier},
    {"_scissorStaminaDamage", 1, &BattleParam::ScissorStaminaDamage},
    {"_guardStaminaDamage", 0.3f, &BattleParam::GuardStaminaDamage},
    {"_shieldStaminaDamage", 0.3f, &BattleParam::ShieldtaminaDamage},
    {"_swordStaminaDamage", 0.2f, &BattleParam::SwordStaminaDamage},
    {"_hitStaminaWaste", 0.1f, &BattleParam::hitStaminaWaste},
    {"_punchStaminaWaste", 0.1f, &BattleParam::punchStaminaWaste},
    {"_staminaDamageMul", 1, &BattleParam::staminaDamageMul},
    {"_staminaRecoverPerSec", 0.1f, &BattleParam::staminaRecoverPerSec},
    {"_staminaGadgetWeightPenaltyPerSec", 0.005f, &BattleParam::staminaGadgetWeightPenaltyPerSec},
    {"_massMultiplyAll", 0.4f, &BattleParam::massMultiplyAll},
    {"_massMultiplyGadget", 0.5f, &BattleParam::massMultiplyGadget},
    {"_massMultiplyRatioLeg", 1, &BattleParam::massMultiplyLeg},
    {"_forceMul", 1, &BattleParam::forceMul},
    {"_torqueMul", 1, &BattleParam::torqueMul},
    {"_legDrag", 0, &BattleParam::legDrag},
    {"_legAnglarDrag", 0.05f, &BattleParam::legAnglarDrag},
    {"_bodyDrag", 0, &BattleParam::bodyDrag},
    {"_bodyAnglarDrag", 0.05f, &BattleParam::bodyAnglarDrag},
    {"_armDrag", 0, &BattleParam::armDrag},
    {"_armAnglarDrag", 0.05f, &BattleParam::armAnglarDrag},
    {"_scissorDamage", 10, &BattleParam::scissorDamage},
    {"_punchDamage", 3, &BattleParam::punchDamage},
    {"_stayDamagePerVelo", 0.3f, &BattleParam::stayDamage},
    {"_collideDamagePerVelo", 0.1f, &BattleParam::collideDamage},
    {"_bodyTorqueDumper", 1, &BattleParam::bodyTorqueDumper},
    {"_jumpMul", 1, &BattleParam::jumpMul},
    {"_dashMul", 1, &BattleParam::dashMul},
    {"_scissorExplodeTime", 2, &BattleParam::scissorExplodeTime},
    {"_stayExplodeTime", 2, &BattleParam::stayExplodeTime},
    {"_syncAccelTorque", 100, &BattleParam::syncAccelTorque},
    {"_syncJointSpring", 100, &BattleParam::syncJointSpring},
    {"_syncJointSpringArm", 100, &BattleParam::syncJointSpringArm},
    {"_syncForceTorque", 100, &BattleParam::syncForceTorque},
    {"_syncVelocityPower", 1.1f, &BattleParam::syncVelocityPower},
    {"_syncAccelTorqueNetwork", 100, &BattleParam::syncAccelTorqueNetwork},
    {"_endPositionSyncAccel", 10, &BattleParam::endPositionSyncAccel},
    {"_punchAccel", 800, &BattleParam::punchAccel},
    {"_punchForce", 30000, &BattleParam::punchForce},
    {"_knockOutTime", 3, &BattleParam::knockOutTime},
    {"_battleTimeScale", 0.8f, &BattleParam::battleTimeScale},
    {"_speedLimit", 10, &BattleParam::speedLimit},
    {"_guardStaminaRecoverRatio", 0.5f, &BattleParam::guardStaminaRecoverRatio},
    {"_physicsSolverIterationsLegs", 6, &BattleParam::physicsSolverIterationsLegs},
    {"_physicsGravityMul", 1.5f, &BattleParam::physicsGravityMul},
    {"_physicsGravityMulBody", 1.5f, &BattleParam::physicsGravityMulBody},
    {"_minimumThrowSpeed", 15, &BattleParam::minimumThrowSpeed},
    {"_jointDumper", 120, &BattleParam::jointDumper},
    {"_jointDumperArm", 40, &BattleParam::jointDumperArm},
};

}  // namespace

// Fills `_numbers` to the length of the table, which lets the loops below index both with one
// counter. Nothing may add to or remove from the vector afterwards.
BattleParam::BattleParam() {
    for (const Number& number : kNumbers) {
        _numbers.push_back(number.initial);
    }
}

// The fields are bound to the elements of `_numbers` themselves, so the vector must not reallocate
// while the list is in use.
void BattleParam::ListFields(FieldList& fields) {
    for (size_t index = 0; index < _numbers.size(); ++index) {
        fields.Add(kNumbers[index].key, _numbers[index]);
    }
    fields.Add("_ikIterations", _ikIterations);
    fields.Add("_physicsSolverVelocityIterationsLegs", _physicsSolverVelocityIterationsLegs);
    fields.Add("_physicsSolverVelocityIterationsBody", _physicsSolverVelocityIterationsBody);
    fields.Add("_syncVelocityAccelNetwork", _syncVelocityAccelNetwork);
    fields.Add("_battleCameraRangeOnGround", _battleCameraRangeOnGround);
    fields.Add("_battleCameraRangeOnWall", _battleCameraRangeOnWall);
    fields.Add("_recordSyncerPositionPDI", _recordSyncerPositionPDI);
    fields.Add("_recordSyncerRotationPDI", _recordSyncerRotationPDI);
}

void BattleParam::OnLoad() { Cache(); }

// The loop has to come before the product below it: it first resets massMultiplyLeg to the asset's
// plain share, so calling this again does not multiply twice. With the initial values, the share
// of 1 times 0.4 gives 0.4 each time.
void BattleParam::Cache() const {
    for (size_t index = 0; index < _numbers.size(); ++index) {
        *kNumbers[index].cached = _numbers[index];
    }
    // The asset gives the limbs' factor as a share of the whole creature's.
    massMultiplyLeg *= massMultiplyAll;

    // These have types other than float and so no row in the table. The two gain vectors for
    // record players are not copied, because their accessors read them from the asset.
    ikIterations = _ikIterations;
    physicsSolverVelocityIterationsLegs = _physicsSolverVelocityIterationsLegs;
    physicsSolverVelocityIterationsBody = _physicsSolverVelocityIterationsBody;
    battleCameraRangeOnGround = _battleCameraRangeOnGround;
    battleCameraRangeOnWall = _battleCameraRangeOnWall;
}

// The flag goes up after the fields have been read, so whoever sees it set finds the new fields in
// the asset.
void BattleParam::Retune(const Json& json) {
    ReadFields(json);
    isUpdated = true;
}

}  // namespace zentrox
