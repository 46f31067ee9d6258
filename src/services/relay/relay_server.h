#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/relay/relay_core.h"

struct _ENetHost;
struct _ENetPeer;

namespace zentrox::services::relay {

struct RelayServerOptions {
    std::string host = "127.0.0.1";
    int port = kDefaultPort;  ///< 0 takes any free port
    RelayOptions relay;
    /// A peer that leaves what the relay sends unacknowledged this long is gone; ENet pings idle links by itself.
    uint32_t timeoutMinimumMilliseconds = 3000;
    uint32_t timeoutMaximumMilliseconds = 5000;
};

/// The relay over ENet: one reliable ordered channel and one unreliable, on one thread.
class RelayServer final : private RelayOutput {
public:
    RelayServer(RelayServerOptions options, SessionCheck sessionCheck);
    ~RelayServer() override;
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Opens the socket and answers the port; throws `std::runtime_error` when it cannot.
    int Bind();
    /// Serves until `Stop`.
    void Run();
    /// Serves what arrives within `milliseconds`, then answers.
    void ServiceOnce(uint32_t milliseconds);
    /// Any thread.
    void Stop() { _stopping = true; }

    const RelayCore& core() const { return *_core; }

private:
    void Send(PeerId peer, std::span<const uint8_t> message, bool reliable) override;
    void Disconnect(PeerId peer) override;
    void Drop(PeerId peer) override;
    void ForgetUnfinishedHandshakes();

    RelayServerOptions _options;
    std::unique_ptr<RelayCore> _core;
    _ENetHost* _host = nullptr;
    std::unordered_map<PeerId, _ENetPeer*> _peers;
    PeerId _nextPeer = 1;
    std::vector<uint32_t> _handshakeSeen;  ///< by slot: when ENet began a handshake that is not finished, or 0
    uint32_t _lastHandshakeSweep = 0;
    std::atomic<bool> _stopping = false;
};

}  // namespace zentrox::services::relay
