/*
 * Shows the panel after a win, loss or draw and carries out what the player picks there.
 * BattleManager's events reach OnWin or OnLose, which set `_lose` and `_ending`, choose the
 * buttons and music, and then call ShowResult to fill the panel and pause the battle. Continue and
 * Retreat read those flags later, and `_done` keeps a second press from being carried out. In
 * co-op the host decides: NetworkCoop sends its choice, and a client's OnFrame polls for it and
 * follows. Leaderboard and advert run beside this through callbacks that can come late.
 */
#include "screens/results/ui_result.h"

#include "battle/campaign/campaign_manager.h"
#include "battle/campaign/ending.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/scene/actions.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "framework/sound/sound_manager.h"
#include "gadgets/entrances/air_support.h"
#include "input/control_manager.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/shop/ui_play_ads.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/network_coop.h"
#include "screens/campaign/ui_very_hard.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_leader_board.h"
#include "screens/lobby/ui_name_input.h"
#include "screens/lobby/ui_network_message.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {
namespace {

constexpr float kFadeOut = 0.6f;
constexpr float kFadeIn = 0.5f;
constexpr int kTipsAfterLoss = 98;
constexpr int kTipsAfterWin = 99;

// Labels and objects may be left out of a scene, so the helpers here skip an empty reference and
// callers need no check.
void SetText(const Ref<TextLocalizerBase>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

const LevelDictionary::Stage* CurrentStage() {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    return catalogue ? catalogue->GetStage(CampaignManager::stageIndex()) : nullptr;
}

void PlayMusic(const AssetRef<AudioClip>& intro, const AssetRef<AudioClip>& loop) {
    // The loop decides: an intro without a loop plays nothing, and a loop without an intro starts
    // directly.
    if (const Ref<BgmManager> music = BgmManager::InstanceIfExist(); music && loop) {
        if (intro) {
            music->Play(intro, loop, 0, 0);
        } else {
            music->Play(loop);
        }
    }
}

void SetTimeScale(BattleManager::eTimeScaleMode mode) {
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        battle->SetTimeScaleMode(mode);
    }
}

}  // namespace

REGISTER_COMPONENT(UIResult);

void UIResult::ListFields(FieldList& fields) {
    fields.Add("_title", _title);
    fields.Add("_time", _time);
    fields.Add("_money", _money);
    fields.Add("_continue", _continue);
    fields.Add("_continueGroup", _continueGroup);
    fields.Add("_finish", _finish);
    fields.Add("_winningEffect", _winningEffect);
    fields.Add("_bgmWin", _bgmWin);
    fields.Add("_bgmWinIntro", _bgmWinIntro);
    fields.Add("_bgmLose", _bgmLose);
    fields.Add("_bgmLoseIntro", _bgmLoseIntro);
    fields.Add("uiLeaderBoard", uiLeaderBoard);
    fields.Add("_leaderBoardButton", _leaderBoardButton);
    fields.Add("_newRecords", _newRecords);
    fields.Add("_nameInput", _nameInput);
    fields.Add("_spmoneyGet", _spmoneyGet);
    fields.Add("_dialogHelper", _dialogHelper);
    fields.Add("_adsButton", _adsButton);
}

void UIResult::ListActions(ActionList& actions) {
    actions.Add("Continue", this, &UIResult::Continue);
    actions.Add("Retreat", this, &UIResult::Retreat);
    actions.Add("ShowReaderBoard", this, &UIResult::ShowReaderBoard);
}

// Called where a run of losses ends: on the ending, on a won level's Continue and on a retreat.
// Retry does not call it, since a further loss belongs to the same run.
void UIResult::ClearContinueCount() {
    continueCount = 0;
    helperIndex = 0;
    helperEnable = None;
}

