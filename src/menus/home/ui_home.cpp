/*
 * Runs the home screen: it shows the party's previews, opens and closes the menu pages, and leads
 * on to a battle, the settings or the title. OnStartRoutine holds the scene's fade until the save
 * is there and the first preview has settled, then shows pending dialogs and hands over to
 * ReadyAction. Open pages leave their closing actions in _backActions, which Back runs from the
 * end. In co-op ToBattleScene sends the level and LoadBattleScene follows the ready signal; alone
 * it is called directly. LoadScene sets _done, after which the menu, the settings and Back no
 * longer respond.
 */
#include "menus/home/ui_home.h"

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "engine/assets/bundles.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/actions.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "input/control_manager.h"
#include "menus/details/ui_unit_param.h"
#include "menus/dialogs/currency_dialogs.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/dialogs/ui_dialog_unlocked.h"
#include "menus/home/ui_unlock_inform.h"
#include "menus/loadout/ui_equipment.h"
#include "menus/versus/stage_background.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/network_coop.h"
#include "online/unit_param_for_network.h"
#include "screens/campaign/ui_level_sel.h"
#include "screens/lobby/ui_follow_list.h"
#include "screens/lobby/ui_friend_add.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network_message.h"
#include "screens/results/ui_result.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

constexpr int kPreviewSize = 1024;  ///< pixels of a preview's square picture
constexpr int kFirstCameraDepth = -5;
constexpr Vector3 kPreviewSpacing{100, 100, 100};

/// The arena of the stage's first level, whose picture stands for the stage.
const LevelDictionary::Stage* StageOf(eStages stage) {
    // Null for Invarid, which serves as "no stage": LoadBackGround then ends at once and
    // UnloadBackGround has nothing to release.
    return stage == eStages::Invarid ? nullptr : LevelDictionary::Instance()->GetStage(stage);
}

}  // namespace

REGISTER_COMPONENT(UIHome);

void UIHome::ListFields(FieldList& fields) {
    fields.Add("_previewImages", _previewImages);
    fields.Add("_uiUnitParams", _uiUnitParams);
    fields.Add("rootObjects", rootObjects);
    fields.Add("_pageButtons", _pageButtons);
    fields.Add("_padSelection", _padSelection);
    fields.Add("_dialog", _dialog);
    fields.Add("_dialogUnlock", _dialogUnlock);
    fields.Add("_unlock", _unlock);
    fields.Add("_partyName", _partyName);
    fields.Add("_stsel", _stsel);
    fields.Add("_background", _background);
    fields.Add("_settingsSceneName", _settingsSceneName);
    fields.Add("_batteText", _batteText);
    fields.Add("_networkText", _networkText);
    fields.Add("_nameInput", _nameInput);
    fields.Add("_followList", _followList);
}

void UIHome::ListActions(ActionList& actions) {
    actions.Add("OnSelectMenu", this, &UIHome::OnSelectMenu);
    actions.Add("ToSetting", this, &UIHome::ToSetting);
    actions.Add("ToData", this, &UIHome::ToData);
    actions.Add("SelectBattle", this, &UIHome::SelectBattle);
    actions.Add("SelectNetwork", this, &UIHome::SelectNetwork);
    actions.Add("Back", this, &UIHome::Back);
    actions.Add("BgBack", this, &UIHome::BgBack);
}

void UIHome::Initialize() {
    for (int slot = 0; slot < kPartySlots; ++slot) {
        // Each slot has its own place and depth, so that no preview stands in another's picture:
        // slot 0 is at (100, 100, 100) with depth -5, slot 1 at (200, 200, 200) with depth -6.
        ModelViewerCreature& view = _viewModels[slot];
        view.teamId = static_cast<eTEAM_ID>(slot);
        view.cameraDepth = kFirstCameraDepth - slot;
        view.position = kPreviewSpacing * static_cast<float>(slot + 1);
        // The slot is captured by value, because the camera is delivered after the loop has moved
        // on.
        view.onCameraCreated = {this, [this, slot](Ref<Camera> camera) { DrawPreviewWith(slot, camera); }};
    }
}

