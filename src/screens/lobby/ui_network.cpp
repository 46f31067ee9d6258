/*
 * Runs the lobby of online versus: its pages, the paged list of rooms, joining and hosting, and
 * the question of a rematch. A search hands its list to the room page, which fills one line per
 * room of the current page; a picked line reports its index in the whole list, and that index
 * starts the client. Hosting writes the rule and settings into a search filter before the host
 * starts. All of this goes through one session singleton, so subscriptions to it are paired with
 * removals that first test whether it still exists. The current page is static and outlasts the
 * lobby object.
 */
#include "screens/lobby/ui_network.h"

#include "creatures/creature_dictionary.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/core/format.h"
#include "engine/render/material.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/settings/configure.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/pickers/catalogue_display.h"
#include "menus/versus/ui_selector.h"
#include "menus/widgets/ui_numpad.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "online/transport/search_setting.h"
#include "screens/versus/ui_versus_settings.h"
#include "screens/versus/versus_sprites.h"
#include "touch/cursor/controlled_ui.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIPlayerIcon);
REGISTER_COMPONENT(UINetworkUserElement);
REGISTER_COMPONENT(UINetworkUsers);
REGISTER_COMPONENT(UINetwork);

namespace {

// Needs a living network manager. Code that can run during teardown asks
// NetworkManager::isExists() before it comes here.
NetworkManager& Session() { return *NetworkManager::Instance(); }

/// The picture's material when it has none of its own: the plain one that can turn its hue.
constexpr std::string_view kHueMaterial = "ui/theme/icon_hue";
const PropertyId kHueShift{"_hueShift"};

}  // namespace

// --- The picture of a player ----------------------------------------------------------------------------------------

void UIPlayerIcon::ListFields(FieldList& fields) {
    fields.Add("_creature", _creature);
    fields.Add("_gadget", _gadget);
}

void UIPlayerIcon::SetCreature(eCreatureType creature) {
    if (const auto* info = CreatureDictionary::Instance()->GetCreatureInfo(creature)) {
        ShowIcon(_creature, info->iconSprite());
    }
}

void UIPlayerIcon::SetGadget(eGadgetType gadget, int slot) {
    // The slot must be 0 or 1, since at() throws for anything else.
    const Ref<Image> image = _gadget.at(slot);
    if (!image) {
        return;
    }
    // An empty hand and a gadget the catalogue lacks end alike, with a null sprite.
    const auto* info = gadget == eGadgetType::None ? nullptr : GadgetDictionary::Instance()->GetGadgetInfo(gadget);
    ShowIcon(image, info ? info->iconSprite : nullptr);
}

void UIPlayerIcon::SetUnit(const PartyData::Unit& unit) {
    const auto type = static_cast<eCreatureType>(unit.creatureType());
    SetCreature(type);
    const auto* info = CreatureDictionary::Instance()->GetCreatureInfo(type);
    const PCParameter* tuning = info ? info->parameter().get() : nullptr;
    // Colour 0 is the creature's own; the others count the tuning's variants from 1.
    if (unit.color != 0 && tuning && std::ssize(tuning->altColors) >= unit.color) {
        if (!_iconMat) {
            // A clone keeps the hue off other pictures that use the same material. It is made once
            // and reused for later units.
            _iconMat = _creature->material() ? _creature->material()->Clone() : Assets::Load<Material>(kHueMaterial);
            _creature->SetMaterial(_iconMat);
        }
        // Colour 2 reads altColors[1], which is why the condition asks for at least two variants.
        const Vector3 shift = tuning->altColors[unit.color - 1]._hueShift;
        _iconMat->SetVector(kHueShift, {shift.x, shift.y, shift.z, 0});
    } else if (_iconMat) {
        // The icon may still carry the hue of an earlier unit. With no material made yet there is
        // nothing to undo. A colour beyond the tuning's variants also ends here.
        _iconMat->SetVector(kHueShift, {0, 1, 1, 0});
    }
    SetGadget(static_cast<eGadgetType>(unit.GetGadget(0)), 0);
    SetGadget(static_cast<eGadgetType>(unit.GetGadget(1)), 1);
}

