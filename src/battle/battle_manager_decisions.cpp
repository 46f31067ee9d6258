/*
 * Decides how a round ends, shows and announces the result, and passes it on to those who
 * subscribed. A knock-down leads through OnKnockDown and OnLateFrame to CheckWinner, and a clock
 * that has run out leads to TimeupExec. The host sends its decisions, and a client takes them in
 * through RecvWinner and RecvTimeup. `_isFinished` keeps a decided round from being decided again,
 * until AddMember opens it. The waits between the stages run in real time, so slow motion does not
 * stretch them.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "framework/sound/sound_manager.h"
#include "net/network_manager.h"
#include "online/match_messages.h"
#include "screens/battle/ui_player_hud.h"
#include "screens/battle/ui_time_count.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {
namespace {

using eSystemSound = SoundManager::eSystemSound;

/// Seconds of real time for which each stage of a round's end is shown.
constexpr float finishWaitTime = 3;

// Without a camera manager the list is empty, and slots without a HUD are left out.
std::vector<Ref<UIPlayerHud>> Huds() {
    std::vector<Ref<UIPlayerHud>> huds;
    const Ref<CameraManager> cameras = CameraManager::InstanceIfExist();
    for (int slot = 0; cameras && slot < cameras->camerasCount(); ++slot) {
        huds.push_back(cameras->GetHud(slot));
    }
    std::erase(huds, nullptr);
    return huds;
}

Routine PlayDelay(eSystemSound sound) {
    constexpr float kVoiceDelaySeconds = 0.8f;
    co_await RealSeconds(kVoiceDelaySeconds);
    SoundManager::PlaySystemSound(sound);
}

// An endless campaign gets the same call whoever wins. Elsewhere a result other than P0 or P1 is
// announced as a draw.
eSystemSound FinalVoice(eTEAM_ID winner) {
    if (CampaignManager::isInfinit()) {
        return eSystemSound::Finish;
    }
    if (winner == eTEAM_ID::P0) {
        return eSystemSound::YouWin;
    }
    return winner == eTEAM_ID::P1 ? eSystemSound::YouLose : eSystemSound::Draw;
}

}  // namespace

void BattleManager::OnFrame() {
    _timer.Update();
    // TimeupExec sets `_isFinished` before its first wait, which keeps later frames from starting
    // it again.
    if (!_isFinished && decideTimeUp && UITimeCount::isExists() && UITimeCount::Instance()->isFinished()) {
        StartRoutine(TimeupExec());
    }
}

void BattleManager::OnLateFrame() {
    // The flag must be cleared before the call, because CheckWinner may raise it again to be asked
    // in the next frame.
    if (std::exchange(needKnockDownCheck, false)) {
        CheckWinner();
    }
}

// Only notes the death. Two that fall in the same frame are thus judged together, and can end in a
// draw.
void BattleManager::OnKnockDown(Ref<CreatureBody> creature) {
    _lastLoser = creature;
    needKnockDownCheck = true;
}

bool BattleManager::wasRingOut() const { return _lastLoser && _lastLoser->isRingOut(); }

// Counts the teams that still have someone alive and remembers the last of them. Two or more leave
// the round open, one is the winner, and none leaves UNDEF. Online clients stop at once and wait
// for the host's message.
void BattleManager::CheckWinner() {
    if (_isFinished || _matchSuspended || NetworkManager::isOnlineClient()) {
        return;
    }
    int aliveCount = 0;
    eTEAM_ID winner = eTEAM_ID::UNDEF;
    for (const Team& team : teamMembers) {
        if (IsAliveAny(team.id)) {
            ++aliveCount;
            winner = team.id;
        }
    }
    Log::Info("CheckWinner:{0}", aliveCount);
    if (aliveCount > 1) {
        return;
    }

    // While the spawner has more to send, P0 standing alone has not won yet, so the question is
    // put again each frame. If P0 has fallen too, the enemies win. A campaign also counts a double
    // knock-out as a loss.
    const bool expectsMoreEnemies = CreatureSpawner::isExists() && !CreatureSpawner::Instance()->isFinished();
    if (expectsMoreEnemies && winner == eTEAM_ID::P0) {
        needKnockDownCheck = true;
        return;
    }
    if (expectsMoreEnemies || (CampaignManager::isCampaign() && winner == eTEAM_ID::UNDEF)) {
        winner = eTEAM_ID::P1;
    }

    // The win is not counted until ReloadScene raises onDecision, so this asks whether the match
    // would be over with it.
    const bool final = MatchInfos::CheckFinalDecisionNext(winner);
    Log::Info("AliveTeam:{0}:{1}", winner, final);
    ShowDecision(winner, final);
    _isFinished = true;
    // Must come before SendWinner, whose message carries the stage index.
    MatchInfos::CalcStageRandomIndexIfNeeded();
    SendWinner(winner);
    StartRoutine(ReloadScene(winner));
    PlayWinloseVoice(final, winner, wasRingOut());
}

void BattleManager::ShowDecision(eTEAM_ID winner, bool endsMatch) const {
    for (const Ref<UIPlayerHud>& hud : Huds()) {
        // A HUD that already shows a result keeps it.
        if (hud->isWinLoseShowed()) {
            continue;
        }
        if (endsMatch) {
            hud->SetWinLose(winner);
        } else if (_isTimeup) {
            hud->AddVictory(winner);
        } else {
            hud->SetKO(winner, wasRingOut());
        }
    }
}

void BattleManager::SetWinLoseNetwork(eTEAM_ID winner) {
    const bool final = MatchInfos::CheckFinalDecisionNext(winner);
    ShowDecision(winner, final || MatchInfos::matchCount() == 1);
    PlayWinloseVoice(final, winner, wasRingOut());
}

// The host's way out after time-up. It raises onDecision itself, because ReloadScene does not run
// on this path.
void BattleManager::SetWinLoseOnTimeup(eTEAM_ID winner) {
    // Whoever answers the decision counts the win, so it is in by the time of the next question.
    onDecision.Raise(winner);
    const bool final = MatchInfos::CheckFinalDecision();
    ShowDecision(winner, final || MatchInfos::matchCount() == 1);
    PlayWinloseVoice(final, winner, false);
}

void BattleManager::PlayWinloseVoice(bool final, eTEAM_ID team, bool ringOut) {
    if (final) {
        Log::Info("PlayWinloseVoice:{0}", team);
        StartRoutine(PlayDelay(FinalVoice(team)));
    } else if (!_isTimeup) {
        StartRoutine(PlayDelay(ringOut ? eSystemSound::RingOut : eSystemSound::KnouckOut));
    }
}

// Carries a decided round to its outcome event: it raises the decision, asks for rewards on a P0
// win, waits and hands over to RaiseOutcome.
Routine BattleManager::ReloadScene(eTEAM_ID winner) {
    onDecision.Raise(winner);
    _isInterval = true;
    if (winner != eTEAM_ID::P0 && BgmManager::isExists()) {
        BgmManager::Instance()->FadeOut(finishWaitTime);
    }

    _isAwaitingRewards = false;
    if (winner == eTEAM_ID::P1) {
        beforeOnLose.Raise();
    } else if (winner == eTEAM_ID::P0 && beforeOnWin) {
        // The return value is stored after the call, so a handler that returns true must call the
        // completion later, not from within. A failure ends the wait too: the player sees an
        // error, and the outcome still follows.
        _isAwaitingRewards = beforeOnWin({this, [this](bool success, const std::string& /*error*/) {
                                              _isAwaitingRewards = false;
                                              if (!success && UIDialogNetwork::Instance()) {
                                                  UIDialogNetwork::Instance()->PutConfirm(
                                                      Localization::Get(LocalizedTextKey::UI_SPMONEY_ERROR), nullptr);
                                              }
                                          }});
    }

    // The request runs during this pause. One that takes 1 s costs no extra time; one that takes 5
    // s shows the waiting screen for the last 2.
    co_await RealSeconds(finishWaitTime);
    if (_isAwaitingRewards) {
        co_await WaitForRewards();
    }
    RaiseOutcome(winner);
}

