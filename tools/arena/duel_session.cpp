/*
 * Sets up a two-player duel over a given transport and has each side tell the other its fighter,
 * with no selection screen between. Install swaps this session in for the game's own, then Host or
 * Join opens the link. Announce and RecvEntry both store through Enter, and TakeSeats turns the
 * stored entries into player slots, so it must wait for isAgreed.
 */
#include "arena/duel_session.h"

#include "framework/match/player_infos.h"
#include "framework/settings/vosk_game_system.h"
#include "online/transport/network_transport.h"

namespace zentrox {

REGISTER_COMPONENT(DuelSession);

SceneObject& DuelSession::Uninstall() {
    const Ref<NetworkManager> former = NetworkManager::Instance();
    // Taken before the component is destroyed, as the new session is added to this same object.
    SceneObject& holder = former->object();
    DestroyNow(former);
    return holder;
}

void DuelSession::Prepare(DuelSession& session, std::unique_ptr<INetworkTransport> transport) {
    session.UseTransport(std::move(transport));
    PlayerInfos::SetRule(eMatchRule::Vs_Solo, eGameMode::Versus);
    VoskGameSystem::selectorSceneName = "selector_vs";
}

void DuelSession::Initialize() {
    NetworkManagerVosk::Initialize();
    RegisterHandler(eMessage::Entry, senders::Subject, this, &DuelSession::RecvEntry);
}

bool DuelSession::Host() {
    // Read as soon as StartHost returns, so an answer that comes later counts as false.
    bool isOpen = false;
    StartHost("arena", {[&isOpen](bool success) { isOpen = success; }, this}, eGameMode::Versus, false, true, "");
    return isOpen;
}

bool DuelSession::Join() {
    bool isOpen = false;
    StartClient(0, {[&isOpen](bool success) { isOpen = success; }, this});
    return isOpen;
}

void DuelSession::Announce(const FighterChoice& fighter, const std::string& stageName) {
    MessageWriter writer = StartMessage(eMessage::Entry);
    writer.WriteByte(clientId());
    writer.WriteString(fighter.ToString());
    writer.WriteString(stageName);
    Send(writer, eNetworkChannels::Reliable);
    // The own entry is stored too, as isAgreed needs two.
    Enter(clientId(), fighter, stageName);
}

void DuelSession::RecvEntry(MessageReader& reader) {
    const int client = reader.ReadIndex(2);
    const std::string fighter = reader.ReadString();
    const std::string stageName = reader.ReadString();
    try {
        // Parse throws before Enter runs, so a malformed fighter leaves the stored entries
        // unchanged.
        Enter(client, FighterChoice::Parse(fighter), stageName);
    } catch (const std::invalid_argument& error) {
        throw MessageError(error.what());
    }
}

void DuelSession::Enter(int client, const FighterChoice& fighter, const std::string& stageName) {
    // A repeated entry replaces the earlier one.
    _fighters[client] = fighter;
    if (client == kHostClientId) {
        _stage = stageName;
    }
}

void DuelSession::TakeSeats(eInputType input) const {
    PlayerInfos::SetPlayerCount(2, eGameMode::Versus);
    for (const int client : {clientId(), opponentId()}) {
        const bool isOwn = client == clientId();
        // On client 1, fighter 1 takes slot 0 and fighter 0 slot 1.
        PlayerInfo& info = *PlayerInfos::GetPlayerInfo(isOwn ? 0 : 1, eGameMode::Versus);
        fighter(client).Fill(info, isOwn ? input : eInputType::Netw);
        info.SetNetworkId(static_cast<int16_t>(GetPlayerNetworkId(client, 0)));
    }
    PlayerInfos::CalcFromNetwork();
}

}  // namespace zentrox
