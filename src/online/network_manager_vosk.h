#pragma once

#include "net/network_manager_for_objects.h"

namespace zentrox {

/// The session as a match sees it: who is on which side, and where they start.
// TODO(online): the match protocol. These answer as for a duel.
class NetworkManagerVosk : public NetworkManagerForObjects {
public:
    static Ref<NetworkManagerVosk> InstanceVosk() { return Instance().As<NetworkManagerVosk>(); }
    /// The match has more than three peers.
    static bool Is4Match() { return false; }

    /// The room has been full, so a round waits until every player is ready.
    bool isFilledOnce() const { return false; }
    void SendBattleReady() {}
    bool isBattleReady() const { return true; }
    void ClearBattleReady() {}
    void SendBattleReadyStarted() {}
    /// The host has started the round.
    static inline bool battleReadyStarted = false;

    /// Gives the match up.
    void SendSurrender() {}

    /// Players may sit a match out.
    static bool IsVariable() { return false; }
    static bool CheckPlayerVariableJoin(int /*slot*/) { return true; }
    static void TogglePlayerVariableJoin(int /*slot*/) {}
    /// The next room lets them.
    static inline bool variableMode = false;

    /// What the player left in order to practise while waiting.
    enum class WaitingMode { None, Versus, VersusOff };
    static inline WaitingMode waitingMode = WaitingMode::None;

    /// Moves the host's rota of teams on. False when the room has none.
    bool ChangeTeam() { return false; }
    static inline int teamChangeIndex = 0;
    static int MyNetworkTeamBase() { return MyNetworkTeam(); }
    static int ClientIdToNetworkTeam4(int client, int& placeInTeam) {
        placeInTeam = client / 2;
        return client % 2;
    }

    Event<> onRecvRules;
    Event<> onRecvTeamChange;

    static int NetworkIdToPositionId(int networkId) { return networkId - 1; }
    static int ClientIdToNetworkTeam(int client) { return client; }
    static int MyNetworkTeam() { return isExists() && !Instance()->IsWatching() ? Instance()->clientId() : 0; }
};

}  // namespace zentrox
