#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace zentrox {

/// A socket was misused, or the system refused an operation on it.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One end of a connection.
struct EndPoint {
    std::string address;  ///< dotted IPv4 form
    int port = 0;

    bool operator==(const EndPoint&) const = default;
};

/// The name under which this machine knows itself.
std::string MachineHostName();

/// Owns one blocking IPv4 TCP socket; the only place that speaks to the system's socket interface.
class TcpSocket {
public:
    TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&&) = delete;
    ~TcpSocket();

    /// Connects to the last address that the name resolves to.
    void Connect(const std::string& host, int port);

    /// An empty host stands for every local address, port 0 for any free port.
    void Listen(const std::string& host, int port, int backlog);

    /// Waits for a connection. Empty once the socket has been shut down or has failed.
    std::optional<TcpSocket> Accept();

    /// False when the connection is gone, or the peer has stopped reading.
    [[nodiscard]] bool SendAll(std::span<const std::uint8_t> bytes);

    /// Waits for bytes and returns how many came; 0 once the connection has ended.
    std::size_t Receive(std::span<std::uint8_t> buffer);

    /// Ends both directions and wakes any thread that waits on the socket. The descriptor stays
    /// open until destruction, so that such a thread can never touch a number that was reused.
    void Shutdown();

    EndPoint localEndPoint() const;
    EndPoint remoteEndPoint() const;

private:
    explicit TcpSocket(int descriptor);

    void TuneForPlay();

    int _descriptor;
};

}  // namespace zentrox
