/*
 * Lays the game's rules over the general session: who may send each message, how many players and
 * clients a room holds, and which scene follows once this device has its id. The start and close
 * overrides set or clear room state, partly static, and hand over to the base class; ForgetRoom is
 * the reset that Close and ClearSession share. RecvId leads to StartTransition, whose routine
 * waits out a running scene change before it loads. In a versus room SendId also sends the rules
 * at once, and calls SendVariable two frames later.
 */
#include "online/network_manager_vosk.h"

#include "battle/effects/effects_manager.h"
#include "framework/localization/localization.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/builtin_settings.h"
#include "framework/startup/initializer.h"
#include "online/match_messages.h"
#include "online/transport/network_transport.h"
#include "online/transport/search_setting.h"
#include "screens/battle/ui_time_count.h"
#include "screens/lobby/ui_network_message.h"

namespace zentrox {
namespace {

// Limits both players and clients in co-op, which makes it one player for each device.
constexpr int kCoopPlayers = 2;

}  // namespace

REGISTER_COMPONENT(NetworkManagerVosk);

void NetworkManagerVosk::Initialize() {
    using enum eMsgTypeVosk;
    NetworkManagerForObjects::Initialize();
    RegisterHandler(RoomInfo, senders::Host, this, &NetworkManagerVosk::RecvRoomRules);
    RegisterHandler(Effect, senders::Anyone, &RecvEffect);
    RegisterHandler(BattleReady, senders::Subject, this, &NetworkManagerVosk::RecvBattleReady);
    RegisterHandler(TimeUpdate, senders::Host, &RecvTimeUpdate);
    RegisterHandler(BattleTime, senders::Host, this, &NetworkManagerVosk::RecvBattleTime);
    RegisterHandler(BattleTimeRes, senders::WideSubject, &RecvBattleTimeRes);
    RegisterHandler(TeamChange, senders::Host, this, &NetworkManagerVosk::RecvTeamChange);
    RegisterHandler(Variable, senders::Subject, this, &NetworkManagerVosk::RecvVariable);
    RegisterHandler(BattleRadyStarted, senders::Host, &RecvBattleReadyStarted);
    RegisterHandler(Surrender, senders::Subject, this, &NetworkManagerVosk::RecvSurrender);
    // The host passes the others' choices on even while its own selection is not open.
    DeclareSenders(UpdateSelector, senders::Subject);
}

void NetworkManagerVosk::RecvEffect(MessageReader& reader) {
    // An effect that arrives while there is no effects manager is dropped, not kept for later.
    if (EffectsManager::isExists()) {
        EffectsManager::Instance()->RecvEffectNetwork(reader);
    }
}

void NetworkManagerVosk::RecvTimeUpdate(MessageReader& reader) {
    const int steps = reader.ReadInt32();
    if (UITimeCount::isExists()) {
        UITimeCount::Instance()->TimeUpdate(steps);
    }
}

bool NetworkManagerVosk::IsOnlineCoop() { return isOnline() && Instance()->gameMode() == eGameMode::Campaign; }

int NetworkManagerVosk::MaximumPlayerCount() const {
    return isCoop() ? kCoopPlayers : PlayerInfos::GetPlayerCount(gameMode());
}

void NetworkManagerVosk::SetMaximumPlayerCount(int count) { PlayerInfos::SetPlayerCount(count, gameMode()); }

int NetworkManagerVosk::MaximumClientCount() const {
    if (isCoop()) {
        return kCoopPlayers;
    }
    // Whole division: four players with two on each device make two clients, and with one on each
    // they make four. Without local players the answer is 0, which avoids dividing by zero.
    return LocalPlayerCount() > 0 ? PlayerInfos::GetPlayerCount(eGameMode::Versus) / LocalPlayerCount() : 0;
}

bool NetworkManagerVosk::Is4Match() {
    const Ref<NetworkManagerVosk> session = InstanceVosk();
    return session && session->IsConnected() && session->is4Match();
}

bool NetworkManagerVosk::isMatchmaking() const {
    // A filled room no longer counts as matchmaking, unless players may sit out; then the search
    // still counts.
    return network().isMatchmaking() && (!network().filledRoom() || IsVariable());
}

bool NetworkManagerVosk::isBusy() const { return NetworkManager::isBusy() || !Initializer::isReady(); }

int NetworkManagerVosk::matchingVersion() const { return BuiltinSettings::BuildVersion(); }

bool NetworkManagerVosk::MsgStorable(std::int16_t msgType) const {
    return NetworkManager::MsgStorable(msgType) || msgType == ToInt(eMsgTypeVosk::UpdateSelector);
}

std::string NetworkManagerVosk::GetLogString(const SendDataLog& log, MessageReader& payload) const {
    const std::optional<eMsgTypeVosk> type = EnumFromInt<eMsgTypeVosk>(log.msgType);
    return type ? Format("{0}:{1}:{2:F}", *type, log.msg, log.time)
                : NetworkManagerForObjects::GetLogString(log, payload);
}

void NetworkManagerVosk::StartHost(const std::string& name, BehaviorAction<bool> result, eGameMode mode,
                                   bool restartEnable, bool lobby, const std::string& password) {
    // Each start function here lowers this. Left over from an earlier close, it would mark a break
    // in the new session as this side's own wish.
    closingSelf = false;
    NetworkManager::StartHost(name, std::move(result), mode, restartEnable, lobby, password);
}

void NetworkManagerVosk::StartHostFriends(const std::string& name) {
    closingSelf = false;
    NetworkManager::StartHostFriends(name);
}

void NetworkManagerVosk::StartAuto(eGameMode mode, BehaviorAction<bool> result) {
    closingSelf = false;
    // StartHost leaves this as it is, since there it is the host's own setting.
    variableMode = false;
    NetworkManager::StartAuto(mode, std::move(result));
}

void NetworkManagerVosk::StartClient(int serverIndex, BehaviorAction<bool> result) {
    closingSelf = false;
    variableMode = false;
    NetworkManager::StartClient(serverIndex, std::move(result));
}

void NetworkManagerVosk::StartClient(const MatchUser& match, BehaviorAction<bool> result) {
    closingSelf = false;
    NetworkManager::StartClient(match, std::move(result));
}

// These values are static and outlive the session, so without the reset the rota's position and
// the sit-out marks would carry over into the next room.
void NetworkManagerVosk::ForgetRoom() {
    teamChangeIndex = 0;
    ClearVariable();
    PlayerInfos::LoadElseLocal();
}

void NetworkManagerVosk::Close(bool intended) {
    ForgetRoom();
    // Or-ed, so that an unintended close following an intended one does not take the wish back.
    closingSelf |= intended;

    PlayerInfoList& players = PlayerInfos::GetPlayerInfos(gameMode());
    // Works on the list that ForgetRoom has just loaded. The first slot goes back to local input
    // and other network slots to the computer; the remaining slots keep their input. An empty list
    // skips the loop, so front() is not called on it.
    for (PlayerInfo& player : players) {
        if (&player == &players.front()) {
            player.SetInputType(eInputType::Local);
        } else if (player.inputType == eInputType::Netw) {
            player.SetInputType(eInputType::Cpu);
        }
    }

    // The former value is put back, not plain false, so a Close nested in another leaves the flag
    // up until the outer one is done.
    const bool wasClosing = std::exchange(isClosing, true);
    NetworkManager::Close(intended);
    isClosing = wasClosing;
    waitingMode = WaitingMode::None;
}

void NetworkManagerVosk::ClearSession() {
    ForgetRoom();
    NetworkManager::ClearSession();
}

void NetworkManagerVosk::CloseAllClient() {
    closingSelf = true;
    NetworkManager::CloseAllClient();
}

void NetworkManagerVosk::SetSearchFilter(const SearchSetting* setting) {
    network().SetFilter(setting ? std::optional(setting->CreateFilter()) : std::nullopt);
}

void NetworkManagerVosk::SendId(int index, int id) {
    NetworkManager::SendId(index, id);
    // Outside versus the id is all that is sent from here.
    if (gameMode() != eGameMode::Versus) {
        return;
    }
    SendRoomInfo();
    if (is4Match()) {
        SendTeamChange();
    }
    StartRoutine(SendVariableSoon());
}

Routine NetworkManagerVosk::SendVariableSoon() {
    co_await NextFrame{};
    co_await NextFrame{};
    SendVariable();
}

void NetworkManagerVosk::RecvId(MessageReader& reader) {
    NetworkManager::RecvId(reader);
    if (!IsConnected()) {
        return;  // it has turned down a spectator's seat
    }
    if (isCoop()) {
        waitingMode = WaitingMode::None;
        TransitionToCampaign();
    } else if (TransitionToVersus()) {
        // Set only when a transition has begun. If the selection is open already, the mode keeps
        // its value.
        waitingMode = WaitingMode::Versus;
    }
}

void NetworkManagerVosk::OnRecvProfile(const BasicProfile& profile) {
    if (isCoopHost()) {
        const std::string news = Format(Localization::Get(LocalizedTextKey::ONLINE_CONNECTED_MSG), profile.GetName());
        UINetworkMessage::Instance()->Set(news, UINetworkMessage::MessageType::Perisit, kNewsSeconds);
    }
}

void NetworkManagerVosk::FilledPlayers() {
    if (waitingMode == WaitingMode::Versus) {
        TransitionToVersus();
    }
    // The action is taken out of the member before it runs, so it is called once even if it leads
    // back here, and a new one that it installs is not wiped.
    std::exchange(filledPlayers, {}).Do(waitingMode);
    NetworkManager::FilledPlayers();
}

bool NetworkManagerVosk::TransitionToCampaign() {
    // Loads the save even when the home scene is open already and the call then answers false.
    SaveDataManager::Instance()->Load();
    return StartTransition("selector_home");
}

bool NetworkManagerVosk::StartTransition(const std::string& scene) {
    if (SceneManager::LevelName() == scene) {
        return false;
    }
    StartRoutine(Transition(scene));
    return true;
}

// Takes the name by value, because the routine lives on after StartTransition has returned and a
// reference to the caller's string could dangle.
Routine NetworkManagerVosk::Transition(std::string scene) {
    while (SceneManager::IsSceneChanging() || SceneManager::isInLoad()) {
        co_await NextFrame{};
    }
    // Asked again after the wait, since the change that was running may have led to this very
    // scene, which would then be loaded twice.
    if (SceneManager::LevelName() != scene) {
        SceneManager::LoadWithFade(scene);
    }
}

}  // namespace zentrox
