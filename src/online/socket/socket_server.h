#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "online/socket/socket_client.h"

namespace zentrox {

enum class ServerState { None, Listening, Stopped };

/// Accepts TCP connections and numbers them from 1. A client keeps its index for as long as it stays;
/// a newcomer gets the lowest free one. Set the handlers before listening: the socket threads call them.
class SocketServer {
public:
    static constexpr int kDefaultBacklog = 100;

    SocketServer() = default;
    ~SocketServer();

    /// An empty host stands for every local address, port 0 for any free port. Throws a SocketError on failure.
    void Listen(const std::string& host, int port, int backlog = kDefaultBacklog);

    /// Ends the accept loop, which takes the accepted clients with it. A stopped server cannot listen again.
    void StopListen();
    void Close();

    /// Closes and drops the handlers. Not to be called from a handler.
    void Dispose();

    void CloseClient(int index);
    void CloseAllClients();

    void SendToAllClients(std::span<const std::uint8_t> block);

    /// Index 0 stands for every client.
    void SendToClient(int index, std::span<const std::uint8_t> block);

    bool isConnected() const { return !AcceptedClients().empty(); }
    std::vector<std::shared_ptr<SocketClient>> AcceptedClients() const;
    ServerState serverState() const { return _serverState; }
    const EndPoint& LocalEndPoint() const { return _socketEP; }

    /// Newcomers beyond this number are closed at once and never reported.
    int MaxClients() const { return _maxClients; }
    void SetMaxClients(int count) { _maxClients = count; }

    std::function<void(int index, const std::shared_ptr<SocketClient>& client)> AcceptedClient;
    std::function<void(int index, std::span<const std::uint8_t> block)> ReceivedData;
    std::function<void(int index)> DisconnectedClient;

private:
    /// The place of one client index. A connection that has ended stays until the seat is taken again,
    /// because its own thread reports the end and so cannot be the one to destroy it.
    struct Seat {
        std::shared_ptr<SocketClient> client;
        bool taken = false;
    };

    void AcceptUntilStopped();
    void AcceptCallback(TcpSocket socket);
    std::optional<int> FindFreeIndex() const;
    std::shared_ptr<SocketClient> CreateChatClient(TcpSocket socket, int index);
    /// Returns what the seat held before.
    Seat TakeSeat(int index, std::shared_ptr<SocketClient> client);
    std::shared_ptr<SocketClient> FindClient(int index) const;
    void OnAcceptedClient(int index, const std::shared_ptr<SocketClient>& client);
    void OnDisconnectedClient(int index);

    std::optional<TcpSocket> _server{std::in_place};
    std::atomic<ServerState> _serverState = ServerState::None;
    EndPoint _socketEP;
    std::atomic<int> _maxClients = 100;
    std::thread _acceptor;

    std::recursive_mutex _reportMutex;  ///< keeps a client that is closed at once from leaving before it has come
    mutable std::mutex _seatsMutex;
    std::vector<Seat> _acceptedClients;  ///< by index - 1
};

}  // namespace zentrox
