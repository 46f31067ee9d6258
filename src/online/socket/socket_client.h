#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "online/socket/block_framing.h"
#include "online/socket/tcp_socket.h"

namespace zentrox {

/// One TCP connection that carries whole blocks, with a thread of its own that receives them.
/// Set the handlers before receiving starts: that thread calls them.
class SocketClient {
public:
    using ReceivedDataEventHandler = BlockAssembler::BlockHandler;

    SocketClient() = default;
    /// Wraps a connection that a server accepted.
    explicit SocketClient(TcpSocket socket);
    ~SocketClient();

    /// Connects, blocking, and starts receiving. Throws a SocketError on failure.
    void Connect(const std::string& host, int port);
    void StartReceive();

    /// Sends one block, blocking. A connection that cannot take it is closed.
    void Send(std::span<const std::uint8_t> block);

    /// Ends the connection. `Disconnected` is raised once, after the last received block.
    void Close();

    /// Closes and drops the handlers. Not to be called from a handler.
    void Dispose();

    bool IsClosed() const { return _closed; }
    bool IsConnected() const { return _connected && !_closed; }
    const EndPoint& LocalEndPoint() const { return _localEndPoint; }
    const EndPoint& RemoteEndPoint() const { return _remoteEndPoint; }

    /// A peer that announces a longer block is cut off.
    std::size_t MaxReceiveLenght() const { return _maxReceiveLength; }
    void SetMaxReceiveLenght(std::size_t length) { _maxReceiveLength = length; }

    ReceivedDataEventHandler ReceivedData;
    std::function<void()> Connected;
    std::function<void()> Disconnected;

private:
    void TakeEndPoints();
    void ReceiveUntilClosed();
    void JoinReceiver();

    void OnReceivedData(std::span<const std::uint8_t> block) const;
    void OnDisconnected() const;

    TcpSocket _socket;
    EndPoint _localEndPoint;
    EndPoint _remoteEndPoint;
    std::atomic<std::size_t> _maxReceiveLength = kMaxBlockLength;
    std::atomic<bool> _connected = false;
    std::atomic<bool> _closed = false;

    std::mutex _sendMutex;   ///< keeps the blocks of two senders apart
    std::mutex _syncSocket;  ///< guards the two fields below
    bool _startedReceiving = false;
    std::thread _receiver;
};

}  // namespace zentrox
