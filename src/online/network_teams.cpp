/*
 * Seats four clients in pairs and rotates the guests: find does not match {0, 0}, so that seat
 * comes back unchanged, while {1, 1} wraps to {0, 1}.
 */
#include "online/network_teams.h"

#include "net/network_ids.h"

namespace zentrox {

TeamSeat ClientIdToNetworkTeam4Base(int client) {
    return client >= 0 && client < MAX_CLIENT ? TeamSeat{client / 2, client % 2} : TeamSeat{};
}

TeamSeat TeamChangeNext(TeamSeat seat) {
    constexpr std::array kCycle{TeamSeat{0, 1}, TeamSeat{1, 0}, TeamSeat{1, 1}};
    const size_t place = std::ranges::find(kCycle, seat) - kCycle.begin();
    return place == kCycle.size() ? seat : kCycle[(place + 1) % kCycle.size()];
}

}  // namespace zentrox
