/*
 * Shows the players of the current room and the followed players in one list, and lets them be
 * followed, unfollowed or joined. Switch checks the network and then asks for both groups; the
 * answers are stored and lead to Reflesh, which rebuilds the lines and opens the list if
 * getFriending is still set. Pressing a line hands its player to UIFollowMenu, which works on its
 * own copy and paints changes back with SetInfo. Network answers can outlive these objects, so the
 * callbacks hold a Ref and test it first.
 */
#include "screens/lobby/ui_follow_list.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "menus/widgets/ui_numpad.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/transport/network_transport_photon.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/versus/ui_versus_settings.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIFollowListElement);
REGISTER_COMPONENT(UIFollowMyProfile);
REGISTER_COMPONENT(UIFollowMenu);
REGISTER_COMPONENT(UIFollowList);

namespace {

// Also false while there is no network manager, so callers need no check of their own.
bool onRelay() {
    return NetworkManager::isExists() && NetworkManager::Instance()->currentNetworkInfra() == eNetworkInfra::Photon;
}

/// The state text is built from our own words; only the names players type are shown without tags.
constexpr const char* kDim = "<color=#8a8f9c>";

/// The relay reports a region that it chose itself as "Auto(eu)"; the label says so in the player's words, with "-"
/// for a region not known yet, before the relay was first reached.
std::string RegionText(std::string_view region) {
    constexpr std::string_view kChosen = "Auto(";
    std::string value(region);
    if (region.starts_with(kChosen) && region.ends_with(')')) {
        // "Auto(eu)" has 8 characters and the prefix 5, so this takes 8 - 5 - 1 = 2 characters
        // from position 5: "eu". "Auto()" gives an empty piece, which is shown as "-".
        const std::string_view chosen = region.substr(kChosen.size(), region.size() - kChosen.size() - 1);
        value = Format(Localization::Get("REGION_CHOSEN_VALUE"), chosen.empty() ? "-" : chosen);
    }
    return Format(Localization::Get("LABELLED_VALUE"), Localization::Get("WORD_REGION"), value);
}

/// Tells the player that the account service could not be asked, with its reason; `key` words the text around it.
void ShowFailure(const char* key) {
    // Where no dialog has been created the failure is passed over in silence.
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(Format(Localization::Get(key), Accounts::GetLastError()), nullptr);
    }
}

}  // namespace

// --- A line ----------------------------------------------------------------------------------------------------------

void UIFollowListElementBase::ListFields(FieldList& fields) {
    fields.Add("_name", _name);
    fields.Add("_followstate", _followstate);
    fields.Add("_selectable", _selectable);
    fields.Add("_sprite", _sprite);
}

void UIFollowListElement::ListFields(FieldList& fields) {
    UIFollowListElementBase::ListFields(fields);
    fields.Add("_beacon", _beacon);
    fields.Add("_menu", _menu);
    fields.Add("_followList", _followList);
}

void UIFollowListElement::ListActions(ActionList& actions) {
    actions.Add("Decide", this, &UIFollowListElement::Decide);
}

void UIFollowListElement::OnEnable() {
    // The wording for an empty line depends on the network state, which may have changed while the
    // line was off. A line with a player keeps what SetInfo wrote.
    if (!_info) {
        SetEmptyText();
    }
}

void UIFollowListElement::Attach(Ref<UIFollowList> list, Ref<UIFollowMenu> menu) {
    // Reflesh calls this again for lines already in use, so a reference that is set, by the scene
    // or by an earlier call, stays as it is.
    if (!_followList) {
        _followList = list;
    }
    if (!_menu) {
        _menu = menu;
    }
}

std::string UIFollowListElement::Name() const { return _name->text(); }

std::string UIFollowListElement::stateText() const {
    // SetEmptyText hides the label without clearing its text, so the active flag decides whether
    // the text still counts.
    return _followstate->object().activeSelf() ? _followstate->plainText() : "";
}

