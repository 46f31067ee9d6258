#pragma once

#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

class FieldList;

/// Which creatures and gadgets are unlocked, and which of those the player has not been shown yet.
struct UnlockInfo {
    /// These answer false when it was unlocked already; otherwise they also mark it as new.
    bool UnlockCreature(eCreatureType type);
    bool UnlockGadget(eGadgetType type);
    void UnlockGadgetFlagOnly(eGadgetType type);
    /// Tries one random gadget, then one random creature. False when neither draw was of use.
    bool UnlockRandom();

    bool IsUnlocked(eCreatureType type) const;
    /// An empty hand always is.
    bool IsUnlocked(eGadgetType type) const;

    bool IsNew(eCreatureType type) const;
    bool IsNew(eGadgetType type) const;
    bool hasNew() const;
    void EraseNewCreatureFlag(eCreatureType type);
    void EraseNewGadgetFlag(eGadgetType type);
    void ClearNew();

    /// Adds another record's unlocks, without their marks. True when that changed anything. A record that claims all
    /// 32 creatures was not earned, and is passed over.
    bool Merge(const UnlockInfo& other);
    void AddUnlocked(eCreatureFlag creatures, eGadgetFlag1 gadgets1, eGadgetFlag2 gadgets2);

    void ListFields(FieldList& fields);
    bool operator==(const UnlockInfo&) const = default;

    eGadgetFlag1 _gadgetUnlocked{};
    eGadgetFlag2 _gadgetUnlocked2{};
    eCreatureFlag _creatureUnlocked{};
    eCreatureFlag _creatureNew{};
    eGadgetFlag1 _gadgetNew1{};
    eGadgetFlag2 _gadgetNew2{};
};

}  // namespace zentrox
