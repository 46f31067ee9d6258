#pragma once

#include "net/network_manager_for_objects.h"

namespace zentrox {

/// The session as a match sees it: who is on which side, and where they start.
// TODO(online): the match protocol. These answer as for a duel.
class NetworkManagerVosk : public NetworkManagerForObjects {
public:
    /// Players may sit a match out.
    static bool IsVariable() { return false; }
    static bool CheckPlayerVariableJoin(int /*slot*/) { return true; }

    static int NetworkIdToPositionId(int networkId) { return networkId - 1; }
    static int ClientIdToNetworkTeam(int client) { return client; }
    static int MyNetworkTeam() { return isExists() && !Instance()->IsWatching() ? Instance()->clientId() : 0; }
};

}  // namespace zentrox
