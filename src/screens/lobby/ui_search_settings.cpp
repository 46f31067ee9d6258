/*
 * Edits a SearchSetting and passes it to the session before the room search. Selector steps and
 * button actions change the filter through ChangeVersusRule and ChangeHyperMode, and each change
 * rewrites its own line of text. The number of local players comes from NetworkManager and can
 * override the rule, so UpdateRuleText brings the filter in line with it before writing.
 * NetworkManager has to exist before the page is enabled.
 */
#include "screens/lobby/ui_search_settings.h"

#include "engine/core/format.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "menus/widgets/ui_left_or_right.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_network.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UISearchSettings);

void UISearchSettings::ListFields(FieldList& fields) {
    fields.Add("_versusRuleUI", _versusRuleUI);
    fields.Add("_versusHyperUI", _versusHyperUI);
    fields.Add("_network", _network);
    fields.Add("_settings", _settings);
    fields.Add("_titleText", _titleText);
    fields.Add("_titleTextSub", _titleTextSub);
    fields.Add("_networkInfra", _networkInfra);
}

void UISearchSettings::ListActions(ActionList& actions) {
    actions.Add("Search", this, &UISearchSettings::SearchVersus);
    actions.Add("Clear", this, &UISearchSettings::Clear);
    actions.Add("ToggleRule", this, &UISearchSettings::ToggleRule);
    actions.Add("ToggleHyper", this, &UISearchSettings::ToggleHyper);
    actions.Add("SwitchLocalPlayerCount", this, &UISearchSettings::SwitchLocalPlayerCount);
    actions.Add("SwitchInfra", this, &UISearchSettings::SwitchInfra);
}

LocalizedTextKey UISearchSettings::InfraToKey(eNetworkInfra /*infra*/) {
    // The room relay is the one transport that searches, whatever the players play on.
    return LocalizedTextKey::UI_PLAT_OTHER;
}

void UISearchSettings::OnCreate() {
    _padSelection = GetComponent<uGuiPadSelection>();
    // OnFrame steps the selectors and leaves `_searchSettings` alone; the filter follows when they
    // raise onChange.
    _versusRuleUI->onChange.Subscribe(this, [this](int direction) { ChangeVersusRule(direction); });
    _versusHyperUI->onChange.Subscribe(this, [this](int direction) { ChangeHyperMode(direction); });
}

void UISearchSettings::OnEnable() {
    UpdateRuleText();
    UpdateHyperText();
    UpdateInfra();
    UpdateLocalPlayerCount();

    LocalizedTextKey title = LocalizedTextKey::VS_SPLIT;
    if (UIVersusSettings::isNetworkMode()) {
        const bool internet = NetworkManager::Instance()->networkType() == eNetworkType::Inet;
        title = internet ? LocalizedTextKey::VS_NETWMATCH : LocalizedTextKey::VS_LOCAL_NET;
    }
    _titleText->SetText(Localization::Get(title));
    if (_titleTextSub) {
        _titleTextSub->SetText("-" + Localization::Get(LocalizedTextKey::ONLINE_SEARCH));
    }
}

int UISearchSettings::localUserCount() const { return NetworkManager::Instance()->LocalPlayerCount(); }

void UISearchSettings::UpdateRule() {
    // With two local players the rule is forced on each refresh: a step away from Vs_Tag is
    // overwritten before the text is written. Any other count is entered as 1 and keeps the rule.
    if (localUserCount() == 2) {
        _searchSettings.SetVersusRule(eMatchRule::Vs_Tag);
        _searchSettings.localPlayer = 2;
    } else {
        _searchSettings.localPlayer = 1;
    }
}

void UISearchSettings::UpdateRuleText() {
    UpdateRule();
    _versusRuleUI->SetText(SearchSetting::RuleToString(_searchSettings.versusRule()));
}

void UISearchSettings::UpdateHyperText() {
    _versusHyperUI->SetText(SearchSetting::HyperToString(_searchSettings.versusHyper()));
}

void UISearchSettings::UpdateInfra() {
    if (_networkInfra) {
        const LocalizedTextKey infra = InfraToKey(NetworkManager::Instance()->currentNetworkInfra());
        _networkInfra->SetText(Format(Localization::Get(LocalizedTextKey::UI_PLAT_SEARCH), Localization::Get(infra)));
    }
}

void UISearchSettings::UpdateLocalPlayerCount() {
    // Switches the local player line off on each call, whatever the count is. The cursor's list
    // must hold that line, as the lookup's result is used directly.
    _padSelection->GetSelectable(0, ToInt(eMenu::LocalPlayer))->object().SetActive(false);
}

void UISearchSettings::ChangeVersusRule(int direction) {
    _searchSettings.ChangeVersusRule(direction);
    UpdateRuleText();
}

void UISearchSettings::ChangeHyperMode(int direction) {
    _searchSettings.ChangeHyperRule(direction);
    UpdateHyperText();
}

void UISearchSettings::SwitchLocalPlayerCount() {
    if (_settings) {
        _settings->SetLocalUserSilent(localUserCount() == 1 ? 2 : 1);
    }
    // The count is read again after the switch. Going from 2 to 1, the Vs_Tag that UpdateRule
    // forced would otherwise stay as if the player had chosen it; going from 1 to 2,
    // UpdateRuleText below sets it.
    if (localUserCount() == 1) {
        _searchSettings.SetVersusRule(eMatchRule::Any);
    }
    UpdateLocalPlayerCount();
    UpdateRuleText();
}

void UISearchSettings::SwitchInfra() {
    NetworkManager::Instance()->SwitchInfraNext();
    UpdateInfra();
}

void UISearchSettings::Search(eGameMode mode) {
    // Set before the search starts, so that the list is asked for with this filter.
    // UIWatchingSettings sets a null filter at the same point, so neither page searches with what
    // the other left.
    NetworkManagerVosk::InstanceVosk()->SetSearchFilter(&_searchSettings);
    _network->Search(mode);
}

void UISearchSettings::OnFrame() {
    if (!_padSelection->isActive() || !ControlManager::isExists()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    const int steps[] = {controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) ? 1 : 0,
                         controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0) ? -1 : 0};
    // Both arrows in one frame take both steps.
    for (const int step : steps) {
        if (step == 0) {
            continue;
        }
        // Left and right act on the Rule and Hyper lines; on the others they do nothing here. The
        // cursor's index is compared with eMenu, so the enum must keep the order of the cursor's
        // lines.
        if (_padSelection->currentIndex() == ToInt(eMenu::Rule)) {
            _versusRuleUI->Step(step);
        } else if (_padSelection->currentIndex() == ToInt(eMenu::Hyper)) {
            _versusHyperUI->Step(step);
        }
    }
}

}  // namespace zentrox