std::string UIResult::GetLevelString() {
    const LevelSpawnData* level = CampaignManager::GetLevelData();
    // levelIndex counts from 0. Index 4 gives "5" at difficulty 0, and at 1 adds the word for hard
    // in brackets; from 2 on, the very hard word is followed by its own level, with 1 added for
    // display.
    std::string text = level && level->IsInfinit() ? "X" : std::to_string(CampaignManager::levelIndex() + 1);
    const int difficulty = CampaignManager::difficulty();
    if (difficulty == 1) {
        text += Format("({0})", Localization::Get(LocalizedTextKey::WORD_HARD));
    } else if (difficulty > 1) {
        text += Format("({0}{1})", Localization::Get(LocalizedTextKey::WORD_VHARD),
                       UIVeryHard::GetVeryHardLevel(difficulty) + 1);
    }
    return text;
}

// One board for each stage, whatever the difficulty: stage 2 gives "2_X". The auto-upload check,
// the upload and the lookup must share this key, or the score is sought on another board.
std::string UIResult::LeaderBoardKey() { return Format("{0}_X", ToInt(CampaignManager::stageIndex())); }

Routine UIResult::OnStartRoutine() {
    SetLeaderBoardButtonActive(false);
    SetActive(_newRecords, false);
    co_await Until(&BattleManager::isExists);
    BattleManager& battle = *BattleManager::Instance();
    const Ref<UIResult> self = this;
    // Assigned, not subscribed like the events below, because its result goes back to the battle.
    // The reference is tested at each call, as the panel may be gone by then.
    battle.beforeOnWin = [self](const BattleManager::Completion& done) { return self && self->BeforeOnWin(done); };
    battle.onWin.Subscribe(this, &UIResult::OnWin);
    battle.onLose.Subscribe(this, &UIResult::OnLose);
    battle.onDraw.Subscribe(this, &UIResult::OnLose);
    object().SetActive(false);
}

bool UIResult::BeforeOnWin(const BattleManager::Completion& done) {
    Log::Info("OnWin");
    if (_spmoneyGet) {
        _spmoneyGet->object().SetActive(false);
    }
    // SetCleared has to settle onlineWait before it returns, because the value is passed on right
    // here; the outcome itself comes through `done`, if one was given.
    bool onlineWait = false;
    CampaignManager::SetCleared(onlineWait, [done](bool success, std::string error) {
        if (done) {
            done(success, error);
        }
    });
    return onlineWait;
}

void UIResult::OnWin() {
    const bool next = CampaignManager::NextLevelIsAvailable();
    // With no next level and an Ending in the scene, Continue becomes the ending's button and
    // Finish is hidden, which leaves the ending as the way on. Returning here keeps the win music
    // from starting over the fade.
    if (!next && Ending::isExists()) {
        if (const Ref<BgmManager> music = BgmManager::InstanceIfExist()) {
            music->FadeOut(1);
        }
        _ending = true;
        SetText(_continue, Ending::Instance()->EngingButtonMsg());
        SetContinueActive(true);
        SetActive(_finish, false);
        _lose = false;
        ShowResult();
        return;
    }
    // Win music and effect are kept for the end of a stage; with a next level waiting, the music
    // is left as it is.
    if (!next) {
        PlayMusic(_bgmWinIntro, _bgmWin);
        SetActive(_winningEffect, true);
    }
    _ending = false;
    SetContinueActive(next);
    SetText(_continue, Localization::Get(LocalizedTextKey::UI_NEXTLEVEL));
    SetActive(_finish, true);
    _lose = false;
    ShowResult();
}

void UIResult::OnLose() {
    Log::Info("OnLose");
    // A level won before in this scene may have left its reward showing.
    if (_spmoneyGet) {
        _spmoneyGet->object().SetActive(false);
    }
    _lose = true;
    _ending = false;
    SetContinueActive(true);
    SetActive(_finish, false);
    SetText(_continue, Localization::Get(LocalizedTextKey::UI_CONTINUE));
    if (!CampaignManager::isInfinit()) {
        PlayMusic(_bgmLoseIntro, _bgmLose);
    }
    // A loss does not pass through SetCleared as a win does in BeforeOnWin, so the save is written
    // here.
    if (const Ref<SaveDataManager> save = SaveDataManager::Instance()) {
        save->Save();
    }
    ShowResult();
}

