#pragma once

// The least that a relay of rooms of two can do over ENet, to weigh the relay against: links are paired in the order
// they come, and each packet goes to the partner as it came, on its channel, without a copy.

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include <enet/enet.h>

namespace zentrox::bench {

/// Serves `host` until `stopping`, counting the packets passed on.
inline void Forward(ENetHost* host, const std::atomic<bool>& stopping, std::atomic<uint64_t>& forwarded) {
    std::unordered_map<ENetPeer*, ENetPeer*> partners;
    ENetPeer* waiting = nullptr;
    ENetEvent event;
    while (!stopping) {
        for (int got = enet_host_service(host, &event, 5); got > 0; got = enet_host_check_events(host, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                if (waiting) {
                    partners[waiting] = event.peer;
                    partners[event.peer] = waiting;
                    waiting = nullptr;
                } else {
                    waiting = event.peer;
                }
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto partner = partners.find(event.peer);
                if (partner == partners.end() || enet_peer_send(partner->second, event.channelID, event.packet) != 0) {
                    enet_packet_destroy(event.packet);
                } else {
                    forwarded.fetch_add(1, std::memory_order_relaxed);
                }
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                if (const auto partner = partners.find(event.peer); partner != partners.end()) {
                    partners.erase(partner->second);
                    partners.erase(partner);
                }
                waiting = waiting == event.peer ? nullptr : waiting;
            }
        }
        enet_host_flush(host);
    }
}

}  // namespace zentrox::bench
