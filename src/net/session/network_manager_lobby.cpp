/*
 * Takes the player from a menu choice to an online session: logging in, accepting an invitation,
 * hosting for a friend and listing matches. Each wait puts up a sign with a cancel action, and the
 * code that ends the wait takes the same sign down before it shows any failure. Results come back
 * through callbacks, so `TryLogin` shares a flag between them to answer its caller once. The rest
 * hands requests to the transport or the account service.
 */
#include "framework/dispatch/main_thread_manager.h"
#include "framework/localization/localization.h"
#include "framework/settings/dip_switch.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/transport/network_transport.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

namespace {

using CancelAction = UINetworkWaiting::CancelAction;

// The returned pointer stands for this one wait: the caller passes it to `Deactivate` to take down
// the sign it put up.
CancelAction ShowWaitingSign(std::function<void()> onCancel) {
    auto cancel = std::make_shared<const std::function<void()>>(std::move(onCancel));
    UINetworkWaiting::Activate(cancel, false);
    return cancel;
}

void ShowFailure(const std::string& text) {
    // Without a dialog instance the failure goes unshown.
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(text, nullptr);
    }
}

}  // namespace

void NetworkManager::TryLogin(int mode, std::function<void(bool)> callback, eNetworkType type) {
    Log::Info("TryLogin:{0}-{1}", mode, type);
    SetNetworkType(type);

    // A player who gave up the wait has gone on elsewhere: its end neither answers them a second time nor names a
    // failure to them.
    const auto givenUp = std::make_shared<bool>(false);
    const CancelAction cancel = ShowWaitingSign(Callback<>(this, [this, callback, givenUp] {
        *givenUp = true;
        // The flag is already set here, so a `finish` that runs during `CancelLogin` does not call
        // back a second time.
        callback(false);
        network().CancelLogin();
    }));
    const auto finish = [cancel, callback, givenUp](bool loggedIn) {
        // The sign goes down however the wait ends; only the answer depends on whether the player
        // gave up.
        UINetworkWaiting::Deactivate(cancel);
        if (!*givenUp) {
            callback(loggedIn);
        }
    };

    // The short way: if the mode is already known to be available, or the switch forces it, no
    // refresh is needed before the login.
    if (Accounts::IsNetworkMatchAvailable(mode) || DipSwitch::Get(eDipSwitch::OnlineForceEnabe)) {
        Login(finish);
        return;
    }

    const auto onRefreshed = [this, mode, finish, givenUp](bool /*anyModeAvailable*/) {
        // The player may have cancelled while the refresh ran. `finish` then only clears the sign,
        // and no login starts.
        if (*givenUp) {
            finish(false);
            return;
        }
        // The refresh reports on modes in general, so the wanted one is asked for again.
        if (Accounts::IsNetworkMatchAvailable(mode)) {
            Login(finish);
            return;
        }
        finish(false);
        if (Accounts::loginState() == LoginState::HasError) {
            ShowFailure(Format(Localization::Get(LocalizedTextKey::ERROR_OFFLINE), Accounts::GetLastError()));
        } else if (!Accounts::versionIsOk()) {
            // The service turns away builds older than it allows; without a word the button would seem to do nothing.
            ShowFailure(Localization::Get("ONLINE_RELAY_VERSION"));
        }
    };
    Accounts::CheckNetwrokFeaturesAvailables(Callback<bool>(this, onRefreshed), eNetworkFreatures::Match);
}

void NetworkManager::Login(std::function<void(bool)> callback) {
    Log::Info("Login");
    network().Login(std::move(callback));
}

void NetworkManager::OnInvited(const MatchUser& info, eNetworkInfra infra) {
    // The switch comes before `TryLogin`, so that the login and the join both use the
    // infrastructure the invitation came with.
    SwitchInfra(infra);
    const Callback<bool> onLogin(this, [this, info](bool loggedIn) {
        if (loggedIn) {
            JoinInvitation(info);
        }
    });
    TryLogin(ToInt(eGameMode::Versus), onLogin, eNetworkType::Inet);
}