// Started but not awaited by OnStartRoutine, so a slow login does not hold up the screen. Only the
// state None starts a login; one that is under way or finished is left alone.
Routine UIHome::LogIn() {
    co_await Until(Accounts::isExists);
    if (Accounts::loginState() == LoginState::None) {
        Accounts::StartLogin();
    }
}

Routine UIHome::OnStartRoutine() {
    StartRoutine(LogIn());
    // An exhibition's catalogue stays marked until its visitor has won the castle's third level.
    if (LevelDictionary::isExhibition &&
        HasFlag(LevelDictionary::Instance()->GetCleared(eStages::Castle, 2), eClearState::Cleared)) {
        LevelDictionary::isExhibition = false;
    }
    co_await Until(SceneManager::isExists);
    if (const Ref<NetworkCoop> coop = NetworkCoop::Instance()) {
        // Cleared before subscribing, so that handlers registered earlier do not fire beside this
        // one and a ready signal loads the battle once.
        coop->onBothReady.Clear();
        coop->onBothReady.Subscribe(this, &UIHome::LoadBattleScene);
    }
    // From here the fade waits for this object, so each way out of the routine before the release
    // further down has to remove the wait itself, as the branch without a pad selection does.
    SceneManager::AddFadeWait(this);
    VoskGameSystem::selectorSceneName = Scenes::activeName();
    if (!_padSelection) {
        SceneManager::RemoveFadeWait(this);
        object().SetActive(false);
        co_return;
    }
    // Pages may be active in the scene as it is loaded; closing them all makes openPage answer
    // None.
    for (const Ref<SceneObject>& page : rootObjects) {
        if (page) {
            page->SetActive(false);
        }
    }
    NetworkManager& session = *NetworkManager::Instance();
    // A co-op host with a place left lets players in again: with 1 client of at most 2 the match
    // is opened, with 2 of 2 it is left as it is.
    if (session.isHost() && NetworkCoop::IsCoop() && session.CurrentClientCount() < session.MaximumClientCount()) {
        session.SetMatchOpened(true);
    }

    if (_stsel) {
        _stsel->onToBattleScene.Subscribe(this, &UIHome::ToBattleScene);
        _stsel->onChangeBackGround.Subscribe(this, &UIHome::ChangeBackGround);
    }

    // The calls below use the save manager without testing for it, so they must not run earlier.
    co_await Until(SaveDataManager::isExists);
    SetUnit(selectedUnitParam(), 0);
    if (const PlayerInfo* player = PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign)) {
        _viewModels[0].SetAltColor(player->color);
    }
    if (UnitParamForSave* second = SaveDataManager::Instance()->GetCampaignSelectedUnit(1)) {
        SetUnit(second, 1);
        if (const PlayerInfo* player = PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign)) {
            _viewModels[1].SetAltColor(player->color);
        }
    }
    // Comes after the saved partner, so that in co-op the unit received from the other player
    // takes slot 1. SetUnitNetwork does not write the save, so the player's own choice of partner
    // is kept there.
    if (const Ref<NetworkCoop> coop = NetworkCoop::Instance(); coop && NetworkCoop::IsCoop() && coop->receivedUnit) {
        _viewModels[1].SetAltColor(coop->receivedUnit->color);
        SetUnitNetwork(&*coop->receivedUnit, 1);
    }

    co_await Until(Bundles::isInitialized);
    ChangeBackGround(eStages::Beach);
    // The wait ends when slot 0 has no unit, when its model is there, or when loading has stopped
    // without one. A load that fails therefore cannot keep the fade closed.
    co_await Until([this] { return !HasUnit(0) || _viewModels[0].currentViewModel || !_viewModels[0].isLoading(); });
    SceneManager::RemoveFadeWait(this);

    // Received items are shown first, and the routine waits for that dialog to go, so that the
    // unlock dialog does not open on top of it.
    if (const Ref<UIDialogItemGet> received = UIDialogItemGet::Instance(); received && received->Check(nullptr)) {
        co_await While([received] { return received && received->object().activeSelf(); });
    }

    UnlockInfo& unlocks = SaveDataManager::Instance()->currentSavedata()._unlockInfo;
    if (_dialogUnlock && unlocks.hasNew()) {
        // ReadyAction may open a page, so with unlocks to show it waits for the player's decision;
        // otherwise it runs at once. The dialog is opened first and then filled by ShowUnlocked,
        // where true lists what is new whether or not versus offers it.
        _dialogUnlock->Put({this, [this] {
                                ReadyAction();
                                StartRoutine(FocusShopOnceClosed());
                            }});
        _dialogUnlock->ShowUnlocked(unlocks, true);
    } else {
        ReadyAction();
    }
}