void UIFollowListElement::SetInfo(const MatchUser& user) {
    object().SetActive(true);
    _info = user;
    _followee = user.follow;
    _name->SetRichText(false);
    _name->SetText(user.user.nickName);
    const bool offline = user.state == eNetworkUserState::Offline;
    _sprite->SetColor(offline ? Color::black : Color::green);
    _beacon->SetActive(user.hasLobby());

    std::string state;
    // A description replaces the whole state: the follow, offline and room words are then left
    // out.
    if (!user.description.empty()) {
        state = user.description;
    } else {
        // The parts add up from left to right. A followed player who is offline reads as the word
        // for following and then the dimmed word for offline; a friend in a versus room reads as
        // the word for friend and then the one for versus.
        if (user.follow == eFollowState::Follow || user.follow == eFollowState::Friend) {
            state = Localization::Get(user.follow == eFollowState::Follow ? "WORD_FOLLOWING" : "WORD_FRIEND");
            if (offline) {
                state += Format(" {0}{1}</color>", kDim, Localization::Get("WORD_OFFLINE"));
            }
        }
        if (user.state == eNetworkUserState::InRoom) {
            state += " " + Localization::Get(user.gameMode == eGameMode::Versus ? "UI_VERSUS" : "UI_COOP");
        } else if (user.state == eNetworkUserState::SameRoom) {
            state += " " + Localization::Get("WORD_INROOM");
        }
    }
    _followstate->SetText(state);
    // Someone offline, not followed and without a description has no state at all, and the label
    // is hidden instead of standing there empty.
    _followstate->object().SetActive(!state.empty());
}

void UIFollowListElement::SetEmptyText() {
    if (!NetworkManager::isExists()) {
        return;
    }
    // The first reason that holds wins. A failed fetch comes before the last two because it says
    // nothing about whether anybody is followed, so the line must not claim that nobody is.
    const char* key = !onRelay()                                          ? "UI_NOFRIEND"
                      : _followList && _followList->isFriendFetchFailed() ? "UI_FOLLOW_UNREACHABLE"
                      : NetworkManager::isOnline()                        ? "UI_NO_OTHERS"
                                                                          : "UI_NOFOLLOW";
    // Lines are reused, and SetInfo turned tags off for a player's name; our own text gets them
    // back.
    _name->SetRichText(true);
    _name->SetText(Localization::Get(key));
    _followstate->object().SetActive(false);
}

void UIFollowListElement::SetEmpty() {
    object().SetActive(true);
    // Without a player here, Decide treats a press on the line as closing the list.
    _info.reset();
    _followee = eFollowState::None;
    _sprite->SetColor(Color::black);
    _beacon->SetActive(false);
    SetEmptyText();
}

void UIFollowListElement::Decide() {
    // An empty line toggles the list. A line with a player opens the menu only if there is
    // something to offer: a lobby to join, or the relay, on which players can be followed.
    if (!_info) {
        if (_followList) {
            _followList->Switch();
        }
    } else if (_info->hasLobby() || onRelay()) {
        _menu->SetUser(*_info, this);
    }
}

Routine UIFollowMyProfile::OnStartRoutine() {
    // The name is read once, after this wait, so the loop must stay ahead of it.
    while (!Accounts::isReady()) {
        co_await NextFrame{};
    }
    _name->SetRichText(false);
    _name->SetText(Accounts::UserName());
    _followstate->SetText(Localization::Get("WORD_YOU"));
}

// --- The menu of a line ----------------------------------------------------------------------------------------------

void UIFollowMenu::ListFields(FieldList& fields) {
    fields.Add("_followButton", _followButton);
    fields.Add("_uiVersus", _uiVersus);
    fields.Add("_joinRoomButton", _joinRoomButton);
    fields.Add("_userName", _userName);
    fields.Add("_followList", _followList);
}

void UIFollowMenu::ListActions(ActionList& actions) {
    actions.Add("FollowOrUnfollow", this, &UIFollowMenu::FollowOrUnfollow);
    actions.Add("JoinRoom", this, &UIFollowMenu::JoinRoom);
    actions.Add("Hide", this, &UIFollowMenu::Hide);
}

void UIFollowMenu::OnDisable() { Hide(); }

void UIFollowMenu::Hide() {
    // OnDisable comes through here too, also when Hide itself switched the object off; the check
    // avoids doing it twice.
    if (object().activeSelf()) {
        object().SetActive(false);
    }
}

void UIFollowMenu::SetUser(const MatchUser& user, Ref<UIFollowListElement> line) {
    _userName->SetRichText(false);
    _userName->SetText(line->Name());
    _follow = line;
    _info = user;
    if (!_followList) {
        // The list is taken from the line unless one is already set, as OnJoined closes the list
        // through it.
        _followList = line->_followList;
    }
    // Joining needs a lobby to go to and a device that is not online already.
    _joinRoomButton->SetInteractable(user.hasLobby() && !NetworkManager::isOnline());
    object().SetActive(true);
    const bool canFollow = onRelay() && user.follow != eFollowState::Friend;
    // The field holds the label and not the button, so the button around it is looked up in order
    // to hide the two together.
    if (const Ref<Button> button = _followButton->object().GetComponentInParent<Button>()) {
        button->object().SetActive(canFollow);
    }
    if (canFollow) {
        _followButton->SetText(
            Localization::Get(user.follow == eFollowState::Follow ? "WORD_UNFOLLOW" : "WORD_FOLLOW"));
    }
}