void UIResult::ShowResult() {
    // A won level goes on in the same scene, so this panel can be shown again and last time's
    // flags must be cleared; a `_done` left true would make Continue and Retreat ignore the press.
    autoUploaded = false;
    _done = false;
    const Ref<CampaignManager> campaign = CampaignManager::InstanceIfExist();
    const LevelDictionary::Stage* stage = CurrentStage();
    const std::string label = stage ? stage->GetStageIdStr() : "";
    // Tested before `_lose`: an infinite run shows the wave reached however it ended, and its
    // score counts waves.
    if (CampaignManager::isInfinit()) {
        if (uiLeaderBoard) {
            uiLeaderBoard->scoreMode = UILeaderBoard::ScoreMode::Wave;
        }
        SetText(_title, Format("{0}-{1}", label, "X"));
        SetText(_time, Format(Localization::Get(LocalizedTextKey::UI_WAVE), waveReached()));
    } else if (_lose) {
        SetText(_title, Format(Localization::Get(LocalizedTextKey::UI_STAGE_LOSE), label, GetLevelString()));
        SetText(_time, "");
    } else {
        SetText(_title, Format(Localization::Get(LocalizedTextKey::UI_STAGE_CLEAR), label, GetLevelString()));
        SetText(_time, Format(Localization::Get(LocalizedTextKey::UI_TIME),
                              campaign ? campaign->battleResult().timeString() : CampaignManager::GetTimeString(0)));
    }
    SetText(_money, Format(Localization::Get(LocalizedTextKey::UI_MONEY_GET),
                           campaign ? campaign->battleResult().moneyString() : "0"));
    if (_time) {
        _time->object().SetActive(!_time->text().empty());
        Log::Info("ShowResult:{0}", _time->text());
    }
    object().SetActive(true);

    if (CampaignManager::isInfinit()) {
        // With auto-upload the button stays off until UploadWaveScore succeeds, so that the board
        // opens after this run's score is in; a failed upload leaves it off.
        autoUploaded = Accounts::IsAutoUploadLeaderboard(LeaderBoardKey(), waveReached());
        SetLeaderBoardButtonActive(!autoUploaded);
        if (autoUploaded) {
            UploadWaveScore(nullptr);
        }
    } else {
        SetLeaderBoardButtonActive(false);
    }
    // Continue after a win sets it back to Battle. Until then, what moves on this panel has to use
    // real time, as CountUp does.
    SetTimeScale(BattleManager::eTimeScaleMode::Paused);
    OfferAdvert();
}

void UIResult::OfferAdvert() {
    if (!_adsButton) {
        return;
    }
    // Videos are off during online play, so a co-op win offers none: a button there would only say so.
    const AdInfo* info = _lose || NetworkManager::isOnline() ? nullptr : Accounts::GetAdInfo(_adsButton->placement());
    // A placement that reports no number of remaining views counts as having none.
    const bool offered = info && info->PlacementViewsRemaining.value_or(0) > 0;
    _adsButton->object().SetActive(offered);
    if (!offered) {
        return;
    }
    const Ref<CampaignManager> campaign = CampaignManager::InstanceIfExist();
    // Taken now, so that the video pays the sum on show even if the result changes before it ends.
    const int money = campaign ? campaign->battleResult().getMoney() : 0;
    _adsButton->onFinished = {this, [this, money](bool success) { OnAdFinished(success, money); }};
}

int UIResult::waveReached() const {
    const Ref<CampaignManager> campaign = CampaignManager::InstanceIfExist();
    const Ref<CreatureSpawnerLevel> spawner = campaign ? campaign->spawner() : nullptr;
    // Used as it is, with no 1 added, both on the panel and as the uploaded score, so the two
    // agree.
    return spawner ? spawner->waveIndex() : 0;
}

