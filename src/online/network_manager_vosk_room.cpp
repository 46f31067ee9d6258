/*
 * Shares the room's rules and works out where each client sits. Rules, team rotation and sit-out
 * flags travel as reliable messages, each read in the order it was written. Seats start from the
 * fixed pairing in ClientIdToNetworkTeam4Base; the functions with Base in their name ignore the
 * rotation, while ClientIdToNetworkTeam applies teamChangeIndex in a four-player match. Position
 * ids follow the rotated seat, but local player slots follow the fixed one.
 */
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/settings/builtin_settings.h"
#include "framework/settings/configure.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"

namespace zentrox {
namespace {

constexpr int kDuelPlayers = 2;
constexpr int kTagPlayers = 4;

// Decides both whether the zone flag is written and whether it is read, so the two peers must
// agree on it or the message no longer matches its reader.
bool RulesHoldTheZone() {
    constexpr int kFirstVersionWithZone = 7;
    return BuiltinSettings::BuildVersionCheck(kFirstVersionWithZone);
}

}  // namespace

void NetworkManagerVosk::SendRoomInfo() {
    Log::Info("SendRoomInfo");
    MessageWriter writer = StartMessage(eMsgTypeVosk::RoomInfo);
    writer.WriteByte(PlayerInfos::GetPlayerCount(gameMode()));
    // Sent as a signed 16-bit number, so the time must not exceed 32767; the receiver refuses a
    // negative one.
    writer.WriteInt16(static_cast<std::int16_t>(MatchInfos::matchTimeVersus()));
    writer.WriteBool(Configure::versusHyperMode());
    writer.WriteByte(Configure::versusMatchCount());
    if (RulesHoldTheZone()) {
        writer.WriteBool(Configure::versusZone());
    }
    Send(writer, eNetworkChannels::Reliable);
}

void NetworkManagerVosk::RecvRoomRules(MessageReader& reader) {
    Log::Info("RecvRoomInfo");
    const int playerCount = reader.ReadByte();
    const int seconds = reader.ReadInt16();
    const bool hasHyper = reader.ReadBool();
    const int wins = reader.ReadByte();
    // The short circuit matters: the flag is read only when the rules carry it.
    const bool hasZone = RulesHoldTheZone() && reader.ReadBool();
    // Checked before anything is stored, so a refused message leaves the current rules untouched.
    if ((playerCount != kDuelPlayers && playerCount != kTagPlayers) || seconds < 0) {
        throw MessageError("no match has such rules");
    }

    SetMaximumPlayerCount(playerCount);
    PlayerInfos::SetRule(MaximumPlayerCount() == kDuelPlayers ? eMatchRule::Vs_Solo : eMatchRule::Vs_Tag, gameMode());
    if (!isCoop()) {
        MatchInfos::SetMatchTime(seconds);
    }
    // A rank match keeps its own hyper and match count settings, whatever the message says.
    if (!isRankMatch()) {
        Configure::SetVersusHyperMode(hasHyper);
        Configure::SetVersusMatchCount(wins);
    }
    if (RulesHoldTheZone()) {
        Configure::SetVersusZone(hasZone);
    }
    // Raised last, so listeners find all the new rules in place.
    onRecvRules.Raise();
}

// No session counts as a duel, which lets callers use Instance() once this has returned false.
bool NetworkManagerVosk::IsDuel() { return !isExists() || Instance()->MaximumPlayerCount() <= kDuelPlayers; }

bool NetworkManagerVosk::HasOwnTeam() {
    return isExists() && Instance()->gameMode() != eGameMode::Campaign && !Instance()->IsWatching();
}

TeamSeat NetworkManagerVosk::ClientIdToNetworkTeamBase(int client) {
    // In a duel the client id is the team: client 1 sits at {1, 0}, whereas among four it would be
    // the host's partner at {0, 1}.
    return IsDuel() ? TeamSeat{client, 0} : ClientIdToNetworkTeam4Base(client);
}

TeamSeat NetworkManagerVosk::ClientIdToNetworkTeam(int client) {
    const Ref<NetworkManagerVosk> session = InstanceVosk();
    return session && session->is4Match() ? ClientIdToNetworkTeam4(client) : ClientIdToNetworkTeamBase(client);
}

TeamSeat NetworkManagerVosk::ClientIdToNetworkTeam4(int client) {
    TeamSeat seat = ClientIdToNetworkTeam4Base(client);
    // With teamChangeIndex 1, client 1 moves from {0, 1} to {1, 0}, client 2 to {1, 1} and client
    // 3 to {0, 1}, beside the host. Three steps restore the start.
    for (int step = 0; step < teamChangeIndex; ++step) {
        seat = TeamChangeNext(seat);
    }
    return seat;
}

int NetworkManagerVosk::MyNetworkTeamBase() {
    // Without a session, in a campaign and for a watcher, the team is 0.
    return HasOwnTeam() ? ClientIdToNetworkTeamBase(Instance()->clientId()).team : 0;
}

int NetworkManagerVosk::MyNetworkTeam() {
    return HasOwnTeam() ? ClientIdToNetworkTeam(Instance()->clientId()).team : 0;
}

int NetworkManagerVosk::NetworkIdToPositionId(int networkId) {
    // A spectator counts itself among the players, and would take a duel for more.
    if (IsDuel() || Instance()->CurrentPlayerCount() <= kDuelPlayers) {
        return networkId - 1;
    }
    const auto [client, localIndex] = NetworkIdToClientAndLocalId(networkId);
    const TeamSeat seat = ClientIdToNetworkTeam(client);
    // Team 0 takes the even positions and team 1 the odd ones: team 1, seat 1, local player 0
    // gives 1 + (0 + 1) * 2 = 3.
    return seat.team + (localIndex + seat.index) * 2;
}

// Slots are relative to the viewer: itself first, or the host for a watcher, then the partner,
// then the opponents. With one local player and two per team, client 2 sees itself at 0, client 3
// at 1, client 0 at 2 and client 1 at 3.
int NetworkManagerVosk::ClientIdToPlayerIndex(int client) const {
    if (client == (IsWatching() ? kHostClientId : clientId())) {
        return 0;
    }
    const TeamSeat seat = ClientIdToNetworkTeam4Base(client);
    return seat.team == MyNetworkTeamBase() ? LocalPlayerCount() : seat.index + TeamPlayerCount();
}

bool NetworkManagerVosk::SetChangeTeam(int index) {
    // Rotation needs the host and four players present; variable mode lifts the second condition.
    if (!isHost() || (CurrentPlayerCount() < kTagPlayers && !variableMode)) {
        return false;
    }
    teamChangeIndex = index;
    SendTeamChange();
    return true;
}

void NetworkManagerVosk::SendTeamChange() {
    MessageWriter writer = StartMessage(eMsgTypeVosk::TeamChange);
    writer.WriteByte(teamChangeIndex);
    Send(writer, eNetworkChannels::Reliable);
}

void NetworkManagerVosk::RecvTeamChange(MessageReader& reader) {
    // The message holds the total number of steps, not one more step, so receiving it twice
    // changes nothing.
    teamChangeIndex = reader.ReadByte();
    onRecvTeamChange.Raise();
}

bool NetworkManagerVosk::IsVariable() {
    return variableMode && isOnline() && Instance()->sessionType() != eSessionType::RankMatch;
}

void NetworkManagerVosk::TogglePlayerVariableJoin(int slot) {
    playerDisaleFilter.at(slot) = !playerDisaleFilter.at(slot);
    if (isOnline()) {
        InstanceVosk()->SendVariable();
    }
}

void NetworkManagerVosk::SendVariable() {
    MessageWriter writer = StartMessage(eMsgTypeVosk::Variable);
    writer.WriteByte(clientId());
    writer.WriteBool(variableMode);
    // Slot 0 is the sender's own place; the receiver finds its matching slot from the client id.
    writer.WriteBool(playerDisaleFilter[0]);
    Send(writer, eNetworkChannels::Reliable);
}

void NetworkManagerVosk::RecvVariable(MessageReader& reader) {
    const int client = reader.ReadIndex(MAX_CLIENT);
    const bool mode = reader.ReadBool();
    const bool sitsOut = reader.ReadBool();

    // The mode is the host's to decide; from others just the sit-out flag counts.
    if (client == kHostClientId) {
        variableMode = mode;
    }
    // Slot 0 is a player's own choice and is not overwritten. For a watcher it belongs to the
    // host, so it is accepted.
    if (const int slot = ClientIdToPlayerIndex(client); slot > 0 || IsWatching()) {
        playerDisaleFilter.at(slot) = sitsOut;
    }
}

}  // namespace zentrox