// --- One room -------------------------------------------------------------------------------------------------------

void UINetworkUserElement::ListFields(FieldList& fields) {
    UIPlayerIcon::ListFields(fields);
    fields.Add("_text", _text);
    fields.Add("_userCount", _userCount);
    fields.Add("_rule", _rule);
    fields.Add("_hyper", _hyper);
    fields.Add("_button", _button);
}

void UINetworkUserElement::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UINetworkUserElement::OnSelected);
}

void UINetworkUserElement::SetInfo(const MatchInfo& info) {
    Log::Info("setInfo:{0}:{1}:{2}:{3}", info.displayName, info.lobbyId, info.memberCount, info.maxCount);
    SearchSetting setting;
    // Rule, hyper mode and creature are not plain fields of the match; they are unpacked from its
    // filters.
    setting.SetFilter(info.m_Filters);

    std::string name = info.displayName;
    std::string rule;
    std::string hyper;
    if (Session().gameMode() != eGameMode::Versus) {
        // A co-op room is named "host|what it plays".
        if (const size_t bar = name.rfind('|'); bar != std::string::npos) {
            // The last bar divides, so a host name may contain one: "A|B|Cave" gives the name
            // "A|B" and the rule "Cave". The rule has to be copied out before the name is cut
            // short.
            rule = name.substr(bar + 1);
            name.resize(bar);
        }
    } else if (info.hasPassword) {
        // A versus room with a code shows that word in place of its rule, and its hyper text stays
        // empty.
        rule = Localization::Get(LocalizedTextKey::WORD_PASSWORD);
    } else {
        rule = setting.RuleString();
        hyper = setting.HyperModeString();
    }
    _text->SetText(name);
    _rule->SetText(rule);
    if (_hyper) {
        _hyper->SetText(hyper);
    }
    SetCreature(static_cast<eCreatureType>(setting.creature()));
    _userCount->SetText(Format("{0}/{1}", info.memberCount, info.maxCount));
    usePassword = info.hasPassword;
}

void UINetworkUserElement::OnSelected() {
    if (!usePassword || !UINumpad::isExists()) {
        onSelected();
        return;
    }
    // The join is copied because the line can be filled with another room while the code is being
    // typed; the copy still leads to the room that was picked.
    const Callback<> join = onSelected;
    UINumpad::Instance()->Activate({this,
                                    [join](const std::string& code) {
                                        // The code has to be stored before the join runs, for the
                                        // join itself carries only the room's index.
                                        NetworkManager::joinPassword = code;
                                        join();
                                    }},
                                   {});
}

// --- The room list --------------------------------------------------------------------------------------------------

void UINetworkUsers::ListFields(FieldList& fields) {
    fields.Add("_userElement", _userElement);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_back", _back);
    fields.Add("_research", _research);
    fields.Add("_toHost", _toHost);
    fields.Add("_notFound", _notFound);
    fields.Add("_title", _title);
    fields.Add("_notFoundText", _notFoundText);
    fields.Add("_pages", _pages);
    fields.Add("_pageTurn", _pageTurn);
    fields.Add("_connecting", _connecting);
    fields.Add("_hostLostRoot", _hostLostRoot);
    fields.Add("_settings", _settings);
}

void UINetworkUsers::ListActions(ActionList& actions) {
    actions.Add("GetServerList", this, &UINetworkUsers::GetServerList);
    actions.Add("ToHost", this, &UINetworkUsers::ToHost);
    actions.Add("Research", this, &UINetworkUsers::Research);
    actions.Add("NextPage", this, &UINetworkUsers::NextPage);
    actions.Add("PreviousPage", this, &UINetworkUsers::PreviousPage);
}

