/*
 * Brings a match or session to an end after a surrender or a lost connection. OnDisconnected first
 * removes the departed client's fighter, then picks one of three routes: EndMatch inside a battle,
 * EndSession outside one, or ReportDeparture when play can go on. EndMatch has SettleRankMatch
 * decide a ranked result and WithCause finish the text before the player confirms a dialog. The
 * flags closingSelf and Rematch steer whether a dialog appears and what it says, and network
 * clean-up follows through DisconnectedPostProcess.
 */
#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/log/battle_log_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/body/creature_body.h"
#include "framework/localization/localization.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "net/network_platform_identity.h"
#include "online/account/accounts.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"
#include "online/transport/network_transport.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_network_message.h"
#include "screens/versus/ui_versus_settings.h"

namespace zentrox {
namespace {

using enum LocalizedTextKey;

// The winner is named from this machine's viewpoint: P0 is the own side and P1 the opposing one,
// whatever the network team numbers are. It also turns off showSettings, which matters to the
// order of steps in EndMatch.
void AwardMatch(eTEAM_ID winner) {
    MatchInfos::SetDummyWin(winner);
    BattleLogManager::DummyWin(winner);
    UIVersusSettings::showSettings = false;
}

void ReturnToSelector(Callback<> onFinish = {}) {
    SceneManager::LoadWithFadeQueue(VoskGameSystem::selectorSceneName, SceneManager::kNoTips,
                                    SceneManager::kFadeOutSeconds, SceneManager::kFadeInSeconds, LoadMode::Single,
                                    std::move(onFinish));
}

/// Also while a stage is still loading.
bool IsInBattle() {
    return BattleManager::isExists() || StageDictionary::Instance()->IsBattleScene(SceneManager::LastLevel());
}

}  // namespace

void NetworkManagerVosk::SendSurrender() {
    Log::Info("SendSurrender");
    MessageWriter writer = StartMessage(eMsgTypeVosk::Surrender);
    writer.WriteByte(clientId());
    Send(writer, eNetworkChannels::Reliable);
    // Giving up hands the win to the other side at once, and this peer leaves without a dialog,
    // while the receivers leave once they confirm theirs.
    AwardMatch(eTEAM_ID::P1);
    ReturnToSelector();
}

void NetworkManagerVosk::RecvSurrender(MessageReader& reader) {
    Log::Info("RecvSurrender");
    const int client = reader.ReadIndex(MAX_CLIENT);
    // A surrender on the own team is a loss here, any other a win. A watcher has MyNetworkTeam 0,
    // so it sees a surrender by team 0 as P1 winning.
    AwardMatch(ClientIdToNetworkTeam(client).team == MyNetworkTeam() ? eTEAM_ID::P1 : eTEAM_ID::P0);
    // Makes isBattleReady true from now on, so a wait for ready flags does not hang on the client
    // that gave up.
    battleReadyStarted = true;

    const BasicProfile* profile = GetProfile(client);
    const std::string text = Format("{0}:{1}", Localization::Get(UI_SURRENDER), profile ? profile->GetName() : "");
    UIDialogNetwork::Instance()->PutConfirm(text, [] { ReturnToSelector(); });
}

std::string NetworkManagerVosk::GetDisconnectMessage(eDisconnectReason reason) {
    // A pending rematch outranks the reason, so callers must fetch this text before they reset
    // Rematch.
    if (Rematch) {
        return Localization::Get(ONLINE_REMATCH_FAILED);
    }
    return Localization::Get(reason == eDisconnectReason::JoinFailed ? ONLINE_JOINFAILED : ONLINE_DISCONNECTED);
}

void NetworkManagerVosk::OnDisconnected(int client, eDisconnectReason reason) {
    const bool isVersus = gameMode() == eGameMode::Versus;
    // In variable mode the slot outlives its client, so its parameters are cleared here, ahead of
    // the checks that may return early.
    if (isVersus && IsVariable()) {
        PlayerInfos::SetPlayerInfo(ClientIdToPlayerIndex(client), eGameMode::Versus).ClearParam(true);
    }
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // Fighters are removed while this peer still has its connection; if the connection itself is
    // gone, the whole match ends below instead.
    if (battle && IsConnected()) {
        RemoveFighterOf(client);
    }
    // Once the deciding round of a ranked match is finished, the result stands, and a departure
    // needs neither dialog nor settlement.
    if (isVersus && battle && battle->isFinished() && isRankMatch() && MatchInfos::CheckFinalDecision()) {
        return;
    }

    const bool inBattle = IsInBattle();
    const bool hostLeft = client == kHostClientId;
    // A battle ends when the host leaves, this peer is cut off, or a versus side has nobody left.
    // In a two against two match, losing one player leads to ReportDeparture, and losing the
    // partner as well leads here. A co-op host takes neither ending route and carries on alone.
    if (!isCoopHost() && inBattle && (hostLeft || !IsConnected() || (isVersus && LeavesASideEmpty(client)))) {
        // Outside battle, a guest's departure ends the session for a host that is not matchmaking.
        // Other guests merely get the news.
        EndMatch(client, reason);
    } else if (!isCoopHost() && !inBattle && (hostLeft || (isHost() && !isMatchmaking()))) {
        EndSession(client, reason);
    } else {
        ReportDeparture(client, inBattle);
    }
}

void NetworkManagerVosk::RemoveFighterOf(int client) {
    Log::Info("OnDisconnected:{0}", client);
    const Ref<NetworkPlatformIdentity> identity = GetObject(GetPlayerNetworkId(client, 0));
    if (!identity) {
        return;
    }
    if (const Ref<CreatureBody> body = identity->GetComponent<CreatureBody>()) {
        // The flag goes on before KillForce so that it already holds when the body dies, and the
        // object is removed last, once the body is no longer needed.
        body->SetFlag(CreatureBody::BodyFlags::RecoverDisabe);
        body->KillForce();
    }
    RemoveObject(identity);
}

bool NetworkManagerVosk::LeavesASideEmpty(int client) const {
    const PlayerInfoList& players = PlayerInfos::GetPlayerInfos(eGameMode::Versus);
    std::array<bool, 2> isManned{};
    for (int slot = 0; slot < std::ssize(players); ++slot) {
        const int owner = NetworkIdToClientAndLocalId(players[slot].networkId).client;
        // The leaving client is excluded by id, because it may still be listed as existing. Slots
        // that are switched off do not man a side either.
        if (owner != client && CheckPlayerVariableJoin(slot) && IsClientExists(owner)) {
            isManned[players[slot].teamId() == eTEAM_ID::P0 ? 0 : 1] = true;
        }
    }
    // With clients 0 and 1 against 2 and 3, losing 3 gives false while 2 remains, and true if 2
    // has already gone. An empty player list gives true.
    return !isManned[0] || !isManned[1];
}

void NetworkManagerVosk::EndMatch(int client, eDisconnectReason reason) {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // While a scene is changing and no win has been counted yet, a ranked match is not settled, so
    // a drop during the first load costs nobody a result.
    const bool isRanked = isRankMatch() && BattleInitializer::battleMode == BattleInitializer::BattleMode::VERSUS &&
                          !IsWatching() && (MatchInfos::allWinCount() > 0 || !SceneManager::IsSceneChanging());
    std::string text = Localization::Get(ONLINE_DISCONNECTED);

    if (isRanked || (battle && battle->isOnlineStarted())) {
        // The battle can be null here, since IsInBattle is also true while a stage loads.
        if (battle) {
            battle->SetTimeScaleMode(BattleManager::eTimeScaleMode::Paused);
        }
        // A peer that is closing on its own account skips the settlement and the dialog.
        if (closingSelf) {
            LeaveForSelector();
            return;
        }
        // Several peers can drop one after another. The first call suspends the match, and later
        // ones stop here, so the result is not awarded twice and no second dialog opens.
        if (battle && battle->matchSuspended()) {
            return;
        }
        if (battle) {
            battle->SetMatchSuspended(true);
        }
        SetMatchOpened(false);
        // Must come before SettleRankMatch: when that declares a winner, AwardMatch turns the
        // settings off again.
        UIVersusSettings::showSettings = true;
        if (isRanked) {
            text = SettleRankMatch(reason);
        }
    }
    text = WithCause(std::move(text), client, reason);

    // Runs after the settlement, and also for a rank match that was not settled above.
    if (isRankMatch()) {
        Accounts::SetCurrentMatch(nullptr, eTEAM_ID::UNDEF);
    }
    // The session stays until the player confirms, unlike in EndSession, which clears it before
    // the dialog.
    UIDialogNetwork::Instance()->PutConfirm(text, {this, [this] {
                                                       ClearSession();
                                                       LeaveForSelector();
                                                   }});
    Rematch = false;
}

std::string NetworkManagerVosk::SettleRankMatch(eDisconnectReason reason) {
    const bool isAlive = network().isNetworkAlive();
    Log::Info("Rankmatch Disconnected:{0}", isAlive);

    // The one who leaves never wins, whether or not the account counts it as a loss.
    if (reason == eDisconnectReason::SelfLeftRoom || MatchInfos::onlineSelfDisconnect) {
        if (Accounts::disconnectCheck()) {
            AwardMatch(eTEAM_ID::P1);
        }
    } else if (reason == eDisconnectReason::OpponentLeftRoom || isAlive) {
        // A working network here means the fault lies with the other side, so this side wins. If
        // the own network is down and no reason names the opponent, no winner is declared.
        AwardMatch(eTEAM_ID::P0);
        return Localization::Get(UI_SURRENDER);
    }
    return Localization::Get(ONLINE_DISCONNECTED);
}

std::string NetworkManagerVosk::WithCause(std::string text, int client, eDisconnectReason reason) {
    // Checked first, because with the own network down the departed client is not to blame.
    if (!network().isNetworkAlive()) {
        return text + "\n" + Localization::Get("ONLINE_SERVICE_LOST");
    }
    // Whoever left on its own, closed its game or went silent; a join that failed has said so.
    const BasicProfile* profile = GetProfile(client);
    const std::string name = profile ? profile->GetName() : "";
    if (!name.empty() && (reason == eDisconnectReason::OpponentLeftRoom || reason == eDisconnectReason::General)) {
        return text + "\n" + Format(Localization::Get(ONLINE_DISCONNECTED_MSG), name);
    }
    return text;
}

void NetworkManagerVosk::LeaveForSelector() {
    // The clean-up is passed along as the finish callback of the scene load instead of running
    // right here.
    ReturnToSelector({this, [this] { network().DisconnectedPostProcess(); }});
}

void NetworkManagerVosk::EndSession(int client, eDisconnectReason reason) {
    // The error was already handled or the player is leaving by choice, so there is nothing to
    // confirm.
    if (reason == eDisconnectReason::ErrorHandled || closingSelf) {
        network().DisconnectedPostProcess();
    } else {
        // First, because closing comes back here for every peer that is left, and ends the rematch.
        const std::string text = reason == eDisconnectReason::JoinFailed
                                     ? GetDisconnectMessage(reason)
                                     : WithCause(GetDisconnectMessage(reason), client, reason);
        ClearSession();
        // Takes down any departure news, so it does not stay up beside the dialog.
        UINetworkMessage::Instance()->SetMessageActive(false);
        UIDialogNetwork::Instance()->PutConfirm(text, {this, [this] { network().DisconnectedPostProcess(); }});
    }
    Rematch = false;
}

void NetworkManagerVosk::ReportDeparture(int client, bool inBattle) {
    const BasicProfile* profile = GetProfile(client);
    // Ids up to the host's are ignored, as is a client without a profile, since the news needs a
    // name.
    if (client <= kHostClientId || !profile) {
        return;
    }
    if (isCoopHost()) {
        SetMatchOpened(true);  // a new partner joins the campaign where it stands, in a battle too
    } else if (inBattle && isHost()) {
        SetMatchOpened(false);
    }
    if (!closingSelf && !isClosing) {
        const std::string news = Format(Localization::Get(ONLINE_DISCONNECTED_MSG), profile->GetName());
        UINetworkMessage::Instance()->Set(news, UINetworkMessage::MessageType::Perisit, kNewsSeconds);
    }
}

}  // namespace zentrox
