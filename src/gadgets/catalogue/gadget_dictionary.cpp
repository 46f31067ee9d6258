/*
 * Answers what each gadget type is, what it costs and who may use it. OnLoad must run first, since
 * it builds the index from type to row that the lookups by type go through. The availability tests
 * build on one another: isAvailable feeds userAvailable, which the shop and versus tests then
 * narrow by unlocks or ownership. LoadAvailable uses the same tests to fetch bundles in the
 * background.
 */
#include "gadgets/catalogue/gadget_dictionary.h"

#include "battle/battle_manager.h"
#include "engine/assets/bundles.h"
#include "engine/core/math/random.h"
#include "engine/render/texture.h"
#include "framework/localization/localization.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/util/enum_extend.h"
#include "input/control_manager.h"
#include "online/account/accounts.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

constexpr std::string_view kItemIdPrefix = "Gadget";

}  // namespace

void GadgetDictionary::GadgetInfo::ListFields(FieldList& fields) {
    AssetInfo::ListFields(fields);
    fields.Add("_nameKey", _nameKey);
    fields.Add("_gadgetType", _gadgetType);
    fields.Add("_available", _available);
    fields.Add("_userAvailable", _userAvailable);
    fields.Add("iconSprite", iconSprite);
    fields.Add("ammoSprite", ammoSprite);
    fields.Add("_parameter", _parameter);
    fields.Add("_price", _price);
    fields.Add("_spOnly", _spOnly);
}

std::string GadgetDictionary::GadgetInfo::GetName() const {
    return _nameKey.empty() ? std::string() : std::string(Localization::Get(_nameKey));
}

// The regulation is asked anew on each call, so a result kept by a caller can go stale when
// regulations are switched on or off.
AssetRef<GadgetParameter> GadgetDictionary::GadgetInfo::parameter() const {
    const auto regulated = Regulation::isApplyRegulationParam() ? Regulation::GetParam(_gadgetType) : nullptr;
    return regulated ? regulated : _parameter;
}

int GadgetDictionary::GadgetInfo::SpPrice() const { return Accounts::GetShopPrice(itemId()); }

// The prefix and the enum name together make the id, as "GadgetNone" for None. ItemIdToType undoes
// this and SpPrice looks prices up by it, so renaming an enum value changes its id.
std::string GadgetDictionary::GadgetInfo::itemId() const { return std::string(kItemIdPrefix) + EnumName(_gadgetType); }

bool GadgetDictionary::GadgetInfo::isAvailable() const { return VoskGameSystem::isAvailable(_available); }

bool GadgetDictionary::GadgetInfo::userAvailable() const {
    // Both settings must pass, but a _userAvailable of None adds no condition of its own.
    return isAvailable() && (_userAvailable == eAvailableType::None || VoskGameSystem::isAvailable(_userAvailable));
}

bool GadgetDictionary::GadgetInfo::isShopAvailable() const {
    // The shop asks the current save for the unlock, whereas versusAvailable asks the system data.
    return userAvailable() && SaveDataManager::Instance()->currentSavedata().IsUnlocked(_gadgetType);
}

bool GadgetDictionary::GadgetInfo::isShownInShop() const {
    // Only Disabled hides a row on the user's side; under another restriction it can be shown
    // while isShopAvailable is false.
    return _userAvailable != eAvailableType::Disabled && VoskGameSystem::isShownInShop(_available);
}

bool GadgetDictionary::GadgetInfo::versusAvailable() const {
    // For these rows ownership on the account decides, and neither unlocks nor the special versus
    // flags are consulted.
    if (_spOnly) {
        return userAvailable() && Accounts::HasGadgets(_gadgetType);
    }
    return _gadgetType != eGadgetType::None && userAvailable() &&
           (Instance()->SpecialVersusAvailable(_gadgetType) ||
            SaveDataManager::Instance()->systemData().IsUnlocked(_gadgetType));
}

void GadgetDictionary::ListFields(FieldList& fields) {
    fields.Add("_gadgetInfos", _gadgetInfos);
    fields.Add("_versusAvailableGadet1", _versusAvailableGadet1);
    fields.Add("_versusAvailableGadet2", _versusAvailableGadet2);
}