void UIFollowMenu::FollowOrUnfollow() {
    NetworkManager& session = *NetworkManager::Instance();
    // Unfollowing asks first and changes nothing until the player confirms; following takes effect
    // at once.
    if (_info.follow == eFollowState::Follow) {
        const Ref<UIFollowMenu> self(this);
        UIDialogNetwork::Instance()->Put(
            Format("{0}? : {1}", Localization::Get("WORD_UNFOLLOW"), _info.user.nickName),
            [self] {
                if (!self) {
                    return;
                }
                // The copy changes before SetInfo reads it, or the line would still be painted as
                // followed.
                self->_info.follow = eFollowState::None;
                NetworkManager::Instance()->RemoveFriend(self->_info.user);
                // A player in the same room still belongs to the list after being unfollowed, so
                // the line stays and the button offers to follow again.
                if (self->_info.state == eNetworkUserState::SameRoom) {
                    self->_followButton->SetText(Localization::Get("WORD_FOLLOW"));
                    self->_follow->SetInfo(self->_info);
                } else {
                    self->_follow->SetInfo(self->_info);
                    // This has to come after SetInfo, which switches the line on. The line stays
                    // hidden until the list is next rebuilt.
                    self->_follow->object().SetActive(false);
                    self->Hide();
                }
            },
            nullptr);
        return;
    }
    _info.follow = eFollowState::Follow;
    session.AddFriends({_info.user});
    _followButton->SetText(Localization::Get("WORD_UNFOLLOW"));
    // The line is painted from the local copy at once, without waiting for an answer from the
    // session.
    _follow->SetInfo(_info);
}

void UIFollowMenu::JoinRoom() {
    // A room with a code asks for it first, as it does from the room list; any other is joined without the code that
    // was typed last for some other room.
    if (!_info.hasPassword || !UINumpad::isExists()) {
        NetworkManager::joinPassword.clear();
        Join();
        return;
    }
    UINumpad::Instance()->Activate({this,
                                    [this](const std::string& code) {
                                        NetworkManager::joinPassword = code;
                                        Join();
                                    }},
                                   {});
}

void UIFollowMenu::Join() {
    // Keeps a second press from starting another join while this one runs. SetUser decides anew
    // whether the button can be pressed.
    _joinRoomButton->SetInteractable(false);
    // Kept in a member because the sign is taken down elsewhere, after a failed login or in
    // OnJoined, and needs the same pointer there.
    _waiting = std::make_shared<const std::function<void()>>([self = Ref<UIFollowMenu>(this)] {
        if (self) {
            self->StopConnect();
        }
    });
    UINetworkWaiting::Activate(_waiting, false);
    NetworkManager::Instance()->TryLogin(
        0,
        [self = Ref<UIFollowMenu>(this)](bool success) {
            if (!self) {
                return;
            }
            if (!success) {
                Log::Info("Login Failed");
                UINetworkWaiting::Deactivate(self->_waiting);
                return;
            }
            NetworkManager& session = *NetworkManager::Instance();
            // The client starts only after a successful login, and the player count has to be set
            // before it does.
            session.SetLocalPlayerCount(1);
            session.StartClient(self->_info, {[self](bool joined) {
                                                  if (self) {
                                                      self->OnJoined(joined);
                                                  }
                                              },
                                              self});
        },
        eNetworkType::Inet);
}

void UIFollowMenu::OnJoined(bool success) {
    Log::Info("JoinRoom:{0}", success);
    UINetworkWaiting::Deactivate(_waiting);
    if (success) {
        _info.state = eNetworkUserState::SameRoom;
        Hide();
        // Once in the room, the pages the player came through are closed: this menu, the versus
        // settings if there are any, and the list.
        if (_uiVersus) {
            _uiVersus->Close(UIVersusSettings::eMode::Network);
        }
        if (_followList) {
            _followList->Deactivate();
        }
        return;
    }
    // The lobby could not be entered, so its id is dropped from the copy before the line is
    // painted again from it.
    _info.lobbyId.clear();
    _follow->SetInfo(_info);
    Hide();
    UIDialogNetwork::Instance()->PutConfirm(Localization::Get("ONLINE_CONNECT_FAIL"), nullptr);
}

