#pragma once

#include <optional>

#include "framework/save/unlock_info.h"

namespace zentrox {

class Savedata;

/// What any slot on this device has unlocked. Versus offers all of it.
struct SystemSavedata {
    /// Nothing when none is stored, or when it is damaged.
    static std::optional<SystemSavedata> Load();
    /// Into the global table, which its owner writes.
    void Save() const;

    /// Takes in a slot's unlocks. True when any was news.
    bool UpdateSavedate(const Savedata& save);
    void AfterLoad() { _unlockInfo.AddUnlocked(_creatureUnlocked, _gadgetUnlocked, _gadgetUnlocked2); }

    bool UnlockCreature(eCreatureType type) { return _unlockInfo.UnlockCreature(type); }
    bool UnlockGadget(eGadgetType type) { return _unlockInfo.UnlockGadget(type); }
    bool UnlockRandom() { return _unlockInfo.UnlockRandom(); }
    bool IsUnlocked(eCreatureType type) const { return _unlockInfo.IsUnlocked(type); }
    bool IsUnlocked(eGadgetType type) const { return _unlockInfo.IsUnlocked(type); }
    bool IsNew(eGadgetType type) const { return _unlockInfo.IsNew(type); }
    void ClearNew() { _unlockInfo.ClearNew(); }

    void ListFields(FieldList& fields);

    UnlockInfo _unlockInfo;
    eGadgetFlag1 _gadgetUnlocked{};  ///< these three are how older saves hold their unlocks
    eGadgetFlag2 _gadgetUnlocked2{};
    eCreatureFlag _creatureUnlocked{};
};

}  // namespace zentrox