// A closing dialog hands the cursor back to where it was, so the shop is chosen once it has gone.
Routine UIHome::FocusShopOnceClosed() {
    co_await While([this] { return _dialogUnlock && _dialogUnlock->object().activeInHierarchy(); });
    co_await NextFrame{};
    FocusPage(eHomeMenu::Shop);
}

// Waits until no page at all is open, then puts the cursor on the given page's button without
// opening that page.
Routine UIHome::FocusOnceClosed(eHomeMenu page) {
    co_await While([this] { return openPage() != eHomeMenu::None; });
    co_await NextFrame{};
    FocusPage(page);
}

void UIHome::ReadyAction() {
    // A shown inform suppresses both automatic page openings below. An online client skips the
    // check, so CheckInform is not called for it.
    const bool informed = !NetworkManager::isOnlineClient() && _unlock && _unlock->CheckInform();
    const LevelDictionary& levels = *LevelDictionary::Instance();
    // Both conditions must hold: progress 0 in City and -1 in Beach opens the battle page, while 0
    // in Beach is enough to prevent it. Only then is the return from practice considered, which
    // opens the equipment page.
    if (!informed && levels.GetProgress(eStages::City) <= 0 && levels.GetProgress(eStages::Beach) < 0) {
        OnSelectMenu(ToInt(eHomeMenu::Battle));
    } else if (!informed && BattleInitializer::battleMode == BattleInitializer::BattleMode::PRACTICE) {
        OnSelectMenu(ToInt(eHomeMenu::Equip));
    }
    _isReady = true;
}

void UIHome::OnFrame() {
    if (_background && _background->enabled()) {
        StageBackground::Crop(*_background);
    }
    // Without this, Back would run the action of a page that is already closed instead of asking
    // about the title.
    if (!_backActions.empty() && openPage() == eHomeMenu::None && !_settingCo) {
        _backActions.clear();  // left by pages that were closed some other way
    }
    UpdateCoopLabels();
}

void UIHome::OnLateFrame() {
    if (NetworkCoop::isExists()) {
        CountCoopReady();
    }
}

void UIHome::UpdateCoopLabels() {
    // Outside co-op the labels are Battle and Network. In co-op the network button offers to
    // cancel on both sides, but the battle label changes only for the client: the host keeps
    // Battle.
    eBattleTextType battle = eBattleTextType::Battle;
    eNetworkTextType network = eNetworkTextType::Network;
    if (NetworkCoop::IsCoop()) {
        network = eNetworkTextType::Cancel;
        if (NetworkManager::isOnlineClient()) {
            battle = NetworkCoop::Instance()->clientReady ? eBattleTextType::Cancel : eBattleTextType::Ready;
        }
    }
    // std::exchange stores the new type and returns the old one, so the label is written only in
    // the frame in which the type changes.
    if (_batteText && std::exchange(_battleTextType, battle) != battle) {
        // A client that has said that it is ready has nothing left to press.
        _batteText->SetKey(battle == eBattleTextType::Battle  ? "UI_HOME_FIGHT"
                           : battle == eBattleTextType::Ready ? "UI_HOME_READY"
                                                              : "");
        if (battle == eBattleTextType::Cancel) {
            _batteText->SetText("");
        }
    }
    if (_networkText && std::exchange(_networkTextType, network) != network) {
        _networkText->SetKey(network == eNetworkTextType::Network ? "UI_COOP" : "UI_HOME_CANCEL");
    }
}