void UINetworkUsers::OnCreate() { Awaken(); }

void UINetworkUsers::Awaken() {
    // Reached from OnCreate and from Search, whichever comes first. The flag lets the set-up run
    // once, so the id event is not subscribed twice.
    if (std::exchange(_awake, true)) {
        return;
    }
    _userElement->object().SetActive(false);
    _elements = ObjectArray<UINetworkUserElement>(_userElement);
    // One handle for the life of the list: ShowWaitng and HideWaitng both pass it, so the wait
    // that was opened is the one that gets closed.
    stopAct = std::make_shared<const std::function<void()>>(Callback<>{this, &UINetworkUsers::StopConnect});
    NetworkManager::Instance()->onReceiveId.Subscribe(this, &UINetworkUsers::OnReceiveId);
    if (_connecting) {
        _connecting->SetActive(false);
    }
}

void UINetworkUsers::OnDestroy() {
    // The manager may be destroyed before this list when the scene is torn down.
    if (NetworkManager::isExists()) {
        NetworkManager::Instance()->onReceiveId.Unsubscribe(this, &UINetworkUsers::OnReceiveId);
        NetworkManager::Instance()->StopGetMatches();
    }
}

void UINetworkUsers::OnDisable() { _elements.Deactivate(); }

bool UINetworkUsers::Search(eGameMode mode, const Callback<>& result) {
    Awaken();
    gameMode = mode;
    _research->object().SetActive(false);
    _toHost->object().SetActive(false);
    if (_notFound) {
        _notFound->SetActive(false);
    }
    if (_title) {
        _title->SetKey(mode == eGameMode::Watching ? "WORD_WATCHING" : "ONLINE_FIND_ROOM");
    }
    // The caller's result runs after the list has been taken over. It runs even when Reflesh
    // ignores the list because the page is not active.
    const auto answer = [this, result](const MatchList& list) {
        Reflesh(list);
        result();
    };
    if (!Session().GetMatches({answer, this}, mode, false)) {
        return false;
    }
    // The old list is dropped only once the new search has started. This counts on the answer
    // arriving after GetMatches has returned, as an earlier one would be cleared here. Until it
    // comes, OnFrame turns no pages.
    _matchInfos.reset();
    _page = 0;
    _pageCount = 1;
    _elements.Deactivate();
    ShowWaitng();
    UpdatePages();
    return true;
}

void UINetworkUsers::GetServerList() {
    if (_hostLostRoot) {
        _hostLostRoot->SetActive(false);
    }
    // Unlike Search, this keeps the page and the lines on show until the new list arrives.
    Session().GetMatches({[this](const MatchList& list) { Reflesh(list); }, this}, gameMode, false);
}

void UINetworkUsers::Reflesh(const MatchList& list) {
    // An answer that comes after the player has left the page is dropped.
    if (!isActiveAndEnabled()) {
        return;
    }
    _matchInfos = list;
    HideWaitng();
    // Zero to ten rooms make one page and eleven make two: (11 - 1) / 10 + 1 = 2. A failed search
    // also counts as one page, so the count is never zero and TurnPage can divide by it.
    _pageCount = _matchInfos ? PageCount(static_cast<int>(_matchInfos->size())) : 1;
    // The list may have shrunk: from the third page (index 2), a new list of 11 rooms leads to
    // index 1.
    _page = std::min(_page, _pageCount - 1);
    Show();
}

