/*
 * Keeps track of which clients are ready for battle and keeps their battle clocks in step. Ready
 * messages set a flag on each sender's profile, and isBattleReady combines those flags with
 * battleReadyStarted, which overrides them. For the clock, a client adopts the time it receives
 * and echoes it, and the host turns the echo into a network delay.
 */
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"

namespace zentrox {

void NetworkManagerVosk::SendBattleReady() {
    if (IsWatching()) {
        return;
    }
    MessageWriter writer = StartMessage(eMsgTypeVosk::BattleReady);
    writer.WriteByte(clientId());
    Send(writer, eNetworkChannels::Reliable);
    // Set locally, so isBattleReady can count this client without a message coming back.
    if (BasicProfile* own = GetProfile(clientId())) {
        own->battleReady = true;
    }
}

void NetworkManagerVosk::RecvBattleReady(MessageReader& reader) {
    const int client = reader.ReadByte();
    Log::Info("RecvBattleReady:{0}", client);
    if (BasicProfile* profile = GetProfile(client)) {
        profile->battleReady = true;
    }
}

bool NetworkManagerVosk::isBattleReady() const {
    // A client whose slot is switched off counts as ready, so it cannot hold up the start. An
    // empty profile list is ready too.
    return battleReadyStarted || std::ranges::all_of(basicProfiles, [this](const auto& known) {
               const auto& [client, profile] = known;
               return profile.battleReady || !CheckPlayerVariableJoin(ClientIdToPlayerIndex(client));
           });
}

void NetworkManagerVosk::ClearBattleReady() {
    for (auto& [client, profile] : basicProfiles) {
        profile.battleReady = false;
    }
}

void NetworkManagerVosk::SendBattleReadyStarted() {
    Send(StartMessage(eMsgTypeVosk::BattleRadyStarted), eNetworkChannels::Reliable);
}

void NetworkManagerVosk::RecvBattleReadyStarted(MessageReader& /*reader*/) {
    battleReadyStarted = true;
    CampaignManager::RestartClock();
}

void NetworkManagerVosk::RecvBattleTime(MessageReader& reader) {
    const float time = reader.ReadBoundedFloat();
    if (!BattleManager::isExists()) {
        return;
    }
    BattleManager::Instance()->SetBattleTime(time);
    if (gameMode() != eGameMode::Watching) {
        // The received value goes back unaltered, because the host subtracts it from its own
        // clock.
        SendBattleTimeRes(time);
    }
}

void NetworkManagerVosk::SendBattleTimeRes(float time) {
    MessageWriter writer = StartMessage(eMsgTypeVosk::BattleTimeRes);
    writer.WriteInt16(static_cast<std::int16_t>(clientId()));
    writer.WriteFloat(time);
    Send(kHostClientId, writer, eNetworkChannels::Unreliable);
}

void NetworkManagerVosk::RecvBattleTimeRes(MessageReader& reader) {
    const std::int16_t client = reader.ReadInt16();
    const float echoed = reader.ReadBoundedFloat();
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist(); battle && IsHost()) {
        // The delay covers the way out and back: an echo of 12.0 arriving at raw time 12.1 gives
        // about 0.1.
        battle->SetNetworkDelay(client, battle->battleTimeRaw() - echoed);
    }
}

}  // namespace zentrox
