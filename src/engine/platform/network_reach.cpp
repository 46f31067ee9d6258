/*
 * Gives the override when one is set, and otherwise walks the system's interface list afresh on
 * each call, stopping at the first entry that qualifies.
 */
#include "engine/platform/network_reach.h"

#include <ifaddrs.h>
#include <sys/socket.h>

#include <net/if.h>

namespace zentrox {
namespace {

std::optional<bool> overridden;

}  // namespace

bool HasNetworkReach() {
    if (overridden) {
        return *overridden;
    }
    ifaddrs* interfaces = nullptr;
    // A failed query counts as no network.
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool reaches = false;
    for (const ifaddrs* entry = interfaces; entry && !reaches; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
        // The system may list an interface without an address, so the pointer is tested before the
        // family is read.
        const bool addressed =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        reaches = up && !loopback && addressed;
    }
    freeifaddrs(interfaces);
    return reaches;
}

void OverrideNetworkReach(std::optional<bool> reach) { overridden = reach; }

}  // namespace zentrox