void UINetworkUsers::Show() {
    _elements.Deactivate();
    const int count = _matchInfos ? static_cast<int>(_matchInfos->size()) : 0;
    // With 23 rooms, page index 1 shows rooms 10 to 19 and page index 2 shows rooms 20 to 22.
    for (int index = _page * countInPage; index < std::min(count, (_page + 1) * countInPage); ++index) {
        const Ref<UINetworkUserElement> line = _elements.Add();
        line->SetInfo((*_matchInfos)[index]);
        // The index counts through the whole list, not the page, because StartClient is given it
        // unchanged.
        line->onSelected = {this, [this, index] { OnSelectedServer(index); }};
    }

    const bool offersHost = _settings && !Session().IsWatching() && gameMode == eGameMode::Versus;
    // A reference into the pad selection: the changes below edit its first group in place, so that
    // group has to exist.
    uGuiPadSelection::Controls& controls = _padSelection->selection().front()._selectable;
    controls.assign({_back});
    if (count > 0) {
        _elements.GetSelectables(controls);
    } else {
        controls.push_back(_research);
        if (offersHost) {
            controls.push_back(_toHost);
        }
    }
    _research->object().SetActive(count == 0);
    _toHost->object().SetActive(count == 0 && offersHost);
    if (_notFound) {
        _notFound->SetActive(count == 0);
    }
    // No list at all is a search that failed, not one that found nothing.
    if (_notFoundText) {
        _notFoundText->SetKey(_matchInfos ? "ONLINE_NOTFOUND" : "ONLINE_CONNECT_FAIL");
    }
    // Entry 0 is the back button, so the cursor starts on entry 1: the first room, or the search
    // button when the list is empty. It falls to 0 if the back button stands alone.
    _padSelection->SetCurrentIndex(std::min(1, static_cast<int>(controls.size()) - 1));
    _padSelection->Select();
    if (_hostLostRoot) {
        _hostLostRoot->SetActive(true);
    }
    UpdatePages();
}

void UINetworkUsers::UpdatePages() {
    _pages->object().SetActive(_pageCount >= 2);
    if (_pageTurn) {
        _pageTurn->SetActive(_pageCount >= 2);
    }
    // Pages are counted from 0 inside and shown from 1: index 0 of three reads "1/3".
    _pages->SetText(Format("{0}/{1}", _page + 1, _pageCount));
}

void UINetworkUsers::TurnPage(int step) {
    // Wraps at both ends. The remainder of a negative number is negative in C++, so the count is
    // added back: from page 0 of 3, a step of -1 gives (-1 + 3) % 3 = 2. With a single page the
    // result is 0 and nothing is redrawn.
    const int page = ((_page + step) % _pageCount + _pageCount) % _pageCount;
    if (page != _page) {
        _page = page;
        Show();
    }
}

void UINetworkUsers::OnFrame() {
    if (!_matchInfos || !ControlManager::isExists() || !_padSelection->isActive()) {
        return;
    }
    ControlManager& control = *ControlManager::Instance();
    // Right counts as +1 and left as -1. Both together, or neither, give 0, which leaves the page
    // as it is.
    TurnPage(control.GetGuiInputDown(eGUI_INPUT::RIGHT, 0) - control.GetGuiInputDown(eGUI_INPUT::LEFT, 0));
}

void UINetworkUsers::OnSelectedServer(int index) {
    // The wait opens before the join starts and closes on either outcome. A failed join then
    // leaves the page through the back button, while a successful one changes nothing here.
    ShowWaitng();
    Session().StartClient(index, {[this](bool success) {
                                      HideWaitng();
                                      if (!success) {
                                          Back();
                                      }
                                  },
                                  this});
}

void UINetworkUsers::ToHost() {
    if (_settings) {
        _settings->SetServerRule();
    }
}

void UINetworkUsers::Back() {
    if (const Ref<Button> back = _back.As<Button>()) {
        // Raising the click runs whatever is attached to the button, so a failed join leaves the
        // same way as a press does.
        back->onClick.Raise();
    }
}

void UINetworkUsers::StopConnect() {
    Log::Info("StopConnect");
    // This is the cancel action of the wait. The session is closed before the selection steps
    // back.
    Session().SafeClose();
    _padSelection->CancelTo();
}

void UINetworkUsers::ShowWaitng() { UINetworkWaiting::Activate(stopAct, false); }

void UINetworkUsers::HideWaitng() { UINetworkWaiting::Deactivate(stopAct); }