Routine BattleManager::WaitForRewards() {
    // The same pointer goes to Activate and Deactivate. Giving up clears the flag just as the
    // completion does, so the routine goes on to the outcome either way.
    const auto giveUp =
        std::make_shared<const std::function<void()>>(Callback<>{this, [this] { _isAwaitingRewards = false; }});
    UINetworkWaiting::Activate(giveUp, false);
    co_await While([this] { return _isAwaitingRewards; });
    UINetworkWaiting::Deactivate(giveUp);
}

// A win or loss that nobody answers falls through to onDraw, and without subscribers there the
// game returns to the selector scene.
void BattleManager::RaiseOutcome(eTEAM_ID winner) const {
    if (winner == eTEAM_ID::P1 && onLose.hasSubscribers()) {
        onLose.Raise();
    } else if (winner == eTEAM_ID::P0 && onWin.hasSubscribers()) {
        onWin.Raise();
    } else if (onDraw.hasSubscribers()) {
        onDraw.Raise();
    } else {
        SceneManager::LoadWithFade(VoskGameSystem::selectorSceneName);
    }
}

Routine BattleManager::TimeupExec() {
    SendTimeup();
    onTimeup.Raise();
    _isFinished = true;
    _isTimeup = true;
    SetTimeScaleMode(eTimeScaleMode::Slow);
    for (const Ref<UIPlayerHud>& hud : Huds()) {
        hud->SetTimeup(true);
    }
    SoundManager::PlaySystemSound(eSystemSound::Timeup);

    co_await RealSeconds(finishWaitTime);
    // A client stops here, and its result arrives through RecvWinner. The callback is tested again
    // because it may have been taken away during the wait.
    if (NetworkManager::isOnlineClient() || !decideTimeUp) {
        co_return;
    }
    const eTEAM_ID winner = decideTimeUp(*this);
    MatchInfos::CalcStageRandomIndexIfNeeded();
    SendWinner(winner);
    SetWinLoseOnTimeup(winner);
    if (winner != eTEAM_ID::NUM) {
        SoundManager::PlaySystemSound(eSystemSound::Ko);
    }

    co_await RealSeconds(finishWaitTime);
    onTimeUpEnd.Raise();
}

