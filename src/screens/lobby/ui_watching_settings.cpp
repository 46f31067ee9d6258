/*
 * Starts a search for rooms to watch on the current network, and names that network with the same
 * InfraToKey as the search page, so both pages read alike.
 */
#include "screens/lobby/ui_watching_settings.h"

#include "engine/core/format.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/control.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_network.h"
#include "screens/lobby/ui_search_settings.h"

namespace zentrox {
REGISTER_COMPONENT(UIWatchingSettings);

void UIWatchingSettings::ListFields(FieldList& fields) {
    fields.Add("_networkInfra", _networkInfra);
    fields.Add("_network", _network);
    fields.Add("_switch", _switch);
}

void UIWatchingSettings::ListActions(ActionList& actions) {
    actions.Add("SwitchInfra", this, &UIWatchingSettings::SwitchInfra);
    actions.Add("Search", this, &UIWatchingSettings::Search);
}

void UIWatchingSettings::OnEnable() {
    if (_switch) {
        _switch->object().SetActive(NetworkManager::infraCount() > 1);
    }
    UpdateInfra();
}

void UIWatchingSettings::UpdateInfra() {
    const std::string infra =
        Localization::Get(UISearchSettings::InfraToKey(NetworkManager::Instance()->currentNetworkInfra()));
    _networkInfra->SetText(Format(Localization::Get(LocalizedTextKey::UI_PLAT_SEARCH), infra));
}

void UIWatchingSettings::SwitchInfra() {
    NetworkManager::Instance()->SwitchInfraNext();
    // The manager holds the network chosen, so the label is read from it again after the switch.
    UpdateInfra();
}

void UIWatchingSettings::Search() {
    if (const Ref<NetworkManagerVosk> session = NetworkManagerVosk::InstanceVosk()) {
        // A null filter replaces one that UISearchSettings set earlier, which would otherwise
        // carry its rule and hyper mode into this search. Without a session this step is skipped,
        // and the search is still asked of `_network`.
        session->SetSearchFilter(nullptr);
    }
    _network->Search(eGameMode::Watching);
}

}  // namespace zentrox