void UIFollowMenu::StopConnect() {
    Log::Info("StopConnect");
    NetworkManager::Instance()->SafeClose();
}

// --- The list --------------------------------------------------------------------------------------------------------

void UIFollowList::ListFields(FieldList& fields) {
    UIScrollList::ListFields(fields);
    fields.Add("_parentSelection", _parentSelection);
    fields.Add("_userName", _userName);
    fields.Add("_wrongText", _wrongText);
    fields.Add("_region", _region);
    fields.Add("_regionButton", _regionButton);
    fields.Add("_reagionSel", _reagionSel);
    fields.Add("_listName", _listName);
    fields.Add("_myName", _myName);
    fields.Add("_friendAdd", _friendAdd);
    fields.Add("_verticalRect", _verticalRect);
    fields.Add("_menu", _menu);
    fields.Add("_switchButton", _switchButton);
}

void UIFollowList::ListActions(ActionList& actions) {
    actions.Add("Switch", this, &UIFollowList::Switch);
    actions.Add("FindUser", this, static_cast<void (UIFollowList::*)()>(&UIFollowList::FindUser));
    actions.Add("CopyPlayerIdToClipBoard", this, &UIFollowList::CopyPlayerIdToClipBoard);
    actions.Add("SelectRegion", this, &UIFollowList::SelectRegion);
    actions.Add("SetRegion", this, &UIFollowList::SetRegion);
    actions.Add("SetAutoRegion", this, &UIFollowList::SetAutoRegion);
}

void UIFollowList::OnCreate() {
    UIScrollList::OnCreate();
    Reflesh();
}

void UIFollowList::OnDisable() {
    if (_root && _root->object().activeSelf()) {
        _root->FadeOut();
    }
}

bool UIFollowList::isShown() const { return _root && _root->object().activeSelf(); }

bool UIFollowList::isNameInputing() const { return _userName && _userName->isActive(); }

void UIFollowList::NameInputEnd() {
    if (_userName) {
        _userName->Fadeout();
    }
}

std::vector<MatchUser> UIFollowList::entries() const {
    // The order decides the line numbers: with 2 players in the room and 3 followed, indices 0 and
    // 1 are the room's and 2 to 4 the followed ones.
    std::vector<MatchUser> all = _matchUsers;
    all.insert(all.end(), _friends.begin(), _friends.end());
    return all;
}

void UIFollowList::OnFrame() {
    // Set again with each frame, because the title depends on the network in use and that can
    // change while this object lives.
    _listName->SetText(Localization::Get(onRelay() ? "WORD_USER" : "WORD_FRIEND_LIST"));
    const bool shown = isShown();
    if (_switchButton) {
        _switchButton->SetActive(shown || !_parentSelection || _parentSelection->isActive());
    }
    if (shown && !isNameInputing()) {
        // Unscaled time keeps the refresh going when game time is slowed or stopped. The timer
        // stands still while a name is typed but runs on while online or waiting: if the sign goes
        // after 20 seconds, past the 15 needed, the refresh follows on the next frame that gets
        // here.
        _updateTimer += Time::unscaledDelta();
        if (_updateTimer > kRefreshSeconds && !NetworkManager::isOnline() && !UINetworkWaiting::isActive()) {
            _updateTimer = 0;
            GetFriends(false);
        }
    }
    if (ControlManager::isExists() && ControlManager::Instance()->GetButtonDown(0, eBUTTONS::FaceUp) &&
        (shown || !_parentSelection || _parentSelection->isActive())) {
        const Ref<uGuiPadSelection> last = _root ? _root->GetLastInstance() : nullptr;
        // A selection of higher priority keeps the button for itself. If the list has priority 5,
        // one with 6 blocks the press and one with 5 does not; a missing root counts as 0.
        const bool outranked =
            last && last != _root && last != _parentSelection && last->priority() > (_root ? _root->priority() : 0);
        if (!outranked) {
            Switch();
        }
    }
    if (shown) {
        UIScrollList::OnFrame();
    }
}

