#pragma once

#include <array>
#include <string>

#include "creatures/creature_type.h"
#include "framework/save/personal_param.h"
#include "gadgets/gadget_type.h"
#include "input/ai/ai_flags.h"

namespace zentrox {

class FieldList;
struct GadgetParamForSave;
struct UnitParam;

/// `New` until the player has seen the unit in a list.
FLAGS_ENUM(eUnitFlags, int, None = 0, New = 1);

/// A creature that the player owns. Hand 0 is the left one.
struct UnitParamForSave {
    static constexpr int DEFAUT_LEVEL = 10;

    eCreatureType GetCreatureType() const { return _creature; }
    /// The player's name for it, or else that of its kind.
    std::string GetName() const;
    /// It came from the account service.
    bool isSp() const { return !_inst.empty(); }

    int GetValue(PERSONALPARAM param) const { return _value.at(ToInt(param)); }
    int GetFinalValue(PERSONALPARAM param) const { return GetValue(param); }
    int SetValue(PERSONALPARAM param, int value) { return _value.at(ToInt(param)) = value; }
    void Initialize() { _value.fill(DEFAUT_LEVEL); }
    /// 1, and one more for each point raised.
    int GetLevel() const;
    /// What the upgrades have cost so far.
    int GetAllSouls() const;

    /// How the computer steers it as a partner.
    int calcAiLevel() const;
    AI_FLAGS calcAiFlags() const;
    /// Writes the growth values as a battle uses them.
    void Apply(UnitParam& param) const;

    /// The working save's stock entry for what a hand holds; null for an empty hand.
    GadgetParamForSave* GetGadgetParam(int hand) const;
    eGadgetType GetGadgetType(int hand) const;
    /// Puts one of the entry's gadgets in a hand or, given null, empties the hand.
    void Equipment(GadgetParamForSave* entry, int hand);
    /// Empties the first hand that holds one of that entry's gadgets.
    void RemoveEquipment(int entryId);

    /// A copy whose growth values count as never uploaded.
    UnitParamForSave Clone() const;
    void ListFields(FieldList& fields);

    std::string _name;
    int _id = 0;        ///< from 1; wherever a unit's id is stored, 0 means none
    std::string _inst;  ///< the account service's id
    int _ver = 0;       ///< rises with each upgrade, to compare with the account's copy
    eCreatureType _creature{};
    std::array<int, 2> _equipment{};  ///< stock entry ids; 0 for an empty hand
    eUnitFlags _flags{};
    std::array<int, ToInt(PERSONALPARAM::NUM)> _value{DEFAUT_LEVEL, DEFAUT_LEVEL, DEFAUT_LEVEL, DEFAUT_LEVEL,
                                                      DEFAUT_LEVEL};
};

}  // namespace zentrox