// A client has half a minute from the host's choice to confirm; then it goes as if it had.
void UIHome::CountCoopReady() {
    NetworkCoop& coop = *NetworkCoop::Instance();
    const bool coopSession = NetworkCoop::IsCoop();
    // Host and client both count down, but only the client sends when the time is up. With 0.01 s
    // left and a frame of 0.02 s the limit falls to -0.01, and the count is shown as 0.
    if (coopSession && NetworkManager::Instance()->IsConnected() && coop.hostReady && !coop.clientReady) {
        _timeLimit -= Time::delta();
        if (_timeLimit <= 0 && NetworkManager::isOnlineClient()) {
            NetworkCoop::SendClientReady();
        }
        coop.SetTimeCount(std::max(_timeLimit, 0.0f));
        return;
    }
    // Reached as soon as one condition fails, including when the client becomes ready. Setting the
    // limit back here gives the next choice of the host its full time.
    coop.SetTimeCountActive(false, !coopSession);
    _timeLimit = TIME_LIMIT;
}

void UIHome::OnDestroy() {
    for (ModelViewerCreature& view : _viewModels) {
        view.OnDestroy();
    }
    // Invarid differs from any stage that has a picture, so the background still loaded is
    // released.
    UnloadBackGround(eStages::Invarid);
}

void UIHome::ToBattleScene(bool forceSolo) {
    UIResult::ClearContinueCount();
    if (NetworkCoop::IsCoop() && !forceSolo) {
        NetworkCoop::SendLevel();  // the battle starts once both players are ready
        return;
    }
    // In co-op this point is reached only with forceSolo. A co-op session, or a campaign session
    // hosted here, is left first, and the level loads only if the player agrees to that.
    const bool hostsCoop = NetworkManager::IsHost() && NetworkManager::Instance()->gameMode() == eGameMode::Campaign;
    if (!NetworkCoop::IsCoop() && !hostsCoop) {
        LoadBattleScene();
        return;
    }
    AskDiscconect({this, &UIHome::LoadBattleScene});
}

void UIHome::SelectBattle() {
    // A client does not choose the level: its battle button reports that it is ready, and a
    // message asks it to wait while the host is not.
    if (!NetworkManager::isOnlineClient()) {
        OnSelectMenu(ToInt(eHomeMenu::Battle));
        return;
    }
    NetworkCoop::SendClientReady();
    if (NetworkCoop::isExists() && !NetworkCoop::Instance()->hostReady) {
        UINetworkMessage::Instance()->Set(Localization::Get(LocalizedTextKey::ONLCOOP_WAIT_HOST),
                                          UINetworkMessage::MessageType::Scene);
    }
}

void UIHome::SelectNetwork() {
    // The same button leaves a session or opens the co-op page. The empty callback means that
    // nothing follows the leaving.
    if (NetworkManager::IsHost() || NetworkManager::isOnlineClient()) {
        AskDiscconect({});
    } else {
        OnSelectMenu(ToInt(eHomeMenu::Network));
    }
}

