/*
 * Turns a unit's growth values into its level, upgrade cost, partner skill and battle ratios.
 * These are computed on demand from the stored values, so nothing has to be refreshed after a
 * change. What a hand holds is noted on both sides, as an entry id in the unit and as unit and
 * hand in the stock entry, and Equipment changes the two together.
 */
#include "framework/save/unit_param_for_save.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/unit_param.h"
#include "framework/save/save_data_manager.h"
#include "menus/upgrade/ui_enforce.h"

namespace zentrox {
namespace {

/// Points raised in one value, from which a partner learns the moves that go with it.
constexpr int kTrainedPoints = 6;
constexpr int kMasteredPoints = 11;

AI_FLAGS Learned(int value, AI_FLAGS whenTrained, AI_FLAGS whenMastered) {
    // A value of 16 is 6 points and gives the trained moves; 21 is 11 points and adds the mastered
    // ones.
    const int points = value - UnitParamForSave::DEFAUT_LEVEL;
    if (points >= kMasteredPoints) {
        return whenTrained | whenMastered;
    }
    return points >= kTrainedPoints ? whenTrained : AI_FLAGS::None;
}

}  // namespace

std::string UnitParamForSave::GetName() const {
    return _name.empty() ? CreatureDictionary::Instance()->GetCreatureName(_creature) : _name;
}

int UnitParamForSave::GetLevel() const {
    int level = 1;
    for (const int value : _value) {
        // With one value at 12, one at 11 and the rest at 10, the level is 1 + 2 + 1 = 4.
        level += value - DEFAUT_LEVEL;
    }
    return level;
}

int UnitParamForSave::GetAllSouls() const {
    int64_t souls = 0;
    // Level 4 has paid the steps from 1, 2 and 3; level 1 has paid none. The 64-bit sum lets the
    // result be capped instead of overflowing.
    for (int level = 1; level < GetLevel(); ++level) {
        souls += UIEnforce::GetConsumeSouls(level);
    }
    return static_cast<int>(std::min<int64_t>(souls, std::numeric_limits<int>::max()));
}

int UnitParamForSave::calcAiLevel() const {
    constexpr int kLevelsPerAiLevel = 5;
    // Integer division: levels 1 to 4 give 1, level 5 gives 2.
    return GetLevel() / kLevelsPerAiLevel + 1;
}

AI_FLAGS UnitParamForSave::calcAiFlags() const {
    using enum AI_FLAGS;
    return PickingUpMyWeapon |
           Learned(GetValue(PERSONALPARAM::ENDURANCE), Guard | PickingUpStageObj, PickingUp | StruggleWhieDown) |
           Learned(GetValue(PERSONALPARAM::DEXTERITY), ScissorEnable | AllowCrossArm, ScissorContinuation) |
           Learned(GetValue(PERSONALPARAM::AGILITY), BackAway, JumpMoving);
}

void UnitParamForSave::Apply(UnitParam& param) const {
    // An untrained 10 gives 1 and 15 gives 1.5; the cast comes first to keep the fraction.
    const auto ratio = [this](PERSONALPARAM value) { return static_cast<float>(GetFinalValue(value)) / DEFAUT_LEVEL; };
    param._strengce = ratio(PERSONALPARAM::STRENGTH);
    param._resistance = ratio(PERSONALPARAM::RESISTANCE);
    param._endurance = ratio(PERSONALPARAM::ENDURANCE);
    param._dexterity = ratio(PERSONALPARAM::DEXTERITY);
    param._agility = ratio(PERSONALPARAM::AGILITY);
}

GadgetParamForSave* UnitParamForSave::GetGadgetParam(int hand) const {
    const int id = _equipment.at(hand);
    return id == 0 ? nullptr : SaveDataManager::Instance()->currentSavedata().GetGadget(id);
}

eGadgetType UnitParamForSave::GetGadgetType(int hand) const {
    const GadgetParamForSave* entry = GetGadgetParam(hand);
    return entry ? entry->_gadget : eGadgetType::None;
}

void UnitParamForSave::Equipment(GadgetParamForSave* entry, int hand) {
    // The old entry is released first: when the same entry returns to the same hand, the other
    // order could strike out the note just made.
    if (GadgetParamForSave* held = GetGadgetParam(hand)) {
        held->RemoveEquipment(_id, hand);
    }
    if (entry) {
        entry->AddEquipment(_id, hand);
    }
    _equipment.at(hand) = entry ? entry->_id : 0;
}

void UnitParamForSave::RemoveEquipment(int entryId) {
    // Changes the unit's side only; the stock entry's note is left as it is.
    if (const auto hand = std::ranges::find(_equipment, entryId); hand != _equipment.end()) {
        *hand = 0;
    }
}

UnitParamForSave UnitParamForSave::Clone() const {
    UnitParamForSave copy = *this;
    copy._ver = 0;
    return copy;
}

void UnitParamForSave::ListFields(FieldList& fields) {
    fields.Add("_name", _name);
    fields.Add("_id", _id);
    fields.Add("_inst", _inst);
    fields.Add("_ver", _ver);
    fields.Add("_creature", _creature);
    fields.Add("_equipment", _equipment);
    fields.Add("_flags", _flags);
    fields.Add("_value", _value);
}

}  // namespace zentrox