void UIResult::OnAdFinished(bool success, int money) {
    // Off whether the video paid or not; the next ShowResult decides on a new offer.
    if (_adsButton) {
        _adsButton->object().SetActive(false);
    }
    if (!success) {
        StartRoutine(TellAdFailed());
        return;
    }
    // Saved at once: the level's own souls were saved with its clear, and the player may leave from here.
    if (const Ref<SaveDataManager> save = SaveDataManager::Instance()) {
        // A level that paid 120 adds another 120 here, while CountUp raises the label from 120 to
        // 240.
        save->SetSouls(save->souls() + money);
        save->Save();
    }
    StartRoutine(CountUp(money));
}

// The video did not play or its claim failed: the souls stay as the level paid them. A video that could not start
// fails within the press of the dialog that asked for it, which closes once the press is handled: hence a frame later.
Routine UIResult::TellAdFailed() {
    co_await NextFrame{};
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
    }
}

// Real time, so that it runs while the battle stands still.
Routine UIResult::CountUp(int money) {
    for (float ratio = 0; ratio < 1;) {
        co_await NextFrame{};
        // Clamped to 1, so a long frame cannot overshoot: with 120 souls the label shows 180 at
        // 0.5 and ends at exactly 240, after about one second.
        ratio = std::min(1.0f, ratio + Time::unscaledDelta());
        SetText(_money, Format(Localization::Get(LocalizedTextKey::UI_MONEY_GET),
                               money + FloorToInt(ratio * static_cast<float>(money))));
    }
}

void UIResult::UploadWaveScore(std::function<void()> then) {
    const Ref<UIResult> self = this;
    // `then` is called on failure too, and when the panel is gone, so that a caller can close its
    // waiting sign; it must test the panel itself.
    Accounts::SetStatistics(LeaderBoardKey(), waveReached(), [self, then](bool success, bool newRecord) {
        if (success && self) {
            self->SetLeaderBoardButtonActive(true);
            if (newRecord) {
                SetActive(self->_newRecords, true);
                SoundManager::PlaySystemSound(SoundManager::eSystemSound::NewRecord, 1);
            }
        }
        if (then) {
            then();
        }
    });
}

void UIResult::ShowReaderBoard() {
    if (Accounts::loginState() != LoginState::IsLogined || !uiLeaderBoard) {
        return;
    }
    const Ref<UIResult> self = this;
    // The button is off while the board loads, which also stops FACE_LEFT in OnFrame from asking
    // twice.
    const auto openAround = [self] {
        if (!self) {
            return;
        }
        self->SetLeaderBoardButtonActive(false);
        self->uiLeaderBoard->GetAround(
            LeaderBoardKey(),
            [self] {
                if (self) {
                    self->SetLeaderBoardButtonActive(true);
                }
            },
            -1);
    };
    const bool otherInfra =
        NetworkManager::isExists() && NetworkManager::Instance()->currentNetworkInfra() != eNetworkInfra{0};
    // The name is asked for when the player has none and the network is value 0 or there is no
    // manager.
    if (!Accounts::UserName().empty() || otherInfra) {
        // ShowResult has sent the score already, so the board opens without a second upload.
        if (autoUploaded) {
            openAround();
            return;
        }
        Accounts::CheckNetwrokFeaturesAvailables(
            [self, openAround](bool available) {
                if (available && self) {
                    self->SetLeaderBoardButtonActive(false);
                    // openAround runs even if the upload fails; the board is then asked for
                    // without the new score, and its callback brings the button back.
                    self->UploadWaveScore(openAround);
                }
            },
            eNetworkFreatures::Leaderboard);
        return;
    }
    if (!_nameInput) {
        return;
    }
    // Once the name input finishes, the score is uploaded and ShowReaderBoard starts over to open
    // the board.
    _nameInput->NameInputStart({this, [this] {
                                    // The function is empty; the pointer's address is what ties
                                    // Deactivate to this Activate, so both must get the same one.
                                    const auto wait = std::make_shared<const std::function<void()>>();
                                    UINetworkWaiting::Activate(wait, false);
                                    UploadWaveScore([self = Ref<UIResult>(this), wait] {
                                        UINetworkWaiting::Deactivate(wait);
                                        if (self) {
                                            self->ShowReaderBoard();
                                        }
                                    });
                                }});
}

