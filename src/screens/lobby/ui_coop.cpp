/*
 * Signs the player in, offers the choice between hosting and searching, and closes the page once a
 * connection stands. OnEnable starts LogIn, which keeps both panels hidden until there is a user
 * name and the network check has answered. StartHost and Search then prepare the shared session
 * for a campaign match, and a success on either path ends in OnConnected. The filter and the local
 * player count live in the session and not in this page, so both paths set them again before they
 * use it.
 */
#include "screens/lobby/ui_coop.h"

#include "engine/scene/actions.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "menus/home/ui_home.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network.h"
#include "touch/cursor/controlled_ui.h"

namespace zentrox {
namespace {

constexpr int kCoopPlayers = 2;

NetworkManagerVosk& Session() { return *NetworkManagerVosk::InstanceVosk(); }

}  // namespace

REGISTER_COMPONENT(UICoop);

void UICoop::ListFields(FieldList& fields) {
    fields.Add("_rootSelection", _rootSelection);
    fields.Add("_networkUsers", _networkUsers);
    fields.Add("_userName", _userName);
    fields.Add("_flimited", _flimited);
}

void UICoop::ListActions(ActionList& actions) {
    actions.Add("StartHost", this, &UICoop::StartHost);
    actions.Add("Search", this, &UICoop::Search);
    actions.Add("ToRoot", this, &UICoop::ToRoot);
}

void UICoop::OnCreate() {
    // ShowWaitng and HideWaitng both pass this one pointer, so the sign is taken down with the
    // same action that put it up.
    stopAct = std::make_shared<const std::function<void()>>(Callback<>{this, &UICoop::StopConnect});
}

void UICoop::OnEnable() {
    if (_flimited) {
        _flimited->SetText(Localization::Get(LocalizedTextKey::WORD_PRIVATE));
    }
    _login = StartRoutine(LogIn());
}

void UICoop::OnDisable() {
    _networkUsers->object().SetActive(false);
    // A page closed in the middle of hosting must not leave the sign behind. After a successful
    // StartHost this can run twice, once through Hide and once from the callback.
    HideWaitng();
}

Routine UICoop::LogIn() {
    _rootSelection->object().SetActive(false);
    _networkUsers->object().SetActive(false);
    Log::Info("Username:{0}", Accounts::UserName());
    // Without the optional name input the wait is skipped and the page goes on with an empty name.
    if (Accounts::UserName().empty() && _userName) {
        _userName->NameInputStart({});
        // The input gets no callback; the routine watches the account instead and goes on as soon
        // as a name is there.
        co_await Until([] { return !Accounts::UserName().empty(); });
    }
    Session().SwitchInfra(NetworkManager::coopInfra());
    // The answer may come after the page is gone, so it holds a Ref and tests it before touching a
    // panel.
    const auto answer = [self = Ref(this)](bool available) {
        if (!self) {
            return;
        }
        if (available) {
            self->_rootSelection->Activate();
        } else {
            self->Hide();
        }
    };
    Accounts::CheckNetwrokFeaturesAvailables(answer, eNetworkFreatures::Match);
}

void UICoop::StartHost(bool listed) {
    ShowWaitng();
    StartServer({[this](bool success) {
                     if (success) {
                         Hide();
                     }
                     HideWaitng();
                 },
                 this},
                listed);
}

void UICoop::StartServer(const BehaviorAction<bool>& result, bool listed) {
    PlayerInfos::SetRule(eMatchRule::Coop, eGameMode::Campaign);
    Session().SetSearchFilter(nullptr);
    Session().SetLocalPlayerCount(1);
    // One local player in a room of two leaves one place for the partner.
    Session().SetMaximumPlayerCount(kCoopPlayers);
    Session().StartHost(Accounts::UserName() + "|",
                        {[this, result](bool success) {
                             // The caller hears the result before OnConnected runs, and hears a
                             // failure too, so that it can take its waiting sign down.
                             result.Do(success);
                             if (success) {
                                 OnConnected();
                             }
                         },
                         this},
                        eGameMode::Campaign, false, listed, "");
}

void UICoop::Search() {
    _rootSelection->FadeOut();
    _networkUsers->object().SetActive(true);
    Session().SetSearchFilter(nullptr);
    Session().SetLocalPlayerCount(1);
    _networkUsers->Search(eGameMode::Campaign);
    // The id itself is not used; its arrival is what counts as being connected.
    _networkUsers->onReceiveId = {this, [this](int /*client*/) { OnConnected(); }};
}

void UICoop::ToRoot() {
    Session().StopGetMatches();
    _networkUsers->object().SetActive(false);
    _rootSelection->Activate();
}

void UICoop::OnConnected() {
    // The save data changes whether or not the home menu exists; the menu is updated as well only
    // when there is one.
    SaveDataManager::Instance()->SetCampaignSelectedUnit(1, 0);
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        home->SetUnit(nullptr, 1);
        // A partner's one step on the home menu is to say that it is ready; on the co-op button, where the closing
        // page would leave the cursor, a press offers to leave.
        if (NetworkManager::isOnlineClient()) {
            home->FocusPageOnceClosed(eHomeMenu::Battle);
        }
    }
    Hide();
}

void UICoop::Hide() {
    // Selecting the menu entry closes the page only because that page is the open one, hence the
    // check. In other cases the object is simply switched off.
    if (const Ref<UIHome> home = UIHome::InstanceIfExist(); home && home->openPage() == eHomeMenu::Network) {
        home->OnSelectMenu(ToInt(eHomeMenu::Network));  // closes the open page
    } else {
        object().SetActive(false);
    }
}

void UICoop::StopConnect() {
    Log::Info("StopConnect");
    Session().SafeClose();
}

void UICoop::ShowWaitng() { UINetworkWaiting::Activate(stopAct, false); }

void UICoop::HideWaitng() { UINetworkWaiting::Deactivate(stopAct); }

}  // namespace zentrox