void UINetworkUsers::OnReceiveId(int client) {
    Log::Info("OnReceiveId:{0}", client);
    onReceiveId(client);
}

// --- The lobby ------------------------------------------------------------------------------------------------------

void UINetwork::ListFields(FieldList& fields) {
    fields.Add("_screens", _screens);
    fields.Add("_networkUsers", _networkUsers);
    fields.Add("_versusSettings", _versusSettings);
    fields.Add("_hostLostRoot", _hostLostRoot);
    fields.Add("_backImage", _backImage);
    fields.Add("_backFrame", _backFrame);
    fields.Add("_versusSprites", _versusSprites);
}

void UINetwork::ListActions(ActionList& actions) {
    actions.Add("ToSearch", this, &UINetwork::ToSearch);
    actions.Add("Search", this, &UINetwork::SearchVersus);
    actions.Add("ToView", this, &UINetwork::ToView);
    actions.Add("StartServerSettings", this, &UINetwork::StartServerSettings);
}

void UINetwork::OnEnable() {
    // The static page remembers where the player was when the lobby was last shown. A result page
    // is not reopened; it is replaced by the page that leads to it: the watching page, the search
    // settings for an Inet session, or the root.
    eScreen screen = currentScreen;
    if (screen == eScreen::SearchResult) {
        if (Session().gameMode() == eGameMode::Watching || Session().IsWatching()) {
            screen = eScreen::WatchingSettings;
        } else {
            screen = Session().networkType() == eNetworkType::Inet ? eScreen::SearchSettings : eScreen::Root;
        }
    }
    SetScreen(screen);
    Log::Info("Username:{0}", Accounts::UserName());
}

void UINetwork::OnDestroy() {
    EndRematchQuestion();
    // The flag is static and would otherwise stay set after this lobby is gone.
    NetworkManagerVosk::Rematch = false;
}

void UINetwork::SetScreen(eScreen screen) {
    // A new lobby object has shown no page yet, so nothing fades out, whatever the static page
    // says. Setting the same page again activates it without fading it first.
    if (_instanceScreen && *_instanceScreen != screen) {
        _screens.at(ToInt(*_instanceScreen))->FadeOut();
    }
    ShowPicture(screen);
    _screens.at(ToInt(screen))->Activate();
    _instanceScreen = currentScreen = screen;
}

void UINetwork::ShowPicture(eScreen screen) {
    const bool isPictured = screen != eScreen::SearchResult;
    if (_backFrame) {
        _backFrame->SetActive(isPictured);
    }
    if (!isPictured || !_backImage || !_versusSprites) {
        return;
    }
    const VersusSprites::Picture picture =
        screen == eScreen::WatchingSettings ? _versusSprites->GetSpriteWatching() : _versusSprites->GetSprite();
    _backImage->SetSprite(picture.sprite);
    _backImage->SetColor(picture.color);
    _backImage->SetEnabled(true);
}

void UINetwork::ToView() {
    // A watcher takes any match: what a player last searched for is left behind.
    NetworkManagerVosk::InstanceVosk()->SetSearchFilter(nullptr);
    // Shown before the search, so the player stays on the watching page if the search cannot
    // start.
    SetScreen(eScreen::WatchingSettings);
    Search(eGameMode::Watching);
}

void UINetwork::Search(eGameMode mode) {
    // The search comes before the page is shown, and the page changes only if it started.
    if (_networkUsers->Search(mode)) {
        SetScreen(eScreen::SearchResult);
    }
}

bool UINetwork::Back() {
    switch (currentScreen) {
        case eScreen::SearchSettings:
            SetScreen(eScreen::Root);
            return true;
        case eScreen::SearchResult:
            // The search is stopped first, so it does not run on behind another page.
            Session().StopGetMatches();
            if (Session().gameMode() == eGameMode::Watching) {
                // For a watcher the page is left unchanged and the step back falls to the caller.
                return false;
            }
            // Only an Inet session returns to the search settings; other network types go straight
            // to the root, the same choice as in OnEnable.
            SetScreen(Session().networkType() == eNetworkType::Inet ? eScreen::SearchSettings : eScreen::Root);
            return true;
        default:
            return false;
    }
}

