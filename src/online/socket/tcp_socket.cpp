/*
 * Wraps blocking IPv4 TCP calls. A client goes from the constructor to Connect, a server to Listen
 * and then Accept, which yields a further socket per peer; both kinds of connection get the same
 * tuning before SendAll and Receive move bytes. Opening, connecting and listening report failure
 * by throwing SocketError, the later steps by their return value.
 */
#include "online/socket/tcp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <utility>

namespace zentrox {

namespace {

/// Sends block the game's thread, so a peer that reads nothing for this long counts as lost.
constexpr timeval kSendTimeout{.tv_sec = 2, .tv_usec = 0};
/// So does connecting, so a host that never answers counts as unreachable after this long.
constexpr timeval kConnectTimeout{.tv_sec = 3, .tv_usec = 0};

// Reads errno, so it has to run before another system call can overwrite the code.
[[noreturn]] void ThrowSystemError(const std::string& operation) {
    throw SocketError(operation + ": " + std::generic_category().message(errno));
}

in_addr Resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;

    addrinfo* answers = nullptr;
    if (const int status = getaddrinfo(host.c_str(), nullptr, &hints, &answers); status != 0) {
        throw SocketError("cannot resolve " + host + ": " + gai_strerror(status));
    }

    // The AF_INET hint admits only IPv4 answers, so each fits a sockaddr_in.
    sockaddr_in last{};
    for (const addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next) {
        std::memcpy(&last, answer->ai_addr, sizeof last);
    }
    freeaddrinfo(answers);
    return last.sin_addr;
}

// The port is checked before the cast, which would wrap 65536 round to 0, the request for any free
// port.
sockaddr_in MakeAddress(const std::string& host, int port) {
    if (!std::in_range<std::uint16_t>(port)) {
        throw SocketError("no such port: " + std::to_string(port));
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr = host.empty() ? in_addr{htonl(INADDR_ANY)} : Resolve(host);
    return address;
}

// getsockname and getpeername share this signature. A failed query, as for the peer of an
// unconnected socket, gives an empty address and port 0.
EndPoint QueryEndPoint(int descriptor, int (*query)(int, sockaddr*, socklen_t*)) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (query(descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return {};
    }

    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
    return {text.data(), ntohs(address.sin_port)};
}

// The size comes from the value's type, which must therefore be the one the option expects: int
// for a switch, timeval for a time-out.
template <class Value>
void SetOption(int descriptor, int level, int option, const Value& value) {
    setsockopt(descriptor, level, option, &value, sizeof value);
}

}  // namespace

std::string MachineHostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    // The last byte is withheld and stays zero, so a name cut short is still terminated.
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return "localhost";
    }
    return name.data();
}

TcpSocket::TcpSocket() : _descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (_descriptor < 0) {
        ThrowSystemError("cannot open a socket");
    }
}

TcpSocket::TcpSocket(int descriptor) : _descriptor(descriptor) { TuneForPlay(); }

// The source keeps -1, which its destructor skips; otherwise both would close one descriptor.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}

TcpSocket::~TcpSocket() {
    if (_descriptor >= 0) {
        close(_descriptor);
    }
}

void TcpSocket::TuneForPlay() {
    // The session already batches a frame's messages; waiting for more would only add lag.
    SetOption(_descriptor, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(_descriptor, SOL_SOCKET, SO_SNDTIMEO, kSendTimeout);
}

void TcpSocket::Connect(const std::string& host, int port) {
    const sockaddr_in address = MakeAddress(host, port);
    const std::string target = host + ":" + std::to_string(port);
    // The system bounds a blocking connect by the send time-out; one that runs out reports itself as under way.
    SetOption(_descriptor, SOL_SOCKET, SO_SNDTIMEO, kConnectTimeout);
    if (connect(_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINPROGRESS || errno == EAGAIN) {
            throw SocketError("cannot connect to " + target + ": no answer within " +
                              std::to_string(kConnectTimeout.tv_sec) + " s");
        }
        ThrowSystemError("cannot connect to " + target);
    }
    // Puts the 2 s send limit in place of the 3 s one for connecting.
    TuneForPlay();
}

void TcpSocket::Listen(const std::string& host, int port, int backlog) {
    const sockaddr_in address = MakeAddress(host, port);
    // Must precede bind, which could otherwise refuse a port whose earlier connections linger in
    // TIME_WAIT.
    SetOption(_descriptor, SOL_SOCKET, SO_REUSEADDR, 1);
    if (bind(_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(_descriptor, backlog) != 0) {
        ThrowSystemError("cannot listen on port " + std::to_string(port));
    }
}

std::optional<TcpSocket> TcpSocket::Accept() {
    while (true) {
        const int accepted = accept4(_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) {
            return TcpSocket(accepted);
        }
        // These two errors concern one attempt, not the listener, so waiting goes on.
        if (errno != EINTR && errno != ECONNABORTED) {
            return std::nullopt;
        }
    }
}

// If the system takes 600 of 1000 bytes, the next round offers the other 400. After false, part of
// the block may already be out.
bool TcpSocket::SendAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = send(_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// An orderly end and an error both give 0. So would an empty buffer, hence callers must pass at
// least one byte of room.
std::size_t TcpSocket::Receive(std::span<std::uint8_t> buffer) {
    while (true) {
        const ssize_t received = recv(_descriptor, buffer.data(), buffer.size(), 0);
        if (received >= 0) {
            return static_cast<std::size_t>(received);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

void TcpSocket::Shutdown() { shutdown(_descriptor, SHUT_RDWR); }

EndPoint TcpSocket::localEndPoint() const { return QueryEndPoint(_descriptor, getsockname); }

EndPoint TcpSocket::remoteEndPoint() const { return QueryEndPoint(_descriptor, getpeername); }

}  // namespace zentrox
