#include "services/relay/relay_server.h"

#include <chrono>
#include <stdexcept>

#include <enet/enet.h>

#include "services/relay/enet_library.h"

namespace zentrox::services::relay {
namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

RelayServer::RelayServer(RelayServerOptions options, SessionCheck sessionCheck)
    : _options(std::move(options)),
      _core(std::make_unique<RelayCore>(_options.relay, std::move(sessionCheck), static_cast<RelayOutput&>(*this))) {
    InitializeEnet();
}

RelayServer::~RelayServer() {
    _core.reset();
    if (_host) {
        enet_host_destroy(_host);
    }
}

int RelayServer::Bind() {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, _options.host.c_str()) != 0 &&
        enet_address_set_host(&address, _options.host.c_str()) != 0) {
        throw std::runtime_error("the relay cannot listen on " + _options.host);
    }
    address.port = static_cast<enet_uint16>(_options.port);
    // ENet numbers its peers with 12 bits; the relay refuses those beyond its own cap itself.
    const std::size_t slots = std::min<std::size_t>(_options.relay.maxPeers + 16, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    _host = enet_host_create(&address, slots, kChannelCount, 0, 0);
    if (!_host) {
        throw std::runtime_error("the relay cannot listen on " + _options.host + ":" + std::to_string(_options.port));
    }
    _host->maximumPacketSize = kMaxPacketBytes;
    _host->maximumWaitingData = 4 * kMaxPacketBytes;
    ENetAddress bound{};
    enet_socket_get_address(_host->socket, &bound);
    return bound.port;
}

void RelayServer::Run() {
    while (!_stopping) {
        ServiceOnce(5);
    }
}

void RelayServer::ServiceOnce(uint32_t milliseconds) {
    ENetEvent event;
    for (int got = enet_host_service(_host, &event, milliseconds); got > 0;
         got = enet_host_check_events(_host, &event)) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId id = _nextPeer++;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                enet_peer_timeout(event.peer, 0, _options.timeoutMinimumMilliseconds,
                                  _options.timeoutMaximumMilliseconds);
                _peers[id] = event.peer;
                _core->OnConnect(id);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                _core->OnReceive(IdOf(event.peer), {event.packet->data, event.packet->dataLength},
                                 (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, Now());
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = IdOf(event.peer);
                _peers.erase(id);
                _core->OnDisconnect(id);
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    _core->Flush(Now());
    enet_host_flush(_host);
}

void RelayServer::Send(PeerId id, std::span<const uint8_t> message, bool reliable) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) {
        return;
    }
    ENetPacket* packet = enet_packet_create(
        message.data(), message.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (packet && enet_peer_send(found->second, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void RelayServer::Disconnect(PeerId id) {
    const auto found = _peers.find(id);
    if (found != _peers.end()) {
        enet_peer_disconnect_later(found->second, kDisconnectedByRelay);
    }
}

}  // namespace zentrox::services::relay
