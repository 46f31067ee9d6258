/*
 * Decides when the selection ends and hands the players over to the battle. CheckDone and the
 * online countdown in OnStep follow the slots' states; Done then settles the stage, and
 * LoadBattleStage fills in the match data. Online only the host goes on from Done, holding the
 * vote and sending the start to the others. Practice readies the first slot alone. Both ways go
 * through LoadScene, whose _done flag lets just one scene change through.
 */
#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "battle/log/battle_log_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "online/account/accounts.h"
#include "online/network_manager_vosk.h"
#include "online/vote_class.h"
#include "screens/versus/ui_versus_settings.h"

namespace zentrox {

namespace {

int SideOf(const PlayerInfo& player) { return player.teamId() == eTEAM_ID::P0 ? 0 : 1; }

}  // namespace

// Outside a variable room each slot counts. Inside one it must have joined and, except for the
// first slot, have been heard from, so an empty seat does not hold up the start.
bool UISelector::IsPresent(int slot) const {
    return !NetworkManagerVosk::IsVariable() ||
           ((slot == 0 || isReceived[slot]) && NetworkManagerVosk::CheckPlayerVariableJoin(slot));
}

void UISelector::CheckDone() {
    std::array<bool, 2> hasSide{};
    for (int slot = 0; slot < playerCount(); ++slot) {
        if (!IsPresent(slot)) {
            continue;
        }
        if (playerStates[slot] != eSTATE::FINISHED) {
            return;
        }
        hasSide[SideOf(GetPlayerInfo(slot))] = true;
    }
    // Needs a finished player on each side: if all who are present share a team, nothing starts
    // even when they have finished.
    if (hasSide[0] && hasSide[1]) {
        Done();
    }
}

void UISelector::Finish() {
    // Online only the leading slots are finished, one for each local player: with two local
    // players of four, slots 0 and 1.
    const int count =
        isOnline() ? std::min(NetworkManager::Instance()->LocalPlayerCount(), playerCount()) : playerCount();
    for (int slot = 0; slot < count; ++slot) {
        SetPlayerState(slot, eSTATE::FINISHED);
    }
    if (isOnline()) {
        isNetworkDirty = true;
    } else {
        Done();
    }
}

void UISelector::Done() {
    // A scene change that is under way would swallow the one to the stage.
    if (_done || SceneManager::IsSceneChanging()) {
        return;
    }
    StageCache();

    if (!isOnline()) {
        CheckRandom();
        LoadBattleStage();
    } else if (NetworkManager::IsHost() && NetworkManager::Instance()->IsConnected()) {
        // The result replaces the host's own stage first, because CheckRandom and LoadBattleStage
        // both read _stageIndex.
        _stageIndex = VoteForStage();
        CheckRandom();
        SendVersusStart();
        LoadBattleStage();
    }
}

int UISelector::VoteForStage() {
    VoteClass vote;
    for (int slot = 0; slot < playerCount(); ++slot) {
        if (NetworkManagerVosk::CheckPlayerVariableJoin(slot)) {
            const int stage = GetElement(slot)->stageIndex();
            // A panel with a negative stage votes for the one shown here: with 3 here, panels at
            // -1, -1 and 5 give the votes 3, 3 and 5.
            vote.AddVote(stage < 0 ? _stageIndex : stage);
        }
    }
    return vote.GetResult();
}

void UISelector::CheckRandom() {
    MatchInfos::stageIndex = _stageIndex;
    MatchInfos::CalcStageRandomIndexIfNeeded();
}

void UISelector::Practice() {
    if (_done || !_practiceDialog || isOnline() || SceneManager::IsSceneChanging()) {
        return;
    }
    _practiceDialog->Put(Localization::Get("VS_PRACTICE_ASK"), {this, &UISelector::StartPractice}, {});
}

void UISelector::StartPractice() {
    // Tested again, because a scene change may have begun between the question and its answer.
    if (_done || SceneManager::IsSceneChanging()) {
        return;
    }
    CampaignManager::ClarLevelIndex();
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    UIVersusSettings::showSettings = false;
    PrepareSlot(0);
    LoadScene(StageDictionary::Instance()->GetStageInfo(TutorialPractice::levelIndex).sceneName());
}

void UISelector::LoadBattleStage() {
    MatchInfos::stageIndex = _stageIndex;
    BattleInitializer::battleMode = BattleInitializer::BattleMode::VERSUS;
    CampaignManager::ClarLevelIndex();
    LoadScene(StageDictionary::Instance()->GetStageInfo(_stageIndex).sceneName());
    UIVersusSettings::showSettings = false;

    for (int slot = 0; slot < playerCount(); ++slot) {
        // Hiding the camera can bring the panel's background up, so the background has to be
        // hidden after it.
        GetElement(slot)->SetCameraVisible(false);
        GetElement(slot)->SetBackGroundVisible(false);
        PrepareSlot(slot);
    }
    PlayerInfos::CalcFromNetwork();
    if (!isOnline()) {
        PlayerInfos::SetRule(playerCount() == kMaxPlayers ? eMatchRule::Vs_Tag : eMatchRule::Vs_Solo, gameMode);
    }
    MatchInfos::ClearWinCount();

    const BattleLog* log = BattleLogManager::RecordProfile();
    if (isRankMatch()) {
        Accounts::SetCurrentMatch(log, eTEAM_ID::UNDEF);
    }
}

void UISelector::LoadScene(const std::string& scene) {
    // The exchange sets the flag and tells whether it was set already, so a second call neither
    // saves nor loads.
    if (!std::exchange(_done, true)) {
        SaveDataManager::Instance()->Save();
        SceneManager::LoadWithFade(scene);
    }
}

void UISelector::PrepareSlot(int slot) {
    constexpr auto kEverySkill = static_cast<eSkillFlags>(126);
    PlayerInfo& player = GetPlayerInfo(slot);
    const auto& levels = LevelDictionary::Instance()->versusParams();
    const bool isComputer = player.inputType == eInputType::Cpu;

    // A human takes the table's first entry. A computer's level is held within the table: with
    // three entries, level 5 takes entry 2.
    player.SetUnitparamObj(levels.at(isComputer ? std::clamp<int>(player._aiLevel, 0, std::ssize(levels) - 1) : 0));
    player.SetSkillFlags(Configure::versusHyperMode() ? kEverySkill : eSkillFlags::None);
    if (slot == 0 && !isComputer && !NetworkManager::Instance()->IsWatching()) {
        player.uniqueName = isOnline() ? Accounts::GetUserName(0) : "";
    }
}

// A side on which nobody joins counts as -1, so that no countdown runs without two sides.
int UISelector::CountCompleteSides() {
    const bool isByTeam = NetworkManagerVosk::IsVariable() ||
                          (NetworkManagerVosk::Is4Match() && NetworkManagerVosk::teamChangeIndex != 0);

    std::array<int, 2> joined{};
    std::array<int, 2> finished{};
    for (int slot = 0; slot < playerCount(); ++slot) {
        if (IsPresent(slot)) {
            const int side = isByTeam ? SideOf(GetPlayerInfo(slot)) : slot >= playerCount() / 2;
            ++joined[side];
            finished[side] += playerStates[slot] == eSTATE::FINISHED;
        }
    }
    // A side scores 1 when all who joined have finished, 0 while some have not, and -1 when empty.
    // A sum of 1 therefore means that one side waits for the other (1 + 0); a finished side facing
    // an empty one gives 0, and two finished sides give 2.
    const auto score = [&](int side) { return joined[side] == 0 ? -1 : finished[side] == joined[side]; };
    return score(0) + score(1);
}

// Online, once one side is ready the other has only so long.
void UISelector::OnStep() {
    if (!isOnline() || _done) {
        return;
    }
    bool isRoomFull = true;
    for (int slot = 0; slot < playerCount() && !NetworkManagerVosk::IsVariable(); ++slot) {
        isRoomFull &= GetElement(slot)->isVisible();
    }

    // A lapse in any of these conditions restores the full time, so the countdown does not resume
    // where it stopped.
    if (CountCompleteSides() != 1 || !isRoomFull || !NetworkManager::Instance()->IsConnected()) {
        _timeLimit = TIME_LIMIT;
        SetTimeCountActive(false);
    } else if (_timeLimit > 0) {
        // Clamping at zero makes the equality test below exact. Finish runs once per countdown,
        // because a limit of zero no longer enters this branch.
        _timeLimit = std::max(_timeLimit - Time::delta(), 0.0f);
        if (_timeLimit == 0) {
            Finish();
        }
        SetTimeCount(_timeLimit);
    }
}

void UISelector::SetTimeCount(float seconds) {
    SetTimeCountActive(true);
    if (_timeCount) {
        // Rounds up, so that 0.3 seconds left still reads 1.
        _timeCount->SetText(FormatNumber(CeilToInt(seconds)));
    }
}

void UISelector::SetTimeCountActive(bool active) {
    if (_timeCount) {
        _timeCount->object().SetActive(active);
    }
}

}  // namespace zentrox