void UIHome::AskDiscconect(Callback<> followUp) {
    using enum LocalizedTextKey;
    const NetworkManager& session = *NetworkManager::Instance();
    // A live connection decides first, whatever the mode. Without one, versus keeps the default
    // question, and other modes ask differently of the host and of a guest.
    LocalizedTextKey question = ONLINE_VERSUS_INTERRUPTION;
    if (session.IsConnected()) {
        question = ONLINE_DISCONNECT_CONFIRM;
    } else if (session.gameMode() != eGameMode::Versus) {
        question = session.isHost() ? ONLCOOP_INTERRUPTION : ONLCOOP_QUIT;
    }
    // Captures the follow-up by value, since the player answers after this method has returned.
    const auto leave = [this, followUp] {
        NetworkManager::Instance()->ClearSession();
        if (const Ref<NetworkCoop> coop = NetworkCoop::Instance()) {
            coop->OnDisconnected(kHostClientId, eDisconnectReason::General);
        }
        UINetworkMessage::Instance()->SetMessageActive(false);
        if (followUp) {
            StartRoutine(RunOnceFollowOfferCloses(followUp));
        }
    };
    _dialog->Put(Localization::Get(question), {this, leave}, nullptr);
}

// The offer to follow the players just left comes first; the level waits behind it.
Routine UIHome::RunOnceFollowOfferCloses(Callback<> followUp) {
    // The offer is looked up anew on each check, and the wait ends at once if there is none.
    co_await While([] {
        const Ref<UIFriendAdd> offer = UIFriendAdd::InstanceIfExist();
        return offer && offer->object().activeInHierarchy();
    });
    followUp();
}

void UIHome::LoadBattleScene() {
    // The party stays as it was through the fade rather than drawing two previews nobody looks at any more.
    if (IsViewModelExists(1) && _background && _background->enabled()) {
        for (ModelViewerCreature& view : _viewModels) {
            if (const Ref<Camera> camera = view.viewCamera()) {
                camera->SetEnabled(false);
            }
        }
    }
    const LevelDictionary& levels = *LevelDictionary::Instance();
    // An unknown level returns before LoadScene, so _done stays unset and the menu can still be
    // used.
    const LevelSpawnData* data = levels.GetLevelSpawnData(CampaignManager::stageIndex(), CampaignManager::levelIndex());
    if (!data) {
        Log::Warning("LoadBattleScene:no level {0}:{1}", CampaignManager::stageIndex(), CampaignManager::levelIndex());
        return;
    }
    BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
    LoadScene(data->sceneName(), data->tips(), true);
    if (_stsel) {
        _stsel->Done();
    }
}

void UIHome::ChangeBackGround(eStages stage) {
    // Even a request for the picture that is shown outdates the loads under way.
    const int request = ++_backGroundRequest;
    // An example: City is loading as request 4 when the shown Beach is asked for again. The
    // counter becomes 5 and no load starts; City then finds 4 unequal to 5 and is dropped.
    if (stage != _currentBackGround && _background) {
        StartRoutine(LoadBackGround(stage, request));
    }
}

bool UIHome::IsViewModelExists(int slot) const {
    // A received partner fills its slot whatever the state of its model. For the other cases a
    // model still loading counts as present, so the answer does not flicker while units change.
    if (slot > 0 && _partnerUnit) {
        return true;
    }
    const ModelViewerCreature& view = _viewModels.at(slot);
    return view.currentViewModel || view.isLoading();
}

void UIHome::SetClearCameraBg(bool clear) {
    for (ModelViewerCreature& view : _viewModels) {
        view.SetClearCameraBg(clear);
    }
}

Routine UIHome::LoadBackGround(eStages stage, int request) {
    const LevelDictionary::Stage* campaignStage = StageOf(stage);
    if (!campaignStage) {
        co_return;
    }
    const AssetRef<Texture> picture = co_await campaignStage->LoadBackGround();
    // A newer request has been made while this one loaded: its picture wins, whenever it comes.
    if (request != _backGroundRequest || !picture) {
        co_return;
    }
    _background->SetTexture(picture);
    _background->SetColor({0.78f, 0.78f, 0.78f, 1});
    _background->SetEnabled(true);
    SetClearCameraBg(!IsViewModelExists(1));
    // Called after the new picture is set, so the old one is released only when the image no
    // longer shows it. This also records the new stage as the current one.
    UnloadBackGround(stage);
}

