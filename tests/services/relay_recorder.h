#pragma once

// What a relay sends its peers, kept for a test to read: the relay tests feed a core messages directly.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "services/relay/relay_core.h"

namespace zentrox::services::relay {

using Message = std::vector<uint8_t>;

/// Every message sent to each peer, and the peers disconnected or dropped.
class Recorder : public RelayOutput {
public:
    void Send(PeerId peer, std::span<const uint8_t> message, bool /*reliable*/) override {
        inbox[peer].emplace_back(message.begin(), message.end());
    }
    void Disconnect(PeerId peer) override { disconnected.push_back(peer); }
    void Drop(PeerId peer) override { dropped.push_back(peer); }

    /// The operation of each message that a peer was sent since the last look; `last` keeps the last message.
    std::vector<Notice> Ops(PeerId peer) {
        std::vector<Notice> ops;
        for (const Message& message : inbox[peer]) {
            ops.push_back(static_cast<Notice>(message.at(0)));
        }
        last = inbox[peer].empty() ? Message{0} : inbox[peer].back();
        inbox[peer].clear();
        return ops;
    }

    std::map<PeerId, std::vector<Message>> inbox;
    std::vector<PeerId> disconnected;
    std::vector<PeerId> dropped;
    Message last;
};

}  // namespace zentrox::services::relay
