#pragma once

#include <string>
#include <vector>

#include "gadgets/gadget_type.h"

namespace zentrox {

class FieldList;

/// All that the player owns of one kind of gadget, and which hands hold them.
struct GadgetParamForSave {
    MEMBER_FLAGS_ENUM(eGadgetFlags, int, None = 0, New = 1);

    int equipedCount() const { return static_cast<int>(_equipedUnits.size()); }
    /// Negative while more hands hold one than there are.
    int leftCount() const { return _count - equipedCount(); }

    /// Notes a hand as the latest to take one.
    void AddEquipment(int unitId, int hand);
    void RemoveEquipment(int unitId, int hand);
    /// Forgets the hand that has held one longest.
    void RemoveAtZero();
    /// The hand that has held one longest, and gives it back first. False, with both at 0, when there is none.
    bool GetNextRemoveUnit(int& unitId, int& hand);

    /// A copy that no hand holds.
    GadgetParamForSave Clone() const;
    void ListFields(FieldList& fields);

    eGadgetType _gadget = eGadgetType::None;
    int _count = 0;
    std::vector<std::string> _inst;  ///< the account service's ids of those that came from there
    std::vector<int> _equipedUnits;  ///< unit id * 10 + hand, oldest first
    int _id = 0;                     ///< what a unit's `_equipment` holds
    eGadgetFlags _flags{};
};

}  // namespace zentrox
