/*
 * Answers questions about creature kinds from one ordered list, and decides who may use each kind.
 * Lookups by type go through GetCreatureTypeIndex, which takes the first match; OnLoad refuses
 * duplicates, so that match is the only one. The availability tests build on each other:
 * isAvailable asks about the edition, userAvailable narrows that, and the shop and versus tests
 * add what the saves or the account have unlocked. LoadAvailable brings in the bundles over many
 * frames.
 */
#include "creatures/creature_dictionary.h"

#include "battle/battle_manager.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/core/math/random.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "input/control_manager.h"
#include "online/account/accounts.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

using CreatureInfo = CreatureDictionary::CreatureInfo;

// Put in front by itemID and cut off again by ItemIdToType, so both have to use the same text:
// Deer becomes VoskDeer and back.
constexpr std::string_view kItemPrefix = "Vosk";

}  // namespace

void CreatureInfo::ListFields(FieldList& fields) {
    fields.Add("_assetName", _assetName);
    fields.Add("_type", _type);
    fields.Add("_available", _available);
    fields.Add("_userAvailable", _userAvailable);
    fields.Add("_assetBundle", _assetBundle);
    fields.Add("_parameter", _parameter);
    fields.Add("iconSprite", _iconSprite);
    fields.Add("_price", _price);
    fields.Add("_spOnly", _spOnly);
}

std::string CreatureInfo::Name() const { return _parameter ? _parameter->Name() : ""; }

AssetRef<PCParameter> CreatureInfo::playerParam() const {
    // A kind for which the regulation gives no record keeps its own from the catalogue.
    const AssetRef<PCParameter> regulated =
        Regulation::isApplyRegulationParam() ? Regulation::GetParam(_type) : nullptr;
    return regulated ? regulated : _parameter;
}

int CreatureInfo::SpPrice() const { return Accounts::GetShopPrice(itemID()); }
std::string CreatureInfo::itemID() const { return Format("{0}{1}", kItemPrefix, _type); }
bool CreatureInfo::isAvailable() const { return VoskGameSystem::isAvailable(_available); }

bool CreatureInfo::userAvailable() const {
    // The user setting can only narrow the edition's: unless it is None, both have to pass.
    return _type != eCreatureType::None && isAvailable() &&
           (_userAvailable == eAvailableType::None || VoskGameSystem::isAvailable(_userAvailable));
}

bool CreatureInfo::isShopAvailable() const {
    // Deer skips every test, even userAvailable. The others need an unlock in the current save,
    // while versusAvailable looks in the system data.
    return _type == eCreatureType::Deer ||
           (userAvailable() && SaveDataManager::Instance()->currentSavedata().IsUnlocked(_type));
}

bool CreatureInfo::isShownInShop() const {
    return _type != eCreatureType::None && _userAvailable != eAvailableType::Disabled &&
           VoskGameSystem::isShownInShop(_available);
}

bool CreatureInfo::versusAvailable() const {
    if (!userAvailable()) {
        return false;
    }
    // For these kinds the account alone decides. Neither an unlock in the save nor exhibition mode
    // opens them.
    if (_spOnly) {
        return Accounts::HasCreature(_type);
    }
    return VoskGameSystem::isExhibition() || SaveDataManager::Instance()->systemData().IsUnlocked(_type) ||
           Instance()->SpecialVersusAvailable(_type);
}

// The assets sit behind shared pointers, so a const entry can still unload them, and a copied
// entry acts on the same two assets as the original.
void CreatureInfo::UnloadAll() const {
    normalAsset->UnloadAll();
    viewAsset->UnloadAll();
}

void CreatureInfo::CheckUnload() const {
    normalAsset->CheckUnload();
    viewAsset->CheckUnload();
}

void CreatureDictionary::ListFields(FieldList& fields) {
    fields.Add("_creatureInfos", _creatureInfos);
    fields.Add("_versusAvailableCreature", _versusAvailableCreature);
}

void CreatureDictionary::OnLoad() {
    for (const CreatureInfo& info : _creatureInfos) {
        // The lookup returns the first entry of a type, so a second entry gets an address other
        // than its own and is caught.
        if (GetCreatureInfo(info.pcType()) != &info) {
            throw DataError(Format("{0} is listed twice", info.pcType()));
        }
    }
}

