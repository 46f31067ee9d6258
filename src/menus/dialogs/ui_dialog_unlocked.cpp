/*
 * Gathers the creatures and gadgets marked as new in the unlock record, lists them as icons and as
 * one line of names, and clears their marks on the way. ShowUnlocked does the listing and tells
 * whether there was anything to list; Put opens the dialog with the action to run on the player's
 * decision.
 */
#include "menus/dialogs/ui_dialog_unlocked.h"

#include "creatures/creature_dictionary.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/unlock_info.h"
#include "gadgets/catalogue/gadget_dictionary.h"

namespace zentrox {
namespace {

// Both counts bound the loops over the enum values from 0, so a type numbered at or above its
// count is never announced.
constexpr int kCreatureTypeCount = 24;
constexpr int kGadgetTypeCount = 52;

}  // namespace

REGISTER_COMPONENT(UIDialogUnlocked);

bool UIDialogUnlocked::ShowUnlocked(UnlockInfo& unlocks, bool shop) {
    // The icon array is built on the first call and reused afterwards; the icons of the previous
    // call are put away before new ones are added.
    if (!_icons) {
        _icons.emplace(_icon);
    }
    _icons->Deactivate();

    std::string names;
    const auto list = [&](const std::string& name, const Sprite& icon) {
        // The separator is added only from the second name on: "A" and then "B" give "A, B". The
        // icon is added in the same call, so both follow one order.
        names += (names.empty() ? "" : ", ") + name;
        _icons->Add()->SetSprite(icon);
    };
    for (int index = 0; index < kCreatureTypeCount; ++index) {
        const auto type = static_cast<eCreatureType>(index);
        const auto* info = CreatureDictionary::Instance()->GetCreatureInfo(type);
        // For versus, a type that versus does not offer is passed over with its mark intact, so a
        // later call for the shop can still announce it.
        if (info && unlocks.IsNew(type) && (shop || info->versusAvailable())) {
            unlocks.EraseNewCreatureFlag(type);
            list(info->Name(), info->iconSprite());
        }
    }
    for (int index = 0; index < kGadgetTypeCount; ++index) {
        const auto type = static_cast<eGadgetType>(index);
        const auto* info = GadgetDictionary::Instance()->GetGadgetInfo(type);
        // An entry whose own type differs from the one asked for is skipped.
        if (info && info->gadgetType() == type && unlocks.IsNew(type) && (shop || info->versusAvailable())) {
            unlocks.EraseNewGadgetFlag(type);
            list(info->GetName(), info->iconSprite);
        }
    }
    if (names.empty()) {
        return false;
    }

    if (shop) {
        unlocks.ClearNew();
    }
    Log::Info("UnlockedDialog:{0}", names);
    _text->SetText(
        Format(Localization::Get(shop ? LocalizedTextKey::UNLOCK_SHOP : LocalizedTextKey::UNLOCK_SIMPLE), names));
    return true;
}

void UIDialogUnlocked::Put(Callback<> decide) {
    // Set before Restart, so the dialog opens with its action in place.
    decideAction = std::move(decide);
    Restart();
}

}  // namespace zentrox
