/*
 * Accepts connections on a thread of its own and gives each a numbered seat, through which blocks
 * are sent and events are reported. The accept thread finds a free index, seats and announces the
 * client, and only then starts its receiving. When a client ends, its Disconnected handler reports
 * that and frees the seat. _seatsMutex guards the seats, while _reportMutex keeps arrivals and
 * departures in order; where both are needed, _reportMutex is taken first.
 */
#include "online/socket/socket_server.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace zentrox {

SocketServer::~SocketServer() { Dispose(); }

void SocketServer::Listen(const std::string& host, int port, int backlog) {
    if (!_server) {
        throw SocketError("破棄されています。");
    }
    if (_serverState != ServerState::None) {
        throw SocketError("すでにListen中です。");
    }

    _server->Listen(host, port, backlog);
    Log::Info("Listen");
    // Read after Listen, so that it holds the real port when 0 was asked for.
    _socketEP = _server->localEndPoint();
    // Set before the thread starts, or it could overwrite the Stopped that the thread writes when
    // it ends.
    _serverState = ServerState::Listening;
    _acceptor = std::thread(&SocketServer::AcceptUntilStopped, this);
}

void SocketServer::StopListen() {
    if (!_server) {
        return;
    }
    // Makes the accept loop end. _server may be destroyed only after the join, since that thread
    // uses it until then.
    _server->Shutdown();
    if (_acceptor.joinable()) {
        _acceptor.join();
    }
    _server.reset();
    _serverState = ServerState::Stopped;
}

void SocketServer::Close() {
    StopListen();
    // With the accept thread gone, no newcomer can be seated after this pass.
    CloseAllClients();
}

void SocketServer::Dispose() {
    Close();

    // A receiving thread may still be reporting its own end; destroying its client waits for it.
    std::unique_lock lock(_seatsMutex);
    std::vector<std::shared_ptr<SocketClient>> ended;
    // The clients are moved out under the lock but destroyed without it, since a thread reporting
    // its end needs this mutex to free its seat. The emptied seats stay in the vector, because
    // that report still writes to one.
    for (Seat& seat : _acceptedClients) {
        ended.push_back(std::exchange(seat, {}).client);
    }
    lock.unlock();
    ended.clear();

    AcceptedClient = nullptr;
    ReceivedData = nullptr;
    DisconnectedClient = nullptr;
}

void SocketServer::AcceptUntilStopped() {
    while (std::optional<TcpSocket> socket = _server->Accept()) {
        AcceptCallback(std::move(*socket));
    }
    _serverState = ServerState::Stopped;
    CloseAllClients();
}

void SocketServer::AcceptCallback(TcpSocket socket) {
    Log::Info("AcceptCallback");
    const std::optional<int> index = FindFreeIndex();
    if (!index) {
        return;
    }

    const std::shared_ptr<SocketClient> client = CreateChatClient(std::move(socket), *index);
    // Announced before receiving starts, so that no block is reported ahead of its client.
    OnAcceptedClient(*index, client);

    try {
        client->StartReceive();
    } catch (const SocketError& error) {
        // The client was closed as soon as it was announced, and its end has been reported.
        Log::Info("{0}", error.what());
    }
}

std::optional<int> SocketServer::FindFreeIndex() const {
    const std::scoped_lock lock(_seatsMutex);
    // With seats 1 and 3 taken, this gives 2; with all three taken, it gives 4, one past the end,
    // if _maxClients allows it. Only the accept thread fills seats, so the index is still free
    // when TakeSeat uses it.
    const auto free = std::ranges::find(_acceptedClients, false, &Seat::taken);
    const int index = static_cast<int>(free - _acceptedClients.begin()) + 1;
    return index <= _maxClients ? std::optional(index) : std::nullopt;
}