void BattleManager::SendWinner(eTEAM_ID team) const {
    if (!NetworkManager::IsHost()) {
        return;
    }
    Log::Info("SendWinner:{0}", team);
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::Winner);
    // RecvWinner reads in this order: first the team, then the stage index.
    writer.WriteEnum(team);
    writer.WriteByte(StageDictionary::randomIndex);
    NetworkManager::Instance()->Send(writer, eNetworkChannels::Reliable);
}

void BattleManager::RecvWinner(MessageReader& reader) {
    const auto sent = reader.ReadEnum<eTEAM_ID>();
    const int stageIndex = reader.ReadByte();
    // Checked before any state changes, so a message with a bad index leaves the round as it was.
    if (!StageDictionary::Instance()->IsDrawable(stageIndex)) {
        throw MessageError("the drawn stage does not exist");
    }
    // `_isFinished` would not do as the guard here: after time-up it is already set when the
    // winner arrives.
    if (std::exchange(_hasReceivedWinner, true)) {
        return;
    }
    StageDictionary::randomIndex = stageIndex;
    Log::Info("ReadWinner:{0}", sent);

    // A client on team P1 sees the sides swapped: a host's win for P0 is a win for P1 on its
    // screen, and so a loss.
    const eTEAM_ID winner = PlayerInfos::networkTeam() == eTEAM_ID::P1 ? OpposingTeam(sent) : sent;
    if (sent != eTEAM_ID::NUM && _isTimeup) {
        SoundManager::PlaySystemSound(eSystemSound::Ko);
    }
    SetWinLoseNetwork(winner);
    _isFinished = true;
    StartRoutine(ReloadScene(winner));
}

void BattleManager::SendTimeup() const {
    if (NetworkManager::IsHost()) {
        Log::Info("SendTimeup");
        NetworkManager::Instance()->Send(NetworkManager::StartMessage(eMsgTypeVosk::TimeUp),
                                         eNetworkChannels::Reliable);
    }
}

void BattleManager::RecvTimeup(MessageReader& /*reader*/) {
    // The client's own clock may have run out first, in which case the message has nothing left to
    // do.
    if (_isFinished || !decideTimeUp) {
        return;
    }
    StartRoutine(TimeupExec());
    if (UITimeCount::isExists()) {
        UITimeCount::Instance()->ForceTimeup();
    }
}

}  // namespace zentrox