void NetworkManager::JoinInvitation(const MatchUser& info) {
    // Giving up here closes the session, since by then a join may be under way.
    const CancelAction cancel = ShowWaitingSign(Callback<>(this, [this] { Close(true); }));
    const auto onResult = [cancel](bool joined) {
        UINetworkWaiting::Deactivate(cancel);
        if (!joined) {
            Log::Info("JoinInvitedFail");
            ShowFailure(Localization::Get(LocalizedTextKey::ONLINE_CONNECT_FAIL));
        }
    };
    StartClient(info, {onResult, this});
}

bool NetworkManager::InviteFriend(const MatchInfo& match, std::function<void()> success) {
    const bool invited = network().Invite(match);
    Log::Info("InviteFriend:{0}", invited);
    // The callback is kept even when the invitation failed, and it runs only if `OnInviteSccess`
    // is called and hosting then succeeds. The session counts as a friend match in either case.
    onInviteSccess = std::move(success);
    _sessionType = eSessionType::FriendMatch;
    return invited;
}

void NetworkManager::OnInviteSccess() {
    // Hosting is put off to the main thread, and `this` is passed along as the action's owner.
    MainThreadManager::AddAction([this] { HostInvitedFriend(); }, this);
}

void NetworkManager::HostInvitedFriend() {
    const auto onResult = [this](bool hosting) {
        // The member is called but not cleared, so it stays until the next `InviteFriend` replaces
        // it. It may be empty, hence the test.
        if (hosting && onInviteSccess) {
            onInviteSccess();
        }
    };
    hostName.clear();
    network().StartHost("", {onResult, this}, "", false);
}

std::string NetworkManager::UserName(int localIndex) { return Accounts::GetUserName(localIndex); }

eNetworkInfra NetworkManager::rankMatchInfra() { return Accounts::rankmatchInfra(); }

std::string NetworkManager::hostNameForUI() {
    // Takes off a single closing bar: "Room|" is shown as "Room", and "Room||" as "Room|".
    return hostName.ends_with('|') ? hostName.substr(0, hostName.size() - 1) : hostName;
}

bool NetworkManager::GetMatches(BehaviorAction<MatchList> callback, eGameMode mode, bool friendsOnly) {
    Log::Info("GetMatches...{0}", ToInt(mode));
    // Listing matches also sets the mode, which `RecvId` looks at later: after a search for
    // `Versus`, being given a spectator's id makes the client leave unless it is a friend match.
    _gameMode = mode;
    return network().GetMatches(std::move(callback), friendsOnly);
}

// From here on the methods pass straight through to the transport and keep no state of their own,
// so their results are whatever it reports at that moment.
void NetworkManager::StopGetMatches() { network().StopGetMatches(); }

void NetworkManager::StopMatchMaker() { network().StopMatchMaker(); }

int NetworkManager::getMatchIndex() const { return network().getMatchIndex(); }

void NetworkManager::SetGetMatchIndex(int page) { network().SetGetMatchIndex(page); }

bool NetworkManager::canNextGetMach() const { return network().canNextGetMach(); }

// `FilledPlayers` calls this with false to shut a full room that may not be watched, or a ranked
// one.
bool NetworkManager::SetMatchOpened(bool open) { return network().SetMatchOpened(open); }

eVisibilty NetworkManager::matchVisibilty() const { return network().matchVisibility(); }

void NetworkManager::UpdateHostAttribute(const std::string& name, const RoomFilter& filter) {
    network().UpdateHostAttribute(name, filter);
}

eNetworkType NetworkManager::networkType() const { return network().networkType(); }

// `TryLogin` calls this before anything else, so the type is set by the time the login starts.
void NetworkManager::SetNetworkType(eNetworkType type) { network().SetNetworkType(type); }

std::string NetworkManager::cloudRegion() const { return network().cloudRegion(); }

void NetworkManager::SetRegion(const std::string& region, std::function<void(bool)> result) {
    network().SetRegion(region, std::move(result));
}

void NetworkManager::GetFriends(BehaviorAction<MatchList> callback) { network().GetFriends(std::move(callback)); }

void NetworkManager::GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> callback) {
    network().GetSameMatchUsers(std::move(callback));
}

void NetworkManager::AddFriends(const std::vector<NetworkUser>& users) { network().AddFriends(users); }

void NetworkManager::RemoveFriend(const NetworkUser& user) { network().RemoveFriend(user); }

void NetworkManager::CloseFriendList() { network().CloseFriendList(); }

std::string NetworkManager::debugString() const { return network().debugString(); }

}  // namespace zentrox
