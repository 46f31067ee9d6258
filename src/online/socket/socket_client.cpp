/*
 * Carries blocks over one TCP connection, framing them on the way out and reassembling them on a
 * receiving thread. Connect, or the owner of an accepted socket, calls StartReceive once;
 * ReceiveUntilClosed then reads until the stream ends or _closed is set, and closes the connection
 * itself. Close may come from any thread, and the atomic _closed decides which call does the work
 * and raises Disconnected.
 */
#include "online/socket/socket_client.h"

#include <array>
#include <utility>

namespace zentrox {

namespace {

constexpr std::size_t kReadSize = 1024;  // bytes
constexpr const char* kClosedText = "閉じています。";

}  // namespace

SocketClient::SocketClient(TcpSocket socket) : _socket(std::move(socket)) { TakeEndPoints(); }

SocketClient::~SocketClient() { Dispose(); }

void SocketClient::TakeEndPoints() {
    _localEndPoint = _socket.localEndPoint();
    _remoteEndPoint = _socket.remoteEndPoint();
    _connected = true;
}

void SocketClient::Connect(const std::string& host, int port) {
    if (_closed) {
        throw SocketError(kClosedText);
    }
    if (_connected) {
        throw SocketError("すでに接続されています。");
    }

    _socket.Connect(host, port);
    TakeEndPoints();
    // Raised before receiving starts, so the handler has finished before the first block arrives.
    if (Connected) {
        Connected();
    }
    StartReceive();
}

void SocketClient::StartReceive() {
    // Close sets _closed before it takes this lock in JoinReceiver. So either the check below sees
    // the closing, or JoinReceiver finds the thread that was started.
    const std::scoped_lock lock(_syncSocket);
    if (_closed) {
        throw SocketError(kClosedText);
    }
    if (std::exchange(_startedReceiving, true)) {
        throw SocketError("StartReceiveがすでに呼び出されています。");
    }
    _receiver = std::thread(&SocketClient::ReceiveUntilClosed, this);
}

void SocketClient::ReceiveUntilClosed() {
    BlockAssembler assembler;
    std::array<std::uint8_t, kReadSize> buffer{};
    // A handler that closes the connection hears no more of it, since its end has then been reported.
    const auto deliver = [this](std::span<const std::uint8_t> block) {
        if (!_closed) {
            OnReceivedData(block);
        }
    };

    while (!_closed) {
        const std::size_t count = _socket.Receive(buffer);
        if (count == 0 || !assembler.Append(std::span(buffer).first(count), _maxReceiveLength, deliver)) {
            break;
        }
    }
    Close();
}

void SocketClient::Send(std::span<const std::uint8_t> block) {
    if (block.size() > kMaxBlockLength) {
        throw SocketError("a block of " + std::to_string(block.size()) + " bytes is too long to send");
    }
    if (!IsConnected()) {
        return;
    }

    const std::scoped_lock lock(_sendMutex);
    if (!_socket.SendAll(FrameBlock(block))) {
        // The receiving thread still hands on the peer's last words, and then closes.
        _socket.Shutdown();
    }
}

void SocketClient::Close() {
    // Only the first caller gets past this; later ones return without waiting for it to finish.
    if (_closed.exchange(true)) {
        return;
    }
    // Comes before the join, which would otherwise wait for a Receive that may never return.
    _socket.Shutdown();
    JoinReceiver();
    OnDisconnected();
}

void SocketClient::Dispose() {
    Close();
    // Needed again: if the receiving thread closed the connection itself, Close returned at once
    // and that thread may still be using the handlers.
    JoinReceiver();
    ReceivedData = nullptr;
    Connected = nullptr;
    Disconnected = nullptr;
}

void SocketClient::JoinReceiver() {
    std::unique_lock lock(_syncSocket);
    // A thread cannot join itself, so a close from the receiving thread leaves the join to
    // Dispose.
    if (!_receiver.joinable() || _receiver.get_id() == std::this_thread::get_id()) {
        return;
    }
    std::thread receiver = std::move(_receiver);
    // Released before the join, because a handler on the receiving thread may call Close and need
    // this lock.
    lock.unlock();
    receiver.join();
}

void SocketClient::OnReceivedData(std::span<const std::uint8_t> block) const {
    if (ReceivedData) {
        ReceivedData(block);
    }
}

void SocketClient::OnDisconnected() const {
    if (Disconnected) {
        Disconnected();
    }
}

}  // namespace zentrox
