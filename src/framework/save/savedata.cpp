/*
 * Holds one playthrough's units, gadget stock, money and unlocks, and does the bookkeeping on
 * them. A save comes from the default asset, either by `Copy` or as the base that `FromJson` reads
 * a text over and then validates. Units and stock entries are found by id in deques, and the stock
 * keeps the records of which hands hold what. Unlocks are gathered from what is owned and from
 * cleared levels, and the latter also go to the system data that lies outside this save.
 */
#include "framework/save/savedata.h"

#include "battle/levels/level_spawn_data.h"
#include "creatures/creature_dictionary.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/util/deque_field.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "online/account/accounts.h"

namespace zentrox {
namespace {

/// Far beyond what play can reach, and low enough that sums, prices and equipping records fit an int.
constexpr int kLargestCount = 10'000'000;
constexpr int kLargestGrowthValue = 10'000;

// Both ends are allowed. For an enum the caller passes `Num` - 1, the last real value.
void Require(std::string_view what, int value, int most) {
    if (value < 0 || value > most) {
        throw DataError(Format("{0} is {1}, which is not between 0 and {2}", what, value, most));
    }
}

template <class Record>
Record* FindById(std::deque<Record>& records, int id) {
    const auto found = std::ranges::find(records, id, &Record::_id);
    return found == records.end() ? nullptr : &*found;
}

template <class Record>
int NextId(const std::deque<Record>& records) {
    int largest = 1;
    for (const Record& record : records) {
        largest = std::max(largest, record._id);
    }
    return largest + 1;
}

template <class Record>
void Remove(std::deque<Record>& records, const Record& removed) {
    // Compares addresses, so `removed` must be the element in the deque itself; a copy with the
    // same values removes nothing. Once the element is erased, the caller's reference is no longer
    // valid.
    const auto found = std::ranges::find(records, &removed, [](const Record& record) { return &record; });
    if (found != records.end()) {
        records.erase(found);
    }
}

}  // namespace

const Savedata& Savedata::DefaultSavedata() {
    // The asset is loaded at the first call and held from then on, so the returned reference stays
    // good.
    static const AssetRef<Savedata> kDefault = Assets::Load<Savedata>("resources/Scriptable/Savedata");
    return *kDefault;
}

Savedata Savedata::FromJson(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.isObject()) {
        throw DataError("expected an object");
    }
    Savedata save = DefaultSavedata();
    FieldCodec<Savedata>::Read(save, json, {.isContent = false});
    // Checked before it is handed out. A value out of range throws a `DataError`, which the caller
    // can treat like unreadable text.
    save.Validate();
    return save;
}

void Savedata::Validate() const {
    Require("the money", _souls, kMostSouls);
    for (const UnitParamForSave& unit : _unitParams) {
        // With ids held to ten million, an equipping record of id * 10 + hand stays near a hundred
        // million and fits an int.
        Require("a unit's id", unit._id, kLargestCount);
        Require("a unit's version", unit._ver, kLargestCount);
        Require("a unit's creature", ToInt(unit._creature), ToInt(eCreatureType::Num) - 1);
        for (const int value : unit._value) {
            Require("a growth value", value, kLargestGrowthValue);
        }
    }
    for (const GadgetParamForSave& entry : _gadgetParamForSave) {
        Require("a stock entry's id", entry._id, kLargestCount);
        Require("a stock entry's count", entry._count, kLargestCount);
        Require("a stock entry's gadget", ToInt(entry._gadget), ToInt(eGadgetType::Num) - 1);
    }
}

UnitParamForSave* Savedata::GetUnit(int unitId) { return FindById(_unitParams, unitId); }

UnitParamForSave& Savedata::AddNewUnit(eCreatureType creature) {
    // The id is worked out before the new unit joins the list, so the unit does not count itself.
    _unitParams.push_back({._id = NextId(_unitParams), ._creature = creature, ._flags = eUnitFlags::New});
    return _unitParams.back();
}

// Its hands give their pieces back, so that they can be sold, and a unit that later takes its id holds nothing.
void Savedata::DeleteUnit(const UnitParamForSave& unit) {
    // Each hand is tried on every stock entry, since removing a hand that is not listed does
    // nothing. The unit itself goes last, because `unit` refers into the list and its id is needed
    // until then.
    for (GadgetParamForSave& entry : _gadgetParamForSave) {
        for (int hand = 0; hand < std::ssize(unit._equipment); ++hand) {
            entry.RemoveEquipment(unit._id, hand);
        }
    }
    Remove(_unitParams, unit);
}

int Savedata::GetCreatureCount(eCreatureType creature) const {
    return static_cast<int>(std::ranges::count(_unitParams, creature, &UnitParamForSave::_creature));
}

void Savedata::ClearUnitNewFlag() {
    for (UnitParamForSave& unit : _unitParams) {
        SetFlag(unit._flags, eUnitFlags::New, false);
    }
}

GadgetParamForSave* Savedata::GetGadget(int entryId) { return FindById(_gadgetParamForSave, entryId); }

