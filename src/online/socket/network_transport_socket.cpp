#include "online/socket/network_transport_socket.h"

#include <utility>

#include "engine/core/log.h"
#include "net/network_ids.h"
#include "online/socket/socket_server.h"

namespace zentrox {

namespace {

constexpr std::size_t kListedMatchCount = 50;

}  // namespace

NetworkTransportSocket::NetworkTransportSocket(int port, std::string address)
    : _portNum(port), _address(std::move(address)) {}

NetworkTransportSocket::~NetworkTransportSocket() { CloseSockets(); }

int NetworkTransportSocket::portNum() const { return _server ? _server->LocalEndPoint().port : _portNum; }

eSessionType NetworkTransportSocket::StartHost(const std::string& /*name*/, BehaviorAction<bool> result,
                                               const std::string& /*password*/, bool /*lobby*/) {
    result.Do(TryOpen(&NetworkTransportSocket::OpenServer));
    return eSessionType::FreeMatch;
}

void NetworkTransportSocket::StartClient(int /*index*/, BehaviorAction<bool> result) {
    result.Do(TryOpen(&NetworkTransportSocket::OpenClient));
}

void NetworkTransportSocket::StartClient(const MatchUser& /*user*/, BehaviorAction<bool> result) { result.Do(false); }

bool NetworkTransportSocket::TryOpen(void (NetworkTransportSocket::*open)()) {
    CloseSockets();
    try {
        (this->*open)();
        return true;
    } catch (const SocketError& error) {
        Log::Warning("{0}", error.what());
        CloseSockets();
        return false;
    }
}

void NetworkTransportSocket::OpenServer() {
    _server = std::make_unique<SocketServer>();
    _server->AcceptedClient = std::bind_front(&NetworkTransportSocket::OnAccept, this);
    _server->ReceivedData = std::bind_front(&NetworkTransportSocket::OnReceive, this);
    _server->DisconnectedClient = std::bind_front(&NetworkTransportSocket::OnDisconnect, this);
    _server->Listen(_address, _portNum);
}

void NetworkTransportSocket::OpenClient() {
    // The end of this connection goes unreported: the session's time-out finds a host that has vanished.
    _client = std::make_unique<SocketClient>();
    _client->ReceivedData = std::bind_front(&NetworkTransportSocket::OnReceive, this, kHostClientId);
    _client->Connect(_address.empty() ? MachineHostName() : _address, _portNum);
}

bool NetworkTransportSocket::GetMatches(BehaviorAction<MatchList> callback, bool /*friendsOnly*/) {
    const std::string machine = MachineHostName();
    std::vector<MatchInfo> matches(kListedMatchCount);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        matches[i].displayName = machine + std::to_string(i);
    }
    callback.Do(std::move(matches));
    return true;
}

void NetworkTransportSocket::Login(std::function<void(bool)> result) { result(true); }

void NetworkTransportSocket::Send(ByteView block, eNetworkChannels channel) {
    NetworkTransportSocket::Send(kHostClientId, block, channel);
}

bool NetworkTransportSocket::Send(int client, ByteView block, eNetworkChannels /*channel*/) {
    if (_server) {
        _server->SendToClient(client, block);
    } else if (_client) {
        _client->Send(block);
    }
    return true;
}

bool NetworkTransportSocket::Close(int client) {
    if (_server) {
        if (const std::shared_ptr<SocketClient> connection = _reportedClients[client].lock()) {
            connection->Close();
        }
    } else if (client == kHostClientId) {
        // A client's only connection leads to the host, and has to outlast any other client.
        Dispose();
    }
    RaiseDisconnect(client, eDisconnectReason::General);
    return true;
}

void NetworkTransportSocket::Dispose() { CloseSockets(); }

void NetworkTransportSocket::CloseSockets() {
    _client.reset();
    _server.reset();
    _reportedClients.clear();
    _filledRoom = false;

    const std::scoped_lock lock(_queueMutex);
    _receivedQueue.clear();
}

bool NetworkTransportSocket::isConnected() const {
    return _server ? _server->isConnected() : _client && _client->IsConnected();
}

void NetworkTransportSocket::OnAccept(int index, const std::shared_ptr<SocketClient>& connection) {
    Enqueue({.kind = ReceivedData::Kind::Accepted, .index = index, .connection = connection});
}

void NetworkTransportSocket::OnReceive(int index, ByteView block) {
    Enqueue({.kind = ReceivedData::Kind::Block, .index = index, .data = {block.begin(), block.end()}});
}

void NetworkTransportSocket::OnDisconnect(int index) {
    Enqueue({.kind = ReceivedData::Kind::Disconnected, .index = index});
}

void NetworkTransportSocket::Enqueue(ReceivedData item) {
    const std::scoped_lock lock(_queueMutex);
    _receivedQueue.push_back(std::move(item));
}

std::optional<NetworkTransportSocket::ReceivedData> NetworkTransportSocket::Dequeue() {
    const std::scoped_lock lock(_queueMutex);
    if (_receivedQueue.empty()) {
        return std::nullopt;
    }
    ReceivedData item = std::move(_receivedQueue.front());
    _receivedQueue.pop_front();
    return item;
}

void NetworkTransportSocket::Update() {
    while (const std::optional<ReceivedData> item = Dequeue()) {
        try {
            Report(*item);
        } catch (const std::exception& error) {
            Log::Error("{0}", error.what());
        }

        // The session needs a frame to remove a peer before it can hear of the next holder of that index.
        if (item->kind == ReceivedData::Kind::Disconnected) {
            break;
        }
    }
}

void NetworkTransportSocket::Report(const ReceivedData& item) {
    switch (item.kind) {
        case ReceivedData::Kind::Accepted:
            _reportedClients[item.index] = item.connection;
            RaiseAccept(item.index);
            break;
        case ReceivedData::Kind::Block:
            RaiseReceived(item.index, item.data);
            break;
        case ReceivedData::Kind::Disconnected:
            RaiseDisconnect(item.index, eDisconnectReason::General);
            break;
    }
}

}  // namespace zentrox