void UIHome::UnloadBackGround(eStages next) {
    // Nothing is released when the next stage is the current one, so its picture stays loaded
    // while it is shown.
    if (const LevelDictionary::Stage* loaded = StageOf(_currentBackGround); loaded && _currentBackGround != next) {
        loaded->UnloadBackground();
    }
    _currentBackGround = next;
}

// Compares shared pointers, so the caller must pass the very action it pushed. It is removed only
// from the end of the list: one that lies beneath others, or has already run, changes nothing.
void UIHome::RemoveBackAction(const BackAction& action) {
    if (!_backActions.empty() && _backActions.back() == action) {
        _backActions.pop_back();
    }
}

void UIHome::AllBackAction() {
    // The list is read afresh on each pass, so actions pushed by an action that runs here are
    // carried out too.
    while (!_backActions.empty()) {
        const BackAction action = std::move(_backActions.back());
        _backActions.pop_back();
        (*action)();
    }
}

void UIHome::Back() {
    if (_done || SceneManager::IsSceneChanging()) {
        return;
    }
    // An open name input takes the first Back; pages are closed only by later ones.
    if (_followList && _followList->isNameInputing()) {
        _followList->NameInputEnd();
        return;
    }
    if (_backActions.empty()) {
        _dialog->Put(Localization::Get(LocalizedTextKey::UI_RETURN_TITLE), {this, &UIHome::ReturnToTitle}, nullptr);
        return;
    }
    // Moved out and popped before the call, because the action may itself change _backActions and
    // must not be destroyed while it runs.
    const BackAction action = std::move(_backActions.back());
    _backActions.pop_back();
    (*action)();
}

void UIHome::BgBack() {
    // With touch as the control device, a press on the background does nothing.
    if (ControlManager::controlDevice() != eControlDevice::Touch) {
        Back();
    }
}

// Returns the active page with the lowest index. A page that is fading out still counts as open
// until its object is inactive.
eHomeMenu UIHome::openPage() const {
    for (int index = 0; index < std::ssize(rootObjects); ++index) {
        if (rootObjects[index] && rootObjects[index]->activeSelf()) {
            return static_cast<eHomeMenu>(index);
        }
    }
    return eHomeMenu::None;
}

// The co-op page opens once the account may play co-op and has a name to show.
bool UIHome::OpensNetworkPage() {
    constexpr int page = ToInt(eHomeMenu::Network);
    // Each missing requirement starts its own step and returns false; on success that step calls
    // OnSelectMenu again, which repeats the checks. An account lacking both goes through the
    // login, then the name input, and then the page opens.
    if (!Accounts::IsNetworkMatchAvailable(ToInt(eGameMode::Campaign))) {
        NetworkManager::Instance()->TryLogin(
            ToInt(eGameMode::Campaign),
            [self = Ref(this)](bool success) {
                // The reference is tested because the login may answer after this screen has gone.
                if (self && success) {
                    self->OnSelectMenu(page);
                }
            },
            eNetworkType::Inet);
        return false;
    }
    if (_nameInput && Accounts::UserName().empty()) {
        _nameInput->NameInputStart({this, [this] {
                                        if (!Accounts::UserName().empty()) {
                                            OnSelectMenu(page);
                                        }
                                    }});
        return false;
    }
    return true;
}

void UIHome::OnSelectMenu(int index) {
    if (index < 0 || index >= std::ssize(rootObjects) || !rootObjects[index] || _done) {
        return;
    }
    // Checked only on opening: closing the page needs neither the account nor a name.
    if (index == ToInt(eHomeMenu::Network) && !rootObjects[index]->activeSelf() && !OpensNetworkPage()) {
        return;
    }
    // Read before any page is closed, since it decides between opening and closing. With page 1
    // open, choosing 2 closes 1 and opens 2; choosing 2 again closes it and returns.
    const bool wasOpen = rootObjects[index]->activeSelf();
    // Dropped without being run, because the loop below closes the pages itself.
    _backActions.clear();
    for (int other = 0; other < std::ssize(rootObjects); ++other) {
        if (rootObjects[other] && (other != index || wasOpen)) {
            ClosePage(other);
        }
    }
    if (wasOpen) {
        return;
    }
    rootObjects[index]->SetActive(true);
    // Pushed before the page's own parts push theirs, so that it is the last to run.
    _backActions.insert(_backActions.begin(),
                        std::make_shared<const std::function<void()>>([this, index] { ClosePage(index); }));
}

