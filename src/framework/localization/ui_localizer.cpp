/*
 * Subscribes a localizer to language changes once, and fills it at once if a language is loaded.
 */
#include "framework/localization/ui_localizer.h"

#include "framework/localization/localization_data.h"

namespace zentrox {

void UILocalizer::UpdateUI() {
    Localize();
    _isReady = true;
}

void UILocalizer::FollowLanguage() {
    // Raised before the filling, so a SetText inside Localize returns here.
    if (std::exchange(_isFollowing, true)) {
        return;
    }
    LocalizationData::OnUpdateLocalizer.Subscribe(this, [this] { Guarded(*this, "UpdateUI", [this] { UpdateUI(); }); });
    if (LocalizationData::isEntityLoaded()) {
        UpdateUI();
    }
}

}  // namespace zentrox
