#pragma once

namespace zentrox {

/// A client's side, as all peers number it, and its place on that side.
struct TeamSeat {
    int team = 0;
    int index = 0;

    bool operator==(const TeamSeat&) const = default;
};

/// Among four clients, 0 and 1 face 2 and 3. Any other id counts as the host.
TeamSeat ClientIdToNetworkTeam4Base(int client);

/// One step of the rota, which keeps the host in place and gives it another partner.
TeamSeat TeamChangeNext(TeamSeat seat);

}  // namespace zentrox
