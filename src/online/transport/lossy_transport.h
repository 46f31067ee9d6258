#pragma once

#include <concepts>
#include <utility>

#include "engine/core/time.h"
#include "online/transport/lossy_link.h"
#include "online/transport/network_transport_base.h"

namespace zentrox {

/// Wraps a transport in a bad network: everything it sends is delayed, and on the unreliable channels also dropped,
/// repeated and reordered. Only the sender knows a block's channel, so every peer wraps its own transport.
/// The wrapped transport must report to the session on the main thread.
template <std::derived_from<NetworkTransportBase> Transport>
class LossyTransport final : public Transport {
public:
    template <class... Arguments>
    explicit LossyTransport(const LinkConditions& conditions, Arguments&&... arguments)
        : Transport(std::forward<Arguments>(arguments)...), _link(conditions) {}

    /// All that it has been given to send, lost or not.
    std::size_t sentBytes() const { return _link.postedBytes(); }

    void Send(ByteView block, eNetworkChannels channel) override {
        _link.Post({std::nullopt, {block.begin(), block.end()}, channel}, Time::unscaledNow());
    }

    bool Send(int client, ByteView block, eNetworkChannels channel) override {
        _link.Post({client, {block.begin(), block.end()}, channel}, Time::unscaledNow());
        return true;
    }

    void Update() override {
        DeliverUpTo(Time::unscaledNow());
        Transport::Update();
    }

    void Dispose() override {
        // What has been sent would still arrive over a real network.
        DeliverUpTo(kInfinity);
        Transport::Dispose();
    }

private:
    void RaiseDisconnect(int index, eDisconnectReason reason) override {
        _link.DropBlocksFor(index);
        Transport::RaiseDisconnect(index, reason);
    }

    void DeliverUpTo(float time) {
        for (const LossyLink::Block& block : _link.TakeArrived(time)) {
            if (block.client) {
                Transport::Send(*block.client, block.bytes, block.channel);
            } else {
                Transport::Send(block.bytes, block.channel);
            }
        }
    }

    LossyLink _link;
};

}  // namespace zentrox