void UIHome::ClosePage(int index) {
    const Ref<SceneObject>& page = rootObjects.at(index);
    if (!page || !page->activeSelf()) {
        return;
    }
    // A page with an active cursor is closed through that cursor's fade, so it can stay active for
    // a while after this call; any other page is switched off at once.
    if (const Ref<uGuiPadSelection> cursor = page->GetComponent<uGuiPadSelection>(); cursor && cursor->isActive()) {
        cursor->FadeOut();
    } else {
        page->SetActive(false);
    }
}

void UIHome::FocusPage(eHomeMenu page) {
    const int index = ToInt(page);
    if (index >= 0 && index < std::ssize(_pageButtons) && _pageButtons[index]) {
        _padSelection->Select(_pageButtons[index]);
    }
}

Ref<UIEquipment> UIHome::GetEquipment() const {
    const int page = ToInt(eHomeMenu::Equip);
    return page < std::ssize(rootObjects) && rootObjects[page]
               ? rootObjects[page]->GetComponentInChildren<UIEquipment>(true)
               : nullptr;
}

void UIHome::ToSetting() {
    // The running routine is kept in _settingCo, so a second press while the settings are open
    // does not load them twice.
    if (!_settingCo && !_done) {
        _settingCo = StartRoutine(RunSettings());
    }
}

Routine UIHome::RunSettings() {
    // The home cursor is off for as long as the settings lie over this screen, so the same input
    // does not move both.
    _padSelection->SetEnabled(false);
    co_await SceneManager::LoadExec(_settingsSceneName, LoadMode::Additive);
    const Ref<SceneObject> root = Scenes::FindByTag("AdditiveRoot");
    // Runs until the root object is destroyed and its reference tests false. If no root is found,
    // the settings scene is unloaded straight away.
    while (root) {
        co_await NextFrame{};
    }
    Scenes::Unload(_settingsSceneName);
    _padSelection->SetEnabled(true);
    for (const Ref<UIUnitParam>& panel : _uiUnitParams) {
        if (panel) {
            panel->Reflesh();
        }
    }
}

void UIHome::SetUnitNetwork(const UnitParamForNetwork* unit, int slot) {
    // Id 0 makes GetUnit answer null for this slot, since the received unit is not looked up in
    // this player's save.
    _curretUnit.at(slot) = 0;
    _partnerUnit = unit;
    _viewModels.at(slot).LoadUnit(unit);
    if (_previewImages[slot]) {
        _previewImages[slot]->object().SetActive(unit != nullptr);
    }
}

void UIHome::SetUnit(UnitParamForSave* unit, int slot) {
    ShowUnit(unit, slot);
    // Emptying slot 0 is not written to the save, so the chosen first unit survives it; emptying a
    // later slot is stored as id 0.
    if (unit || slot > 0) {
        SaveDataManager::Instance()->SetCampaignSelectedUnit(slot, unit ? unit->_id : 0);
    }
    if (const Ref<UIUnitParam>& panel = _uiUnitParams.at(slot)) {
        panel->Reflesh(unit);
    }
}