void UINetwork::StartServerSettings() { _versusSettings->SetServerRule(); }

void UINetwork::StartServer(eMatchRule rule, const BehaviorAction<bool>& result, bool listed,
                            const std::string& password) {
    PlayerInfos::SetRule(rule, eGameMode::Versus);

    // The filter describes the room to others. SetInfo unpacks rule, hyper mode and creature from
    // the same type, so a value added for the list needs both ends.
    SearchSetting setting;
    setting.SetVersusRule(rule);
    setting.SetVersusHyper(Configure::versusHyperMode() ? eVersusHyper::On : eVersusHyper::Off);
    setting.localPlayer = Session().LocalPlayerCount();
    setting.SetCreature(ToInt(UISelector::GetPlayerInfo(0).creatureType));
    NetworkManagerVosk::InstanceVosk()->SetSearchFilter(&setting);

    const bool ofFour = rule == eMatchRule::Variable || rule == eMatchRule::Vs_Tag;
    // The limit is set before the host starts: Variable and Vs_Tag rooms take 4 players, the other
    // rules 2.
    Session().SetMaximumPlayerCount(ofFour ? 4 : 2);
    Session().StartHost(Accounts::UserName(), {[result](bool success) { result.Do(success); }, this}, eGameMode::Versus,
                        false, listed, password);
}

void UINetwork::OnSelectedServer(int index) { Session().StartClient(index, {}); }

void UINetwork::AskReMatch() {
    _versusSettings->object().SetActive(false);
    // A variable room goes on without asking, so no question is put and no disconnect handler is
    // added.
    if (NetworkManagerVosk::IsVariable()) {
        Rematch();
        return;
    }
    NetworkManagerVosk::Rematch = true;
    _rematchQuestion = _versusSettings->dialog();
    _rematchQuestion->Put(Localization::Get(LocalizedTextKey::ONLINE_REMATCH), {this, &UINetwork::Rematch},
                          {this, &UINetwork::DeclineRematch}, 1);
    // Listened to only while the question is open; EndRematchQuestion removes it on every way out.
    Session().onDisconnected.Subscribe(this, &UINetwork::OnDisconnectedWhileAsking);
}

void UINetwork::Rematch() {
    EndRematchQuestion();
    Session().SetMatchOpened(true);
    _versusSettings->Close();
}

void UINetwork::DeclineRematch() {
    EndRematchQuestion();
    NetworkManagerVosk::Rematch = false;
    Session().ClearSession();
    // Set before the settings object is switched on, so the value already holds when that object
    // becomes active.
    UIVersusSettings::showSettings = true;
    _versusSettings->object().SetActive(true);
}

void UINetwork::EndRematchQuestion() {
    _rematchQuestion = nullptr;
    // Also called from OnDestroy, when the network manager may already be gone.
    if (NetworkManager::isExists()) {
        Session().onDisconnected.Unsubscribe(this, &UINetwork::OnDisconnectedWhileAsking);
    }
}

// The session has told why the room is gone by now; a question left open would lead into a room that is no more.
void UINetwork::OnDisconnectedWhileAsking(int /*client*/, eDisconnectReason /*reason*/) {
    // A disconnect that leaves this side connected, such as one player leaving a room that stays
    // up, keeps the question open.
    if (_rematchQuestion && !Session().IsConnected()) {
        // The dialog is closed first, because DeclineRematch drops the reference to it.
        _rematchQuestion->Deactivate();
        DeclineRematch();
    }
}

void UINetwork::NetworkDisconnection() { Session().SafeClose(); }

}  // namespace zentrox
