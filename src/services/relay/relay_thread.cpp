#include "services/relay/relay_thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <enet/enet.h>

#include "services/relay/enet_library.h"

namespace zentrox::services::relay {
namespace {

/// Slots of the socket beyond the relay's own cap of links, so that a link beyond that cap can still be told that the
/// relay is full: ENet itself turns a link away without a word once every slot is taken.
constexpr std::size_t kSpareSlots = 64;
/// Links that one address may have ENet start beyond the relay's cap of them, each of which is told why it ends.
constexpr std::size_t kSpareLinksPerAddress = 4;
/// A handshake that the other side leaves unfinished this long frees its slot.
constexpr enet_uint32 kHandshakeMilliseconds = 2000;
constexpr enet_uint32 kHandshakeSweepMilliseconds = 50;
/// Under a flood of handshakes from many addresses, the oldest go until this share of the slots is free (1 in 4)...
constexpr std::size_t kFreeShareUnderFlood = 4;
/// ...but one that has waited less than a slow player's round trip is left to finish.
constexpr enet_uint32 kHandshakeRoundTripMilliseconds = 500;
/// What the socket may hold beyond what the thread has read, and sent beyond what left: at thousands of events a
/// second, ENet's own 256 KiB are a few milliseconds of a thread's time slice, and what overflows is sent again late.
/// The system caps it (net.core.rmem_max and wmem_max).
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
/// A link that is being ended waits this long for its last messages to be acknowledged.
constexpr enet_uint32 kClosingTimeoutMinimumMilliseconds = 1000;
constexpr enet_uint32 kClosingTimeoutMaximumMilliseconds = 2000;
/// A round of the thread (what arrived, read and answered) starts at most this often. Each round goes through every
/// slot of the socket twice, whether it finds one datagram or hundreds: a thread woken by each datagram spent more
/// on that than on forwarding. Half a millisecond more for an event is nothing beside a player's round trip.
constexpr std::chrono::microseconds kRoundMicroseconds{500};
/// The datagrams that ENet reads at one go; a round that read as many leaves more in the socket.
constexpr enet_uint32 kDatagramsPerRead = 256;
/// How long a round waits for a datagram. With links, ENet's own timers (its resends and pings) want it every few
/// milliseconds. Without, only what the relay does by the clock does (the sweep of handshakes every 50 ms, the rooms
/// of its directory kept alive every 10 s): an idle relay had woken 200 times a second and gone through every slot
/// twice each time, a hundredth of a core that its machine's other servers lost. The wait is on the socket, which a
/// datagram ends at once, and a round then reads what came without waiting: ENet's own wait goes on reading through
/// datagrams that make no event, such as a flood of handshakes that are never finished, which took every slot before
/// the sweep that frees them came.
constexpr enet_uint32 kWaitWithLinksMilliseconds = 5;
constexpr enet_uint32 kWaitWithoutLinksMilliseconds = kHandshakeSweepMilliseconds;

/// What may wait to leave for one link, eight whole messages. A link that leaves more unacknowledged cannot keep up
/// with its room or its lobby (a slow line, or a client that says that it takes little): the relay had held all that
/// a room sent it, 115 MB in 8 s from one sender to one link that acknowledged once a second, without end. Beyond it an
/// unreliable message is dropped and a reliable one ends the link.
constexpr std::size_t kMaxWaitingBytesPerLink = 8 * kMaxPacketBytes;

/// The fewest requests to connect between two sweeps of handshakes that they bring on: a sweep goes through every slot
/// of the socket, as ENet does for each request.
constexpr std::size_t kRequestsBetweenSweeps = 16;

/// The relay thread that serves on this thread: ENet's look at each datagram that arrives carries no pointer of ours.
thread_local RelayThread* tServing = nullptr;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string AddressText(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) {
        return std::to_string(address.host);
    }
    return text;
}

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

RelayThread::RelayThread(RelayLinkOptions options) : _options(options) { InitializeEnet(); }

std::size_t RelayThread::MaxPeers(std::size_t wanted) {
    return std::min(wanted, std::size_t{ENET_PROTOCOL_MAXIMUM_PEER_ID} - kSpareSlots);
}

void RelayThread::Start(const RelayOptions& options, SessionCheck sessionCheck) {
    RelayOptions capped = options;
    capped.maxPeers = MaxPeers(options.maxPeers);
    _core = std::make_unique<RelayCore>(capped, std::move(sessionCheck), static_cast<RelayOutput&>(*this));
}

RelayThread::~RelayThread() {
    _core.reset();
    if (_host) {
        enet_host_destroy(_host);
    }
}

int RelayThread::Bind(const std::string& host, int port, std::size_t maxPeers, std::size_t maxLinksPerAddress) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 && enet_address_set_host(&address, host.c_str()) != 0) {
        throw std::runtime_error("the relay cannot listen on " + host);
    }
    address.port = static_cast<enet_uint16>(port);
    // ENet numbers its peers with 12 bits; the relay refuses those beyond its own cap itself.
    const std::size_t slots = std::min<std::size_t>(MaxPeers(maxPeers) + kSpareSlots, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    _host = enet_host_create(&address, slots, kChannelCount, 0, 0);
    if (!_host) {
        throw std::runtime_error("the relay cannot listen on " + host + ":" + std::to_string(port));
    }
    _host->maximumPacketSize = kMaxPacketBytes;
    enet_socket_set_option(_host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(_host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    _host->maximumWaitingData = 4 * kMaxPacketBytes;
    _host->duplicatePeers = maxLinksPerAddress + kSpareLinksPerAddress;
    _handshakeSeen.assign(_host->peerCount, 0);
    _waitingBytes = std::make_unique<std::size_t[]>(_host->peerCount);
    _host->intercept = &RelayThread::OnDatagram;
    ENetAddress bound{};
    enet_socket_get_address(_host->socket, &bound);
    return bound.port;
}

void RelayThread::Run() {
    tServing = this;
    while (!_stopping) {
        const auto started = std::chrono::steady_clock::now();
        // What the last round answered leaves first, with the service: it would otherwise wait for a datagram.
        if (!std::exchange(_answered, false)) {
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(_host->socket, &condition,
                             _host->connectedPeers == 0 ? kWaitWithoutLinksMilliseconds : kWaitWithLinksMilliseconds);
        }
        if (!ServiceOnce()) {
            std::this_thread::sleep_until(started + kRoundMicroseconds);
        }
    }
    enet_host_flush(_host);
    tServing = nullptr;
}

int RelayThread::OnDatagram(ENetHost* host, ENetEvent*) {
    // A request to connect is the one datagram that names no peer of ours. Those of a burst that come after the
    // slots kept for newcomers would take them before the round ends, so the sweep comes before ENet hands out one.
    RelayThread* serving = tServing;
    enet_uint16 peerId = 0;
    if (serving != nullptr && serving->_host == host && host->receivedDataLength >= sizeof peerId) {
        std::memcpy(&peerId, host->receivedData, sizeof peerId);
        if ((ENET_NET_TO_HOST_16(peerId) & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            ++serving->_connectRequests;
            serving->ForgetUnfinishedHandshakes();
        }
    }
    return 0;  // ENet goes on to handle it
}

bool RelayThread::ServiceOnce() {
    const enet_uint32 receivedBefore = _host->totalReceivedPackets;
    // ENet ends its read at a link that comes or goes: under a crowd of newcomers, most of what came is still unread.
    bool linksChanged = false;
    ENetEvent event;
    for (int got = enet_host_service(_host, &event, 0); got > 0; got = enet_host_check_events(_host, &event)) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                linksChanged = true;
                const PeerId id = _nextPeer++;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                enet_peer_timeout(event.peer, 0, _options.timeoutMinimumMilliseconds,
                                  _options.timeoutMaximumMilliseconds);
                _peers[id] = event.peer;
                _core->OnConnect(id, AddressText(event.peer->address), Now());
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                _core->OnReceive(IdOf(event.peer), {event.packet->data, event.packet->dataLength},
                                 (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, Now());
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                linksChanged = true;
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
    EndLaggingLinks();
    ForgetUnfinishedHandshakes();
    // What was answered leaves at the start of the next round, whose service goes through the slots as a flush would.
    return linksChanged || _host->totalReceivedPackets - receivedBefore >= kDatagramsPerRead;
}

void RelayThread::ForgetUnfinishedHandshakes() {
    // A stranger that starts handshakes and never answers would hold slots for ENet's whole time-out.
    const enet_uint32 now = enet_time_get();
    // Every 50 ms, and as soon as the requests to connect since the last sweep may have taken the slots that it left
    // free down to the share kept for newcomers: a burst of thousands takes them all within milliseconds, a newcomer
    // after it is turned away without a word, and its client asks again only half a second later.
    const std::size_t keptFree = std::max(kSpareSlots, _host->peerCount / kFreeShareUnderFlood);
    const std::size_t requestsDue =
        std::max(kRequestsBetweenSweeps, _freeAfterSweep > keptFree ? _freeAfterSweep - keptFree : 0);
    if (_connectRequests < requestsDue && now - _lastHandshakeSweep < kHandshakeSweepMilliseconds) {
        return;
    }
    _lastHandshakeSweep = now;
    _connectRequests = 0;
    std::size_t free = 0;
    std::vector<ENetPeer*> ending;
    std::vector<std::pair<enet_uint32, std::size_t>> unfinished;  // since when, and the slot
    for (std::size_t i = 0; i < _host->peerCount; ++i) {
        ENetPeer& peer = _host->peers[i];
        free += peer.state == ENET_PEER_STATE_DISCONNECTED ? 1 : 0;
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            _handshakeSeen[i] = 0;
            continue;
        }
        if (_handshakeSeen[i] == 0) {
            _handshakeSeen[i] = now + 1;  // 0 means none
        }
        const enet_uint32 since = _handshakeSeen[i] - 1;
        if (now - since >= kHandshakeMilliseconds) {
            ending.push_back(&peer);
            _handshakeSeen[i] = 0;
            ++free;
        } else {
            unfinished.emplace_back(since, i);
        }
    }
    // Each that goes is told, lest its client take the link for made. The newest few of each address go on. Should
    // strangers of many addresses still crowd the socket, the oldest handshakes go until a share of the slots is free
    // for newcomers.
    std::ranges::sort(unfinished, std::greater{});
    std::unordered_map<enet_uint32, std::size_t> ofAddress;
    std::vector<std::size_t> kept;
    for (const auto& [since, slot] : unfinished) {
        if (++ofAddress[_host->peers[slot].address.host] > _options.handshakesPerAddress) {
            ending.push_back(&_host->peers[slot]);
            _handshakeSeen[slot] = 0;
            ++free;
        } else if (now - since >= kHandshakeRoundTripMilliseconds) {
            kept.push_back(slot);
        }
    }
    for (; free < keptFree && !kept.empty(); kept.pop_back()) {
        ending.push_back(&_host->peers[kept.back()]);
        _handshakeSeen[kept.back()] = 0;
        ++free;
    }
    EndHandshakes(ending);
    _freeAfterSweep = free;
}

void RelayThread::EndHandshakes(std::span<ENetPeer* const> ending) {
    // What ending a link at once does for each, with one flush of the socket for all of them rather than one each:
    // a flush goes through every slot, and a burst's sweep ends thousands.
    for (ENetPeer* peer : ending) {
        enet_peer_reset_queues(peer);
        ENetProtocol command{};
        command.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                                 static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
        command.header.channelID = 0xFF;
        command.disconnect.data = ENET_HOST_TO_NET_32(kDisconnectedByRelay);
        enet_peer_queue_outgoing_command(peer, &command, nullptr, 0, 0);
    }
    if (!ending.empty()) {
        enet_host_flush(_host);
    }
    for (ENetPeer* peer : ending) {
        enet_peer_reset(peer);
    }
}

void RelayThread::Send(PeerId id, std::span<const uint8_t> message, bool reliable) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) {
        return;
    }
    std::size_t& waiting = _waitingBytes[found->second - _host->peers];
    if (waiting + message.size() > kMaxWaitingBytesPerLink) {
        if (reliable && std::ranges::find(_lagging, id) == _lagging.end()) {
            _lagging.push_back(id);
        }
        return;
    }
    ENetPacket* packet = enet_packet_create(
        message.data(), message.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (!packet) {
        return;
    }
    // ENet frees a packet once it is acknowledged, or sent when unreliable, or its link ends.
    waiting += packet->dataLength;
    packet->userData = &waiting;
    packet->freeCallback = [](ENetPacket* freed) { *static_cast<std::size_t*>(freed->userData) -= freed->dataLength; };
    if (enet_peer_send(found->second, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    _answered = true;
}

void RelayThread::EndLaggingLinks() {
    // Their rooms hear that they left, which may leave others behind in turn.
    while (!_lagging.empty()) {
        const PeerId id = _lagging.back();
        _lagging.pop_back();
        const auto found = _peers.find(id);
        if (found == _peers.end()) {
            continue;
        }
        ENetPeer* peer = found->second;
        _peers.erase(found);
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, kDisconnectedByRelay);
        _core->OnDisconnect(id);
    }
}

void RelayThread::Disconnect(PeerId id) {
    const auto found = _peers.find(id);
    if (found != _peers.end()) {
        enet_peer_timeout(found->second, 0, kClosingTimeoutMinimumMilliseconds, kClosingTimeoutMaximumMilliseconds);
        enet_peer_disconnect_later(found->second, kDisconnectedByRelay);
        _answered = true;
    }
}

void RelayThread::Drop(PeerId id) {
    const auto found = _peers.find(id);
    if (found != _peers.end()) {
        ENetPeer* peer = found->second;
        _peers.erase(found);
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, kDisconnectedByRelay);
    }
}

}  // namespace zentrox::services::relay
