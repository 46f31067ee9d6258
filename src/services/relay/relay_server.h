#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/relay/relay_thread.h"

namespace zentrox::services::relay {

class RelayShards;

struct RelayServerOptions {
    std::string host = "127.0.0.1";
    int port = kDefaultPort;  ///< 0 takes any free port
    RelayOptions relay;
    /// A peer that leaves what the relay sends unacknowledged this long is gone; ENet pings idle links by itself.
    uint32_t timeoutMinimumMilliseconds = 3000;
    uint32_t timeoutMaximumMilliseconds = 5000;
    /// Unfinished handshakes that one address may have; a client has one, or a few behind one router.
    std::size_t handshakesPerAddress = 8;
    /// Threads, each with a socket of its own on the ports that follow `port`. Clients come to the first; a room
    /// lives on one thread, and its players are sent there.
    int threads = 1;
};

/// The relay over ENet, on one thread or several.
class RelayServer {
public:
    RelayServer(RelayServerOptions options, SessionCheck sessionCheck);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Opens the sockets and answers the first one's port; throws `std::runtime_error` when it cannot.
    int Bind();
    /// Serves until `Stop`, on this thread and as many more as asked for.
    void Run();
    /// Any thread.
    void Stop();

    std::size_t threadCount() const { return _threads.size(); }
    /// The rooms of one thread; read it only while the relay does not run.
    const RelayCore& core(std::size_t thread = 0) const { return _threads.at(thread)->core(); }
    /// Over all threads; any thread.
    uint64_t forwardedEvents() const;
    uint64_t droppedMessages() const;

private:
    RelayServerOptions _options;
    SessionCheck _sessionCheck;
    std::unique_ptr<RelayShards> _shards;  ///< before the threads, whose cores use it to the end
    std::vector<std::unique_ptr<RelayThread>> _threads;
};

}  // namespace zentrox::services::relay
