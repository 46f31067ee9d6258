#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/relay/relay_core.h"

struct _ENetEvent;
struct _ENetHost;
struct _ENetPeer;

namespace zentrox::services::relay {

/// How one socket of the relay serves.
struct RelayLinkOptions {
    /// A peer that leaves what the relay sends unacknowledged this long is gone; ENet pings idle links by itself.
    uint32_t timeoutMinimumMilliseconds = 3000;
    uint32_t timeoutMaximumMilliseconds = 5000;
    /// Unfinished handshakes that one address may have; a client has one, or a few behind one router.
    std::size_t handshakesPerAddress = 8;
};

/// One thread of the relay: one ENet socket, with one reliable ordered channel and one unreliable, and the core of
/// the rooms that live on it.
class RelayThread final : private RelayOutput {
public:
    explicit RelayThread(RelayLinkOptions options);
    ~RelayThread() override;
    RelayThread(const RelayThread&) = delete;
    RelayThread& operator=(const RelayThread&) = delete;

    /// Opens the socket and answers its port; throws `std::runtime_error` when it cannot. `maxLinksPerAddress` and
    /// `maxPeers` are the core's.
    int Bind(const std::string& host, int port, std::size_t maxPeers, std::size_t maxLinksPerAddress);
    /// Makes the core, once the socket is open.
    void Start(const RelayOptions& options, SessionCheck sessionCheck);
    /// Serves until `Stop`.
    void Run();
    /// Any thread.
    void Stop() { _stopping = true; }

    const RelayCore& core() const { return *_core; }
    /// The most links that a socket takes beside those that are told the relay is full.
    static std::size_t MaxPeers(std::size_t wanted);

private:
    /// Sends what the last round answered, then serves what has arrived; its answers leave with the next round.
    /// Answers whether more is likely waiting, so that the next round should start at once.
    bool ServiceOnce();
    void Send(PeerId peer, std::span<const uint8_t> message, bool reliable) override;
    void Disconnect(PeerId peer) override;
    void Drop(PeerId peer) override;
    /// Ends the links that were sent more than they acknowledged, beyond what the relay keeps for one.
    void EndLaggingLinks();
    void ForgetUnfinishedHandshakes();
    /// Frees the slots of handshakes in `ending`, each told that its link ends.
    void EndHandshakes(std::span<_ENetPeer* const> ending);
    /// ENet's look at each datagram before it handles it; counts the requests to connect.
    static int OnDatagram(_ENetHost* host, _ENetEvent* event);

    RelayLinkOptions _options;
    std::unique_ptr<RelayCore> _core;
    _ENetHost* _host = nullptr;
    std::unordered_map<PeerId, _ENetPeer*> _peers;
    PeerId _nextPeer = 1;
    std::unique_ptr<std::size_t[]> _waitingBytes;  ///< by slot: what was sent to it and not yet acknowledged
    std::vector<PeerId> _lagging;                  ///< links that were sent more, which the round ends
    std::vector<uint32_t> _handshakeSeen;  ///< by slot: 1 + when a handshake that is not finished was first seen, or 0
    uint32_t _lastHandshakeSweep = 0;
    std::size_t _connectRequests = 0;  ///< read since the last sweep
    std::size_t _freeAfterSweep = 0;   ///< the slots that the last sweep left free
    bool _answered = false;            ///< the round queued messages that the next one sends
    std::atomic<bool> _stopping = false;
};

}  // namespace zentrox::services::relay