GadgetParamForSave& Savedata::AddNewGadget(eGadgetType gadget) {
    // A kind that is already in stock gets a higher count, not a second entry, so `GetGadCount`
    // can stop at its first match. The New flag is set only when the entry is created.
    const auto entry = std::ranges::find(_gadgetParamForSave, gadget, &GadgetParamForSave::_gadget);
    if (entry != _gadgetParamForSave.end()) {
        ++entry->_count;
        return *entry;
    }
    _gadgetParamForSave.push_back({._gadget = gadget,
                                   ._count = 1,
                                   ._id = NextId(_gadgetParamForSave),
                                   ._flags = GadgetParamForSave::eGadgetFlags::New});
    return _gadgetParamForSave.back();
}

void Savedata::DeleteGadget(const GadgetParamForSave& entry) { Remove(_gadgetParamForSave, entry); }

int Savedata::GetGadCount(eGadgetType gadget) const {
    const auto entry = std::ranges::find(_gadgetParamForSave, gadget, &GadgetParamForSave::_gadget);
    return entry == _gadgetParamForSave.end() ? 0 : entry->_count;
}

void Savedata::ClearGadgetNewFlag() {
    for (GadgetParamForSave& entry : _gadgetParamForSave) {
        SetFlag(entry._flags, GadgetParamForSave::eGadgetFlags::New, false);
    }
}

// Covers what this save owns. The overload for a level adds what was met there, whether owned or
// not.
void Savedata::CalcUnlockFlag() {
    for (const UnitParamForSave& unit : _unitParams) {
        UnlockCreature(unit._creature);
    }
    for (const GadgetParamForSave& entry : _gadgetParamForSave) {
        UnlockGadget(entry._gadget);
    }
}

void Savedata::CalcUnlockFlag(const LevelSpawnData& level) {
    SystemSavedata& system = SaveDataManager::Instance()->systemData();
    const auto unlockGadget = [&](eGadgetType gadget) {
        UnlockGadget(gadget);
        system.UnlockGadget(gadget);
    };

    for (const LevelSpawnData::SpawnData& enemy : level.spawnData) {
        UnlockCreature(enemy.creature());
        for (const eGadgetType gadget : enemy.gadgets()) {
            // A kind that the catalogue lacks is answered with the row of the empty hand.
            const auto* row = GadgetDictionary::Instance()->GetGadgetInfo(gadget);
            // Gadgets carried by enemies pass only if the catalogue marks them as available to the
            // player. The level's own list below is unlocked without this test.
            if (row && row->gadgetType() == gadget && row->userAvailable()) {
                unlockGadget(gadget);
            }
        }
        system.UnlockCreature(enemy.creature());
    }
    std::ranges::for_each(level.unlockGadgets(), unlockGadget);

    system.Save();
    PlayerPrefsWrapper::Save();
}

void Savedata::Copy(const Savedata& source) {
    *this = source;
    // The plain assignment also brings the source's equipping records along. Cloning each stock
    // entry in place clears them, so no hand holds anything in the copy.
    for (UnitParamForSave& unit : _unitParams) {
        unit = unit.Clone();
    }
    for (GadgetParamForSave& entry : _gadgetParamForSave) {
        entry = entry.Clone();
    }
    // Emptied first because `AfterLoad` adds to it. What remains afterwards comes from the copied
    // unlock fields and from the account, if there is one, and nothing is left of the source's own
    // record.
    _unlockInfo = {};
    AfterLoad(true);
}

void Savedata::AfterLoad(bool account) {
    _unlockInfo.AddUnlocked(_creatureUnlocked, _gadgetUnlocked, _gadgetUnlocked2);
    // The account step is skipped when the caller declines it or when there is no account object.
    if (account && Accounts::isExists()) {
        Accounts::SavedataAfterLoad(*this);
    }
}

// Replaces the units and the stock by one record for each catalogue row. Ids follow the row
// numbers, so units start at 1, and gadgets at 2 because their row 0 is passed over.
void Savedata::CreateAllUnlocked() {
    const CreatureDictionary& creatures = *CreatureDictionary::Instance();
    _unitParams.clear();
    for (int index = 0; index < creatures.creatureCount(); ++index) {
        _unitParams.push_back({._id = index + 1, ._creature = creatures.GetCreatureInfoByIndex(index).pcType()});
    }

    // The catalogue's first row is the empty hand.
    const GadgetDictionary& gadgets = *GadgetDictionary::Instance();
    _gadgetParamForSave.clear();
    for (int index = 1; index < gadgets.gadgetCount(); ++index) {
        _gadgetParamForSave.push_back({._gadget = gadgets.GetGadgetInfoByIndex(index)->gadgetType(), ._id = index + 1});
    }
}

void Savedata::ListFields(FieldList& fields) {
    fields.Add("_unitParams", _unitParams);
    fields.Add("_gadgetParamForSave", _gadgetParamForSave);
    fields.Add("_souls", _souls);
    fields.Add("_creatureUnlocked", _creatureUnlocked);
    fields.Add("_gadgetUnlocked", _gadgetUnlocked);
    fields.Add("_gadgetUnlocked2", _gadgetUnlocked2);
    fields.Add("_unlockInfo", _unlockInfo);
    fields.Add("_unlockFeatures", _unlockFeatures);
}

}  // namespace zentrox