void UIFollowList::Switch() {
    if (isShown()) {
        Deactivate();
        return;
    }
    // The list is already on its way to opening, so another press must not start a second fetch.
    if (getFriending) {
        return;
    }
    const bool relay = onRelay();
    // The region button, the player's own entry and the adding of friends belong to the relay and
    // are hidden on other networks.
    for (const Ref<SceneObject>& part :
         {_regionButton ? Ref<SceneObject>(&_regionButton->object()) : nullptr, _myName, _friendAdd}) {
        if (part) {
            part->SetActive(relay);
        }
    }
    _updateTimer = 0;
    // A player who gave up the wait has gone on elsewhere, and is not to be called back by its failure.
    const auto givenUp = std::make_shared<bool>(false);
    const auto waiter = std::make_shared<const std::function<void()>>([givenUp] { *givenUp = true; });
    UINetworkWaiting::Activate(waiter, false);
    Accounts::CheckNetwrokFeaturesAvailables(
        [self = Ref<UIFollowList>(this), waiter, givenUp](bool available) {
            UINetworkWaiting::Deactivate(waiter);
            if (!self) {
                return;
            }
            if (!available) {
                if (!*givenUp) {
                    ShowFailure("ERROR_OFFLINE");
                }
                return;
            }
            // Decided again after the check, now with the further condition that this device is
            // offline.
            if (self->_regionButton) {
                self->_regionButton->object().SetActive(onRelay() && !NetworkManager::isOnline());
            }
            NetworkManager& session = *NetworkManager::Instance();
            session.GetSameMatchUsers({[self](const std::vector<MatchUser>& users) {
                                           if (self) {
                                               self->OnUpdateMatchUser(users);
                                           }
                                       },
                                       self});
            // Comes after the request for the room's players because it sets getFriending, and a
            // Reflesh that finds that set opens the list. An immediate answer about the room
            // therefore only fills the lines.
            self->GetFriends(false);
            self->UpdateRegion();
        },
        eNetworkFreatures::Match);
}

void UIFollowList::Deactivate() {
    if (_root) {
        _root->FadeOut();
    }
    if (NetworkManager::isExists()) {
        NetworkManager::Instance()->CloseFriendList();
    }
}

void UIFollowList::GetFriends(bool force) {
    // An opening or forced fetch shows the sign and sets getFriending. A refresh of an open list
    // does neither and goes unnoticed by the player.
    if (!isShown() || force) {
        _friendWaiting = std::make_shared<const std::function<void()>>([self = Ref<UIFollowList>(this)] {
            if (self) {
                // Cancelling only clears getFriending; the request itself goes on. A late answer
                // still updates the lines, but no longer opens the list.
                self->CancelGetFriend();
            }
        });
        UINetworkWaiting::Activate(_friendWaiting, false);
        getFriending = true;
    }
    NetworkManager::Instance()->GetFriends({[self = Ref<UIFollowList>(this)](const MatchList& friends) {
                                                if (self) {
                                                    self->UpdateFriends(friends);
                                                }
                                            },
                                            this});
}

void UIFollowList::UpdateFriends(const MatchList& friends) {
    // No value means that the fetch failed, an empty vector that nobody was found. Both leave the
    // list without followed players, so the flag keeps them apart; it must be set before Reflesh,
    // as the empty line's text depends on it.
    _friends = friends.value_or(std::vector<MatchInfo>{});
    _friendFetchFailed = !friends.has_value();
    Reflesh();
}

void UIFollowList::OnUpdateMatchUser(const std::vector<MatchUser>& users) {
    _matchUsers = users;
    Reflesh();
}

void UIFollowList::Reflesh() {
    // This runs with each refresh and not just at creation, so the base's set-up has to stand
    // being repeated.
    UIScrollList::OnCreate();
    UpdateRegion();
    const std::vector<MatchUser> all = entries();
    const int count = static_cast<int>(all.size());
    _elements.Deactivate();
    // At least one line is kept for the message that nobody is there. With a limit of 8, a count
    // of 0 gives 1 line, 5 gives 5 and 12 gives 8. Attaching comes before the lines are filled
    // because SetEmptyText asks the list whether the fetch failed.
    for (int row = 0; row < std::max(1, std::min(count, _elementLimit)); ++row) {
        _elements.Get(row, false)->Attach(this, _menu);
    }
    if (count == 0) {
        _elements.Get(0)->SetEmpty();
    }
    for (int row = 0; row < count && row < _elementLimit; ++row) {
        // The list wraps around: with 10 entries and a top index of 8, the first four lines show
        // entries 8, 9, 0 and 1. The loop does not run for a count of 0, so there is no division
        // by zero.
        _elements.Get(row)->SetInfo(all[(_topIndex + row) % count]);
    }
    // The lines in use may have changed, so the controls the pad can reach are collected anew. The
    // line count is checked because front() needs at least one line.
    if (_root && _root->lineCount() > 0) {
        uGuiPadSelection::Controls& line = _root->selection().front()._selectable;
        line.clear();
        _elements.GetSelectables(line);
    }
    // A fetch that put the waiting sign up takes it down, whether it opens the list or refreshes it while open.
    const bool opening = !isShown() && getFriending;
    if (getFriending && _friendWaiting) {
        UINetworkWaiting::Deactivate(_friendWaiting);
    }
    getFriending = false;
    if (opening && _root) {
        _root->FadeIn();
    }
    // Asked again because FadeIn may just have shown the list. A true answer also means that _root
    // is set.
    if (isShown()) {
        _root->Select();
    }
    if (_verticalRect) {
        // The height covers all entries and not just the lines in use: 10 entries give 771.
        _verticalRect->SetHeight(static_cast<float>(count) * kLineHeight);
    }
}