void UIResult::OnFrame() {
    if (uiLeaderBoard && ControlManager::isExists()) {
        ControlManager& controls = *ControlManager::Instance();
        if (uiLeaderBoard->isActiveAndEnabled()) {
            if (controls.GetGuiInputDown(eGUI_INPUT::CANCEL, 0)) {
                uiLeaderBoard->object().SetActive(false);
            }
        } else if (leaderBoardButtonActive() && controls.GetGuiInputDown(eGUI_INPUT::FACE_LEFT, 0)) {
            ShowReaderBoard();
        }
    }
    // The client repeats the host's choice. Continue lets it pass because isContinue is now true,
    // and `_done` stops the frames after.
    if (NetworkCoop::IsCoop() && NetworkManager::isOnlineClient()) {
        if (NetworkCoop::isContinue()) {
            Continue();
        } else if (NetworkCoop::isRetreat()) {
            RetreatReal();
        }
    }
    if (_spmoneyGet) {
        // Asked every frame, so that a reward which arrives after the panel has opened still
        // shows.
        if (const std::optional<ItemGetInfo> got = Accounts::GetItemGetInfo(true); got && got->spMoney > 0) {
            _spmoneyGet->object().SetActive(true);
            _spmoneyGet->SetText(Localization::Get(LocalizedTextKey::UI_FIRST_SPMONEY) + ": " +
                                 std::to_string(got->spMoney));
        }
    }
}

// Goes off with the panel, since OnWin switches it on but does not switch it off for the next
// result.
void UIResult::OnDisable() { SetActive(_winningEffect, false); }

void UIResult::Continue() {
    const bool coop = NetworkCoop::IsCoop();
    // Returns before `_done` is set: the host's signal comes later through OnFrame and must still
    // get through.
    if (coop && NetworkManager::isOnlineClient() && !NetworkCoop::isContinue()) {
        if (const Ref<UINetworkMessage> message = UINetworkMessage::InstanceIfExist()) {
            message->Set(Localization::Get(LocalizedTextKey::ONLCOOP_WAIT_HOST), UINetworkMessage::MessageType::Scene);
        }
        return;
    }
    if (coop && !NetworkManager::isOnlineClient()) {
        NetworkCoop::SendContinue();
    }
    if (std::exchange(_done, true)) {
        return;
    }
    if (const Ref<UINetworkMessage> message = UINetworkMessage::InstanceIfExist()) {
        message->SetMessageActive(false);
    }
    if (_ending) {
        ClearContinueCount();
        if (const Ref<Ending> ending = Ending::InstanceIfExist()) {
            ending->Play();
        }
        object().SetActive(false);
        return;
    }
    if (_lose) {
        ++continueCount;
        // OfferHelper stands last because it opens the dialog; true means that the retry waits for
        // the player's answer there.
        if (!CampaignManager::isInfinit() && !coop && CampaignManager::difficulty() == 0 && OfferHelper()) {
            return;
        }
        Retry(None);
        return;
    }
    // The next level goes on without a scene load here, so the battle's time has to be set running
    // again; a retry loads the scene instead.
    ClearContinueCount();
    SetTimeScale(BattleManager::eTimeScaleMode::Battle);
    if (const Ref<CampaignManager> campaign = CampaignManager::InstanceIfExist()) {
        campaign->Continue(false);
    }
    object().SetActive(false);
}