void GadgetDictionary::OnLoad() {
    // Cleared first, or a second load would find its own earlier entries and report them as
    // duplicates.
    _dictionary.clear();
    for (int index = 0; index < gadgetCount(); ++index) {
        const eGadgetType type = _gadgetInfos[index].gadgetType();
        if (!_dictionary.emplace(type, index).second) {
            throw DataError(Format("the gadget type {0} has two rows", type));
        }
    }
    // GetGadgetInfo falls back to this row with at(), so a catalogue without it is refused here
    // rather than at some later lookup.
    if (!_dictionary.contains(eGadgetType::None)) {
        throw DataError("the gadget catalogue needs a row for None");
    }
}

eGadgetType GadgetDictionary::ItemIdToType(std::string_view itemId) {
    // The cut is limited to the text's length, because remove_prefix must not go past the end.
    // "GadgetNone" leaves "None", and a text of up to six characters leaves nothing.
    itemId.remove_prefix(std::min(itemId.size(), kItemIdPrefix.size()));
    return EnumFromName<eGadgetType>(itemId).value_or(eGadgetType::None);
}

const GadgetDictionary::GadgetInfo* GadgetDictionary::GetGadgetInfo(eGadgetType type) const {
    return &_gadgetInfos[_dictionary.at(_dictionary.contains(type) ? type : eGadgetType::None)];
}

int GadgetDictionary::GetGadgetTypeIndex(eGadgetType type) const {
    const auto found = _dictionary.find(type);
    return found == _dictionary.end() ? -1 : found->second;
}

eGadgetType GadgetDictionary::NextGadget(eGadgetType type, int step) const {
    const int count = gadgetCount();
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 rows, row 0 and step -1 give (-1 + 5) % 5 = 4, the last row. A type
    // without a row counts as -1, so a step of 1 starts at row 0.
    return _gadgetInfos[((GetGadgetTypeIndex(type) + step) % count + count) % count].gadgetType();
}

const GadgetDictionary::GadgetInfo* GadgetDictionary::GetGadgetInfoRandom() const {
    const GadgetInfo& row = _gadgetInfos[Random().Range(0, gadgetCount())];
    // One draw is made per call. Rows sold only for premium currency and those that versus offers
    // regardless of unlocks are turned down too.
    return row.userAvailable() && !row.SpOnly() && !SpecialVersusAvailable(row.gadgetType()) ? &row : nullptr;
}

bool GadgetDictionary::SpecialVersusAvailable(eGadgetType type) const {
    return EnumExtend::GadgetContains(_versusAvailableGadet1, type) ||
           EnumExtend::GadgetContains(_versusAvailableGadet2, type);
}

std::vector<GadgetParamForSave> GadgetDictionary::GetVersusAvailableGadgets() const {
    std::vector<GadgetParamForSave> gadgets;
    for (const GadgetInfo& row : _gadgetInfos) {
        if (row.versusAvailable()) {
            GadgetParamForSave& entry = gadgets.emplace_back();
            entry._id = ToInt(row.gadgetType());
            entry._gadget = row.gadgetType();
        }
    }
    return gadgets;
}

void GadgetDictionary::UnloadAll() const { std::ranges::for_each(_gadgetInfos, &GadgetInfo::UnloadAll); }

void GadgetDictionary::UnloadCheck() const { std::ranges::for_each(_gadgetInfos, &GadgetInfo::ChackUnload); }

Routine GadgetDictionary::LoadAvailable() const {
    constexpr float kIdleSeconds = 3;
    for (const GadgetInfo& row : _gadgetInfos) {
        // Both waits are repeated for each row, so new input or a battle holds up the rest of the
        // list. Idleness is not tested again after the wait for the battle.
        co_await Until([] { return Time::unscaledNow() - ControlManager::lastInputTime() >= kIdleSeconds; });
        co_await While(&BattleManager::isExists);

        const std::string& bundle = row.assetBundleName();
        // A bundle that is already referenced is skipped, so this pass adds no second load to it.
        if (row.userAvailable() && !bundle.empty() && Bundles::ReferenceCount(bundle) == 0) {
            Bundles::LoadAssetBundle(bundle);
        }
        // The pause comes after skipped rows too, so at most one bundle is requested per frame.
        co_await NextFrame{};
    }
}

}  // namespace zentrox