void UIFollowList::UpdateRegion() {
    if (_region && NetworkManager::isExists()) {
        _region->SetText(RegionText(NetworkManager::Instance()->cloudRegion()));
    }
}

void UIFollowList::SelectRegion() {
    if (NetworkManager::isOnline() || !_reagionSel) {
        return;
    }
    // The lines are the relay's choice, then "us", "jp" and "eu".
    const std::string region = NetworkManager::Instance()->cloudRegion();
    const int line = region == "us" ? 1 : region == "jp" ? 2 : region == "eu" ? 3 : 0;
    _reagionSel->SetFirstIndex(line);
    _reagionSel->SetCurrentIndex(line);
    _reagionSel->Activate();
}

void UIFollowList::SetRegion(const std::string& region) {
    // The choice closes whatever was picked, even if the region turns out to be the current one
    // and nothing else happens.
    if (_reagionSel) {
        _reagionSel->FadeOut();
    }
    if (NetworkManager::isOnline() || region == NetworkManager::Instance()->cloudRegion()) {
        return;
    }
    if (_region) {
        // The new region is not confirmed yet, so the label shows "-" until UpdateRegion writes
        // what the session reports.
        _region->SetText(RegionText("-"));
    }
    NetworkManager::Instance()->SetRegion(region, [self = Ref<UIFollowList>(this)](bool success) {
        if (self && success) {
            // With the list open this is a quiet refresh; with it closed, the answer opens it.
            self->GetFriends(false);
            self->UpdateRegion();
        }
    });
}

void UIFollowList::CopyPlayerIdToClipBoard() {
    const std::string id = NetworkTransportPhoton::UserId();
    SetClipboardText(id);
    UIDialogNetwork::Instance()->PutConfirm(Format(Localization::Get("UI_ID_COPIED"), id), nullptr);
}

void UIFollowList::FindUser(bool firstTry) {
    // A repeated try leaves the message alone, as OnFoundUser shows it straight after calling
    // this.
    if (firstTry && _wrongText) {
        _wrongText->SetActive(false);
    }
    _userName->NameInputStart([self = Ref<UIFollowList>(this)] {
        if (!self) {
            return;
        }
        // This action holds an empty function, so the sign has nothing of this class to call for
        // the look-up.
        UINetworkWaiting::Activate(self->_waiting, false);
        if (self->_wrongText) {
            self->_wrongText->SetActive(false);
        }
        Accounts::FindPlayerByName(self->_userName->inputedName(),
                                   [self](const std::optional<NetworkUser>& user, bool answered) {
                                       if (self) {
                                           self->OnFoundUser(user, answered);
                                       }
                                   });
    });
}

void UIFollowList::OnFoundUser(const std::optional<NetworkUser>& user, bool answered) {
    UINetworkWaiting::Deactivate(_waiting);
    if (user) {
        NetworkManager::Instance()->AddFriend(*user);
        // Forced, so the sign shows although the list may be open; Reflesh takes it down when the
        // answer arrives.
        GetFriends(true);
        return;
    }
    // No user and no answer is a network failure, which says nothing about the name. Only an
    // answered look-up without a user counts as a wrong name and asks again.
    if (!answered) {
        ShowFailure("ERROR_NETWORK");
        return;
    }
    FindUser(false);
    // The field is emptied after the input has been started again, so the player does not begin
    // with the rejected name.
    _userName->SetInputedName("");
    if (_wrongText) {
        _wrongText->SetActive(true);
    }
}

}  // namespace zentrox