void UIHome::ShowUnit(UnitParamForSave* unit, int slot) {
    // Stored before the party name is put together, because GetUnit finds the units through these
    // ids.
    _curretUnit.at(slot) = unit ? unit->_id : 0;
    if (slot > 0) {
        // A slot shows either a saved unit or a received one, so choosing from the save drops the
        // received partner.
        _partnerUnit = nullptr;
    }
    _viewModels[slot].LoadUnit(unit);
    if (_previewImages[slot]) {
        _previewImages[slot]->object().SetActive(unit != nullptr);
    }
    if (_partyName) {
        const UnitParamForSave* first = GetUnit(0);
        const UnitParamForSave* second = GetUnit(1);
        // Units "A" and "B" give "A / B", and a first unit alone gives "A". A second unit without
        // a first gives no name.
        _partyName->SetText(second && first ? first->GetName() + " / " + second->GetName()
                                            : (first ? first->GetName() : ""));
    }
}

// Looked up by id on each call rather than kept as a pointer, so a unit that has left the save is
// not reached through a stale address. Id 0 or a missing save manager gives null.
UnitParamForSave* UIHome::GetUnit(int slot) const {
    const int id = _curretUnit.at(slot);
    return id > 0 && SaveDataManager::isExists() ? SaveDataManager::Instance()->currentSavedata().GetUnit(id) : nullptr;
}

// Loads the model again from the save without storing a choice, unlike SetUnit.
void UIHome::RefleshViewModel(int slot) { ShowUnit(GetUnit(slot), slot); }

void UIHome::DrawPreviewWith(int slot, Ref<Camera> camera) {
    // Each camera draws into a square texture of its own, which is why the aspect is fixed at 1.
    // The image shows that texture directly, and a slot without an image still gets its target.
    camera->SetTarget(std::make_shared<RenderTexture>(kPreviewSize, kPreviewSize));
    camera->SetAspect(1);
    camera->SetPostProcessing(false);
    if (const Ref<RawImage>& image = _previewImages[slot]) {
        image->SetTexture(camera->target());
        image->SetEnabled(true);
    }
}

int UIHome::selectedUnitId() { return SaveDataManager::Instance()->GetCampaignSelectedUnitId(0); }

// Falls back to the first unit in the save when the stored id finds none, and is null only when
// the save holds no units.
UnitParamForSave* UIHome::selectedUnitParam() {
    Savedata& save = SaveDataManager::Instance()->currentSavedata();
    if (UnitParamForSave* unit = save.GetUnit(selectedUnitId())) {
        return unit;
    }
    return save._unitParams.empty() ? nullptr : &save._unitParams.front();
}

void UIHome::LoadScene(const std::string& scene, int tips, bool battle) {
    // std::exchange sets _done and returns its old value, so only the first call goes on. While
    // another scene change is running the test stops before that, and _done is left as it was.
    if (SceneManager::IsSceneChanging() || std::exchange(_done, true)) {
        return;
    }
    if (battle) {
        MatchInfos::ClearWinCount();
        PlayerInfos::CalcFromNetwork();
        SaveDataManager::Instance()->ReloadPlayerInfo(0, 0);
        if (PlayerInfo* first = PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign)) {
            // Outside co-op the first player gets network id 0, so no id from an earlier session
            // stays on it.
            first->SetNetworkId(NetworkCoop::IsCoop() ? NetworkManager::Instance()->GetPlayerNetworkId(0) : 0);
        }
        // A partner left to a second player whose pad has gone would stand idle: the computer takes it.
        if (PlayerInfo* partner = PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign);
            partner && partner->inputType == eInputType::Local && ControlManager::playerCount() <= 1) {
            partner->SetInputType(eInputType::Cpu);
        }
    }
    // Saved on the way to a battle and to the title alike, before the scene change begins.
    SaveDataManager::Instance()->Save();
    SceneManager::LoadWithFade(scene, tips);
}

void UIHome::ReturnToTitle() {
    // The co-op session is ended before the scene changes, so that it does not run on behind the
    // title.
    if (NetworkCoop::IsCoop()) {
        NetworkManager::Instance()->ClearSession();
    }
    LoadScene("title", SceneManager::kNoTips, false);
}

}  // namespace zentrox