bool UIResult::OfferHelper() {
    if (!_dialogHelper) {
        return false;
    }
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    const LevelSpawnData* level = CampaignManager::GetLevelData();
    const bool forceSolo = level && level->IsForceSolo();
    std::string message;
    Sprite icon;
    eHelperType offer = None;
    // A lone unit is offered an assistant. If none is found, air support is not tried in its
    // place: the offer stays None and Continue retries at once.
    if (save && save->numCampainUnitCount() == 1 && !forceSolo) {
        const LevelDictionary* catalogue = LevelDictionary::Instance();
        const auto helper =
            catalogue ? catalogue->GetHelper(CampaignManager::stageIndex(), CampaignManager::levelIndex(), helperIndex)
                      : std::nullopt;
        const CreatureDictionary* creatures = CreatureDictionary::Instance();
        const auto* info = helper && creatures ? creatures->GetCreatureInfo(helper->creature()) : nullptr;
        if (info) {
            message = Localization::Get(LocalizedTextKey::UI_HELPER);
            icon = info->iconSprite();
            offer = Assistant;
        }
    } else if (const Ref<AirSupport> air = AirSupport::InstanceIfExist()) {
        message = Localization::Get(LocalizedTextKey::UI_HELPER_AIR);
        icon = air->icon();
        offer = Air;
    }
    if (offer == None) {
        return false;
    }
    _dialogHelper->Put(message,
                       {this,
                        [this, offer] {
                            // Counts accepted offers alone; a refusal leaves the index where it
                            // was.
                            ++helperIndex;
                            Retry(offer);
                        }},
                       {this, [this] { Retry(None); }}, 0);
    _dialogHelper->SetIcon(icon);
    return true;
}

void UIResult::Retry(eHelperType helper) {
    // None is written too, so a helper from an earlier try does not carry over.
    helperEnable = helper;
    NetworkCoop::OnContinue();
    SceneManager::LoadWithFade(SceneManager::LevelName(), SceneManager::kNoTips, kFadeOut, kFadeIn);
}

void UIResult::Retreat() {
    ClearContinueCount();
    if (std::exchange(_done, true)) {
        return;
    }
    if (NetworkCoop::IsCoop()) {
        if (NetworkManager::isOnlineClient()) {
            // With Continue on show, a client may leave alone and clears the session, unless the
            // host has already retreated. Otherwise it is told to wait for the host. Either way it
            // returns before Next, so its chosen stage stays.
            if (isContinueActive() || NetworkCoop::isRetreat()) {
                if (!NetworkCoop::isRetreat()) {
                    NetworkManager::Instance()->ClearSession();
                }
                RetreatReal();
            } else if (const Ref<UINetworkMessage> message = UINetworkMessage::InstanceIfExist()) {
                message->Set(Localization::Get(LocalizedTextKey::ONLCOOP_WAIT_HOST),
                             UINetworkMessage::MessageType::Scene);
            }
            return;
        }
        NetworkCoop::SendRetread();
    }
    RetreatReal();
    object().SetActive(false);
    Next();
}

void UIResult::RetreatReal() {
    const bool connected = NetworkManager::isExists() && NetworkManager::Instance()->IsConnected();
    const int tips = connected ? SceneManager::kNoTips : _lose ? kTipsAfterLoss : kTipsAfterWin;
    SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName, tips, kFadeOut, kFadeIn);
}

void UIResult::Next() {
    if (_lose || CampaignManager::NextLevelIsAvailable()) {
        return;
    }
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const eStages next = LevelDictionary::NextStage(CampaignManager::stageIndex());
    const LevelDictionary::Stage* stage = catalogue ? catalogue->GetStage(next) : nullptr;
    // Progress 3 of 10 selects index 3, and a negative progress selects 0; 10 of 10 is finished
    // and leaves the choice alone.
    if (stage && stage->IsAvailable(0) && stage->Progress() < stage->levelCount()) {
        CampaignManager::SetLevel(next, std::max(0, stage->Progress()));
    }
}

bool UIResult::isContinueActive() const { return _continueGroup && _continueGroup->activeSelf(); }

void UIResult::SetContinueActive(bool active) { SetActive(_continueGroup, active); }

bool UIResult::leaderBoardButtonActive() const { return _leaderBoardButton && _leaderBoardButton->activeSelf(); }

void UIResult::SetLeaderBoardButtonActive(bool active) { SetActive(_leaderBoardButton, active); }

}  // namespace zentrox
