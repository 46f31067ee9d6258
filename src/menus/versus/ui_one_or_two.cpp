/*
 * Offers one or two local players according to the kind of session, and hands the choice to the
 * versus settings.
 */
#include "menus/versus/ui_one_or_two.h"

#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "net/network_manager.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIOneOrTwo);

void UIOneOrTwo::ListFields(FieldList& fields) {
    fields.Add("_padSel", _padSel);
    fields.Add("_versusSetting", _versusSetting);
    fields.Add("_textOne", _textOne);
    fields.Add("_oneImage", _oneImage);
    fields.Add("_oneIcons", _oneIcons);
    fields.Add("_two", _two);
}

void UIOneOrTwo::ListActions(ActionList& actions) {
    actions.Add("One", this, &UIOneOrTwo::One);
    actions.Add("Two", this, &UIOneOrTwo::Two);
}

// True outside network mode and in a local network. The mode is tested first, so the network
// manager is not touched without a network.
bool UIOneOrTwo::OffersTwo() const {
    return !UIVersusSettings::isNetworkMode() || NetworkManager::Instance()->networkType() == eNetworkType::Local;
}

void UIOneOrTwo::OnEnable() {
    const bool two = OffersTwo();
    _textOne->SetText(Localization::Get(two ? LocalizedTextKey::ONLINE_SOLO : LocalizedTextKey::WORD_BATTLE));
    if (_oneImage) {
        // The first icon goes with a choice of two, the second with the single offer.
        _oneImage->SetSprite(_oneIcons[two ? 0 : 1]);
    }
    _two->SetActive(two);
}

void UIOneOrTwo::One() {
    // When two are not offered, the count comes from the session instead of being fixed at 1.
    _versusSetting->SetLocalUser(OffersTwo() ? 1 : NetworkManager::Instance()->LocalPlayerCount());
}

void UIOneOrTwo::Two() { _versusSetting->SetLocalUser(2); }

}  // namespace zentrox