int CreatureDictionary::GetCreatureTypeIndex(eCreatureType type) const {
    const auto found = std::ranges::find(_creatureInfos, type, &CreatureInfo::pcType);
    return found == _creatureInfos.end() ? -1 : static_cast<int>(found - _creatureInfos.begin());
}

const CreatureInfo* CreatureDictionary::GetCreatureInfo(eCreatureType type) const {
    const int index = GetCreatureTypeIndex(type);
    return index < 0 ? nullptr : &_creatureInfos[index];
}

const CreatureInfo* CreatureDictionary::GetCreatureInfoByNameKey(std::string_view key) const {
    const auto found = std::ranges::find_if(_creatureInfos, [key](const CreatureInfo& info) {
        return info.parameter() && info.parameter()->_nameKey == key;
    });
    return found == _creatureInfos.end() ? nullptr : &*found;
}

std::string CreatureDictionary::GetCreatureName(eCreatureType type) const {
    const CreatureInfo* info = GetCreatureInfo(type);
    return info ? info->Name() : "";
}

eCreatureType CreatureDictionary::NextCreature(eCreatureType type, int step) const {
    int index = GetCreatureTypeIndex(type);
    for (int tried = 0; tried < creatureCount(); ++tried) {
        // The second modulo keeps the index in range when stepping back: with 5 entries, from 0 by
        // -1 gives (-1 + 5) % 5 = 4. An unlisted type starts at -1, so a step of 1 tries entry 0
        // first. With steps of 1 or -1 a listed type is itself tried last. An empty catalogue
        // never enters the loop, so nothing is divided by zero.
        index = ((index + step) % creatureCount() + creatureCount()) % creatureCount();
        if (_creatureInfos[index].versusAvailable()) {
            return _creatureInfos[index].pcType();
        }
    }
    return type;
}

const CreatureInfo* CreatureDictionary::GetCreatureInfoRandomUser() const {
    // There is one draw and no retry, so callers must expect null. No save is consulted, and a
    // kind that is already unlocked can come up again. The result points into the catalogue's own
    // list.
    const CreatureInfo& info = GetCreatureInfoByIndex(Random().Range(0, creatureCount()));
    return !SpecialVersusAvailable(info.pcType()) && info.userAvailable() && !info.SpOnly() ? &info : nullptr;
}

std::vector<UnitParamForSave> CreatureDictionary::GetVersusAvailableCreatures() const {
    std::vector<UnitParamForSave> units;
    for (const CreatureInfo& info : _creatureInfos) {
        if (info.versusAvailable()) {
            UnitParamForSave& unit = units.emplace_back();
            // The type's number serves as the id, which is unique because OnLoad allows each type
            // once.
            unit._id = ToInt(info.pcType());
            unit._creature = info.pcType();
        }
    }
    return units;
}

eCreatureType CreatureDictionary::ItemIdToType(std::string_view itemId) {
    // Removing more characters than the view holds is undefined, so the count is capped for ids
    // shorter than the prefix.
    itemId.remove_prefix(std::min(kItemPrefix.size(), itemId.size()));
    return EnumFromName<eCreatureType>(itemId).value_or(eCreatureType::None);
}

Routine CreatureDictionary::LoadAvailable() const {
    constexpr float kQuietSeconds = 3;
    for (const CreatureInfo& info : _creatureInfos) {
        // Each condition adds a frame to the one at the end: an entry takes one frame when idle
        // outside battle, and three during a battle with input in the last three seconds.
        if (Time::unscaledNow() - ControlManager::lastInputTime() < kQuietSeconds) {
            co_await NextFrame{};
        }
        if (BattleManager::isExists()) {
            co_await NextFrame{};
        }
        // A bundle that is already held is left alone. Entries may name the same bundle, so this
        // also matters within one pass.
        if (info.isAvailable() && Bundles::ReferenceCount(info.assetBundleName()) == 0) {
            Bundles::LoadAssetBundle(info.assetBundleName());
        }
        co_await NextFrame{};
    }
}

void CreatureDictionary::UnloadAll() const { std::ranges::for_each(_creatureInfos, &CreatureInfo::UnloadAll); }
void CreatureDictionary::UnloadCheck() const { std::ranges::for_each(_creatureInfos, &CreatureInfo::CheckUnload); }

}  // namespace zentrox