std::shared_ptr<SocketClient> SocketServer::CreateChatClient(TcpSocket socket, int index) {
    auto client = std::make_shared<SocketClient>(std::move(socket));
    // The handlers hold a plain pointer to the server, so it must not be destroyed while a
    // client's thread can still call them.
    client->Disconnected = [this, index] { OnDisconnectedClient(index); };
    client->ReceivedData = [this, index](std::span<const std::uint8_t> block) {
        if (ReceivedData) {
            ReceivedData(index, block);
        }
    };
    return client;
}

void SocketServer::OnAcceptedClient(int index, const std::shared_ptr<SocketClient>& client) {
    Seat previous;  // outlives the lock: destroying a client waits for its thread
    // Once seated, the client can be found and closed by another thread, whose report then waits
    // here until the arrival has been announced. The mutex is recursive because the AcceptedClient
    // handler may close the client on this same thread.
    const std::scoped_lock lock(_reportMutex);
    previous = TakeSeat(index, client);
    if (AcceptedClient) {
        AcceptedClient(index, client);
    }
}

SocketServer::Seat SocketServer::TakeSeat(int index, std::shared_ptr<SocketClient> client) {
    const std::scoped_lock lock(_seatsMutex);
    const auto position = static_cast<std::size_t>(index - 1);
    // Grows the list when needed and never shrinks it, so its size tells which indices have ever
    // been given out.
    _acceptedClients.resize(std::max(_acceptedClients.size(), position + 1));
    return std::exchange(_acceptedClients[position], {std::move(client), true});
}

void SocketServer::OnDisconnectedClient(int index) {
    // Reported before the seat is freed, so that nobody hears of the next holder first.
    const std::scoped_lock reporting(_reportMutex);
    if (DisconnectedClient) {
        DisconnectedClient(index);
    }
    const std::scoped_lock lock(_seatsMutex);
    _acceptedClients[static_cast<std::size_t>(index - 1)].taken = false;
}

std::shared_ptr<SocketClient> SocketServer::FindClient(int index) const {
    const std::scoped_lock lock(_seatsMutex);
    // Gives null both for an index outside the list and for a seat whose client has ended. The
    // returned pointer keeps the client alive after the lock is released.
    if (index < 1 || index > std::ssize(_acceptedClients)) {
        return nullptr;
    }
    const Seat& seat = _acceptedClients[static_cast<std::size_t>(index - 1)];
    return seat.taken ? seat.client : nullptr;
}

std::vector<std::shared_ptr<SocketClient>> SocketServer::AcceptedClients() const {
    const std::scoped_lock lock(_seatsMutex);
    // A copy, so that callers can close or send without holding _seatsMutex. Closing a client
    // leads to OnDisconnectedClient, which locks it again.
    std::vector<std::shared_ptr<SocketClient>> clients;
    for (const Seat& seat : _acceptedClients) {
        if (seat.taken) {
            clients.push_back(seat.client);
        }
    }
    return clients;
}

void SocketServer::CloseClient(int index) {
    if (const std::shared_ptr<SocketClient> client = FindClient(index)) {
        client->Close();
    }
}

void SocketServer::CloseAllClients() {
    for (const std::shared_ptr<SocketClient>& client : AcceptedClients()) {
        client->Close();
    }
}

void SocketServer::SendToAllClients(std::span<const std::uint8_t> block) {
    for (const std::shared_ptr<SocketClient>& client : AcceptedClients()) {
        client->Send(block);
    }
}

void SocketServer::SendToClient(int index, std::span<const std::uint8_t> block) {
    if (index == 0) {
        SendToAllClients(block);
        return;
    }

    if (const std::shared_ptr<SocketClient> client = FindClient(index)) {
        client->Send(block);
        return;
    }

    // A client may leave at any moment, so only an index that was never given out is the caller's mistake.
    const std::scoped_lock lock(_seatsMutex);
    // With three seats, a send to index 2 after its client has left is dropped silently, while
    // index 4 logs "SendToClient3/3".
    if (index < 0 || index > std::ssize(_acceptedClients)) {
        Log::Error("SendToClient{0}/{1}", index - 1, _acceptedClients.size());
    }
}

}  // namespace zentrox
