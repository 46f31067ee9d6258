#pragma once

namespace zentrox {

class FieldList;

/// The growth values of one unit, raised with souls or given by a level. 1 is an untrained creature.
struct UnitParam {
    /// What a unit of that soul level is worth.
    static int GetSoulsPerLevel(int level);

    bool isValid() const { return _strengce > 0; }
    float Sum() const { return _strengce + _resistance + _endurance + _dexterity + _agility; }
    /// The five values alone, without the souls and the AI level.
    UnitParam Clone() const { return {_strengce, _resistance, _endurance, _dexterity, _agility}; }

    /// One level for each tenth by which the values, raised by `offset`, pass 1. Endurance does not count.
    int GetSoulLevel(float offset) const;
    /// The souls that beating this unit earns.
    int calcedSouls(int level) const;

    void ListFields(FieldList& fields);
    bool operator==(const UnitParam&) const = default;

    float _strengce = 1;
    float _resistance = 1;
    float _endurance = 1;
    float _dexterity = 1;
    float _agility = 1;
    int souls = 0;
    int aiLevel = 0;
};

}  // namespace zentrox
