#pragma once

#include <deque>

#include "engine/assets/asset.h"
#include "framework/save/gadget_param_for_save.h"
#include "framework/save/unit_param_for_save.h"
#include "framework/save/unlock_features.h"
#include "framework/save/unlock_info.h"

namespace zentrox {

class LevelSpawnData;

/// What a save slot remembers of a playthrough. A pointer to a unit or a stock entry holds until the next deletion or
/// load: keep the id instead.
class Savedata : public DataAsset {
public:
    /// The money a save holds at most: far beyond what play earns, and far enough below the largest int that a price or
    /// a reward added to it still fits.
    static constexpr int kMostSouls = 1'000'000'000;

    /// How a new playthrough begins.
    static const Savedata& DefaultSavedata();
    /// Reads a stored save over the default one. Throws a `DataError` when the text is not a save that can be played.
    static Savedata FromJson(std::string_view text);

    /// Null when there is no such id.
    UnitParamForSave* GetUnit(int unitId);
    UnitParamForSave& AddNewUnit(eCreatureType creature);
    /// Also frees the pieces that its hands held.
    void DeleteUnit(const UnitParamForSave& unit);
    int GetCreatureCount(eCreatureType creature) const;
    void ClearUnitNewFlag();

    /// Null when there is no such id.
    GadgetParamForSave* GetGadget(int entryId);
    /// Adds one to the stock of that kind.
    GadgetParamForSave& AddNewGadget(eGadgetType gadget);
    void DeleteGadget(const GadgetParamForSave& entry);
    int GetGadCount(eGadgetType gadget) const;
    void ClearGadgetNewFlag();

    bool IsUnlocked(eCreatureType type) const { return _unlockInfo.IsUnlocked(type); }
    bool IsUnlocked(eGadgetType type) const { return _unlockInfo.IsUnlocked(type); }
    bool UnlockCreature(eCreatureType type) { return _unlockInfo.UnlockCreature(type); }
    bool UnlockGadget(eGadgetType type) { return _unlockInfo.UnlockGadget(type); }
    /// Unlocks all that the player owns.
    void CalcUnlockFlag();
    /// Unlocks a cleared level's enemies, their gadgets and its rewards, here and for the whole device.
    void CalcUnlockFlag(const LevelSpawnData& level);

    /// Whether all of them are.
    bool HasFeatureUnlocked(eUnlockFeatures features) const { return (_unlockFeatures & features) == features; }
    void SetFeatureUnlocked(eUnlockFeatures features) { _unlockFeatures |= features; }
    void AddFlags(const Savedata& other) { SetFeatureUnlocked(other._unlockFeatures); }

    /// Starts afresh from another save: of its unlocks, only the three plain words are taken.
    void Copy(const Savedata& source);
    /// Folds the plain words into the unlock record and, with `account`, lets the account service add its part.
    void AfterLoad(bool account);
    /// One unit of each creature and an empty stock entry for each gadget of the catalogues.
    void CreateAllUnlocked();

    void ListFields(FieldList& fields) override;

    std::deque<UnitParamForSave> _unitParams;
    std::deque<GadgetParamForSave> _gadgetParamForSave;
    int _souls = 0;
    eCreatureFlag _creatureUnlocked{};  ///< these three are how older saves, and the default one, hold their unlocks
    eGadgetFlag1 _gadgetUnlocked{};
    eGadgetFlag2 _gadgetUnlocked2{};
    UnlockInfo _unlockInfo;
    eUnlockFeatures _unlockFeatures{};

protected:
    void OnLoad() override { AfterLoad(false); }

private:
    void Validate() const;
};

}  // namespace zentrox
