/*
 * Lists a unit's growth values by name and turns them into a soul level and a worth in souls.
 */
#include "creatures/tuning/unit_param.h"

#include "engine/core/fields.h"

namespace zentrox {

void UnitParam::ListFields(FieldList& fields) {
    fields.Add("_strengce", _strengce);
    fields.Add("_resistance", _resistance);
    fields.Add("_endurance", _endurance);
    fields.Add("_dexterity", _dexterity);
    fields.Add("_agility", _agility);
    fields.Add("souls", souls);
    fields.Add("aiLevel", aiLevel);
}

// Values below 1 count as 0 and take nothing from the others. With only `_strengce` at 1.2 and no
// offset, the level is 2 + 1 = 3.
int UnitParam::GetSoulLevel(float offset) const {
    constexpr float kLevelsPerUnit = 10;
    // Saved values are tenths, and 1.1f - 1 is a little over one tenth.
    constexpr float kRoundingSlack = 1e-3f;

    float growth = 0;
    for (const float value : {_strengce, _resistance, _dexterity, _agility}) {
        growth += std::max(0.0f, value + offset - 1);
    }
    return CeilToInt(kLevelsPerUnit * growth - kRoundingSlack) + 1;
}

// Level 4 gives 8 * 10 + 10 = 90.
int UnitParam::GetSoulsPerLevel(int level) { return CeilToInt(std::pow(static_cast<float>(level), 1.5f) * 10) + 10; }

// The offset of 1 puts an untrained unit at level 41, worth 2636, and a fifth of that rounds up to
// 528.
int UnitParam::calcedSouls(int level) const {
    constexpr float kShareOfWorth = 0.2f;
    constexpr int kSoulsPerAiLevel = 50;
    return CeilToInt(static_cast<float>(GetSoulsPerLevel(GetSoulLevel(1))) * kShareOfWorth) + kSoulsPerAiLevel * level;
}

}  // namespace zentrox
