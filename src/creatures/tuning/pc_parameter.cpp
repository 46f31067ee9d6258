/*
 * Lists the tuning record's fields by name and works out masses, torques and hand choices from
 * them. Per-link tables may be shorter than the limb they describe: lookups go through `EntryOr`,
 * which gives a fallback instead of reading past the end. The mass getters join the record's
 * factors with those of `BattleParam`, and `massSum` builds on them. Nothing is cached, so a field
 * that is overwritten at run time counts from the next call on.
 */
#include "creatures/tuning/pc_parameter.h"

#include "creatures/tuning/battle_param.h"
#include "framework/localization/localization.h"

namespace zentrox {
namespace {

// A negative index counts as missing, just like one past the end, and an empty table gives the
// fallback for any index. The fallback is evaluated by the caller even when the entry exists.
template <class T>
T EntryOr(const std::vector<T>& table, int index, T fallback) {
    return index >= 0 && index < std::ssize(table) ? table[index] : fallback;
}

}  // namespace

void PCParameter::AltColor::ListFields(FieldList& fields) {
    fields.Add("_hueShift", _hueShift);
    fields.Add("_tintColor", _tintColor);
}

void PCParameter::LegTorqueMod::ListFields(FieldList& fields) {
    fields.Add("_index", _index);
    fields.Add("_legTorque", _legTorque);
}

void PCParameter::ViewOnlyParam::ListFields(FieldList& fields) {
    fields.Add("_area", _area);
    fields.Add("_armReach", _armReach);
    fields.Add("_bodyWidth", _bodyWidth);
    fields.Add("_stepLength", _stepLength);
    fields.Add("_velocity", _velocity);
    fields.Add("_accel", _accel);
    fields.Add("_angSpeed", _angSpeed);
    fields.Add("_jumpHeight", _jumpHeight);
}

void PCParameter::ListFields(FieldList& fields) {
    fields.Add("_defaultScale", _defaultScale);
    fields.Add("_name", _name);
    fields.Add("_nameKey", _nameKey);
    fields.Add("altColors", altColors);
    fields.Add("_viewOnlyParam", _viewOnlyParam);

    fields.Add("_bodyMass", _bodyMass);
    fields.Add("m_LegMass", m_LegMass);
    fields.Add("_massMultiplyBody", _massMultiplyBody);
    fields.Add("_massMultiplyLeg", _massMultiplyLeg);
    fields.Add("_massMultiplyArms", _massMultiplyArms);
    fields.Add("_massMultiplyAll", _massMultiplyAll);

    fields.Add("_bodyRadiuss", _bodyRadiuss);
    fields.Add("_groundHeight", _groundHeight);
    fields.Add("_rideHeight", _rideHeight);
    fields.Add("_legHeight", _legHeight);
    fields.Add("_hookNormalY", _hookNormalY);

    fields.Add("_bodyAccel", _bodyAccel);
    fields.Add("_bodyTorque", _bodyTorque);
    fields.Add("_bodyDragRatio", _bodyDragRatio);
    fields.Add("_bodyAnglarDragRatio", _bodyAnglarDragRatio);
    fields.Add("_jumpRatio", _jumpRatio);
    fields.Add("_dashRatio", _dashRatio);
    fields.Add("_maxAngulerSpeed", _maxAngulerSpeed);
    fields.Add("_stopOnDown", _stopOnDown);

    fields.Add("_tiredMultiply", _tiredMultiply);
    fields.Add("_tiredScalePower", _tiredScalePower);
    fields.Add("_struggleMultiply", _struggleMultiply);
    fields.Add("_struggleTorqueOverride", _struggleTorqueOverride);
    fields.Add("_hyperMult", _hyperMult);

    fields.Add("_customSyncJointSpring", _customSyncJointSpring);
    fields.Add("_customSyncJointSpringArm", _customSyncJointSpringArm);
    fields.Add("_legTorque", _legTorque);
    fields.Add("_legTorqueMod", _legTorqueMod);
    fields.Add("_armTorque", _armTorque);
    fields.Add("_legDamper", _legDamper);
    fields.Add("_armDamper", _armDamper);
    fields.Add("_legTorqueMode", _legTorqueMode);
    fields.Add("_armTorqueMode", _armTorqueMode);
    fields.Add("_torqueMultiplyLegs", _torqueMultiplyLegs);
    fields.Add("_dumperMultiplyLegs", _dumperMultiplyLegs);
    fields.Add("_ignoreJointMass", _ignoreJointMass);

    fields.Add("_armIterationsMultiplier", _armIterationsMultiplier);
    fields.Add("_legIterationsMultiplier", _legIterationsMultiplier);
    fields.Add("_equipSolver", _equipSolver);
    fields.Add("_bodyVeloSolver", _bodyVeloSolver);

    fields.Add("_aiRange", _aiRange);
    fields.Add("_armAttackLengthRatio", _armAttackLengthRatio);
    fields.Add("_sideWalker", _sideWalker);
    fields.Add("_kamae", _kamae);
    fields.Add("_handTypes", _handTypes);
    fields.Add("_twoHandExpand", _twoHandExpand);
    fields.Add("_armWaveEffect", _armWaveEffect);

    fields.Add("_torqueVerticalLegs", _torqueVerticalLegs);
    fields.Add("_swimControl", _swimControl);
    fields.Add("_avatarPosition", _avatarPosition);
    fields.Add("_jetUpThrustMinusRatio", _jetUpThrustMinusRatio);
    fields.Add("_jetUpThrustThresAdd", _jetUpThrustThresAdd);
}

// Without a key, the number of the current language is the index into `_name`. A language that has
// no entry there gives an empty string.
std::string PCParameter::Name() const {
    if (_nameKey.empty()) {
        return EntryOr(_name, ToInt(Localization::currentLanguage()), {});
    }
    return Localization::Get(_nameKey);
}

// The body takes the battle's overall factor, while legs and arms take its leg factor. The
// record's own `_massMultiplyAll` applies to all three.
float PCParameter::massMultiplyBody() const {
    return _massMultiplyAll * _massMultiplyBody * BattleParam::massMultiplyAll;
}

float PCParameter::massMultiplyLeg() const {
    return _massMultiplyAll * _massMultiplyLeg * BattleParam::massMultiplyLeg;
}

// Arms share the battle's factor with the legs, so only `_massMultiplyArms` can set their weight
// apart.
float PCParameter::massMultiplyArms() const {
    return _massMultiplyAll * _massMultiplyArms * BattleParam::massMultiplyLeg;
}

// Entry 0 of `m_LegMass` is the mass of an arm link and each later entry that of a link in one
// pair of legs, with ten links counted per pair. A body of 10 and entries {1, 2}, with all factors
// at 1, give 10 + 10 * 1 + 10 * 2 = 40.
float PCParameter::massSum() const {
    constexpr float kLinksPerPair = 10;

    float sum = _bodyMass * massMultiplyBody();
    for (size_t pair = 0; pair < m_LegMass.size(); ++pair) {
        sum += kLinksPerPair * m_LegMass[pair] * (pair == 0 ? massMultiplyArms() : massMultiplyLeg());
    }
    return sum;
}

float PCParameter::sumMass() const { return massSum() / BattleParam::massMultiplyAll; }

// A table needs to reach only to the last link that differs from `Accel`.
TorqueMode PCParameter::GetTorqueMode(int link) const { return EntryOr(_legTorqueMode, link, TorqueMode::Accel); }

TorqueMode PCParameter::GetArmTorqueMode(int link) const { return EntryOr(_armTorqueMode, link, TorqueMode::Accel); }

float PCParameter::GetArmTorque(int link) const { return EntryOr(_armTorque, link, 1.0f); }

// The first replacement whose `_index` equals `leg` is taken; a leg without one uses the shared
// table. The result refers into this record and must not outlive it.
const std::vector<float>& PCParameter::GetLegTorques(int leg) const {
    const auto replacement = std::ranges::find(_legTorqueMod, leg, &LegTorqueMod::_index);
    return replacement == _legTorqueMod.end() ? _legTorque : replacement->_legTorque;
}

// Looks in the leg's own table, then in the shared one, then settles for 1, and scales whichever
// it finds. With `_legTorque` {2, 3}, a replacement {5} for leg 1 and a multiplier of 2, leg 1
// gets 10 on link 0, 6 on link 1 and 2 on link 2.
float PCParameter::GetLegTorque(int link, int leg) const {
    return EntryOr(GetLegTorques(leg), link, EntryOr(_legTorque, link, 1.0f)) * _torqueMultiplyLegs;
}

bool PCParameter::GetHandType(eHandType& hand, int mount) const {
    // `hand` keeps its old value here. The test must also come first because `back()` below is
    // evaluated on each call and needs at least one entry.
    if (_handTypes.empty()) {
        return false;
    }
    // Mounts beyond the table repeat its last entry, so a single entry serves them all.
    hand = EntryOr(_handTypes, mount, _handTypes.back());
    return true;
}

}  // namespace zentrox
