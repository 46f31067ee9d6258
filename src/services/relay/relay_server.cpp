/*
 * Runs the relay on one or several threads, each with its own socket and core, and adds up their
 * counters. `Bind` opens the sockets and starts the cores, so it comes before `Run`, which serves
 * until `Stop`. A single thread gets the options as they were given. Several threads each get an
 * address of their own, and reach each other's rooms through the directory and hand-off that
 * `RelayShards` holds for them.
 */
#include "services/relay/relay_server.h"

#include <pthread.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "services/relay/relay_shards.h"

namespace zentrox::services::relay {
namespace {

/// Names the calling thread after the socket it serves, so that `top -H` and `perf` tell the relay's threads apart.
void NameThread(std::size_t index) {
    // Linux takes at most 15 characters for a thread name and rejects longer ones; "relay-" leaves
    // 9 for the index.
    const std::string name = "relay-" + std::to_string(index);
    pthread_setname_np(pthread_self(), name.c_str());
}

}  // namespace

RelayServer::RelayServer(RelayServerOptions options, SessionCheck sessionCheck)
    : _options(std::move(options)), _sessionCheck(std::move(sessionCheck)) {
    if (_options.threads < 1) {
        throw std::runtime_error("the relay needs at least one thread");
    }
    for (int i = 0; i < _options.threads; ++i) {
        _threads.push_back(std::make_unique<RelayThread>(
            RelayLinkOptions{.timeoutMinimumMilliseconds = _options.timeoutMinimumMilliseconds,
                             .timeoutMaximumMilliseconds = _options.timeoutMaximumMilliseconds,
                             .handshakesPerAddress = _options.handshakesPerAddress}));
    }
}

// The threads go while `_shards` still stands, as their cores hold pointers into it.
RelayServer::~RelayServer() { _threads.clear(); }

int RelayServer::Bind() {
    std::vector<int> ports;
    // All sockets are opened before any core starts, because the shards need the full list of
    // addresses and port 0 is settled only by binding. Port 5000 with 3 threads gives 5000, 5001
    // and 5002.
    for (std::size_t i = 0; i < _threads.size(); ++i) {
        const int wanted = _options.port == 0 ? 0 : _options.port + static_cast<int>(i);
        ports.push_back(
            _threads[i]->Bind(_options.host, wanted, _options.relay.maxPeers, _options.relay.maxLinksPerAddress));
    }
    if (_threads.size() == 1) {
        _threads[0]->Start(_options.relay, _sessionCheck);
        return ports[0];
    }
    // Each thread is told apart by its address, which the client is sent to; the host is the one clients reach.
    std::string host = _options.host;
    if (!_options.relay.publicAddress.empty()) {
        // Cuts off the port at the last colon, so "myhost:5000" gives "myhost"; text without a
        // colon stays whole. Each thread's own port is added below.
        host = _options.relay.publicAddress.substr(0, _options.relay.publicAddress.rfind(':'));
    } else if (host == "0.0.0.0" || host.empty()) {
        throw std::runtime_error("a relay of several threads needs the address at which clients reach it");
    }
    std::vector<std::string> addresses;
    for (const int port : ports) {
        addresses.push_back(host + ":" + std::to_string(port));
    }
    _shards = std::make_unique<RelayShards>(addresses, _options.relay.directory);
    for (std::size_t i = 0; i < _threads.size(); ++i) {
        RelayOptions options = _options.relay;
        // The directory from the options went to the shards above; each core asks its shard's
        // instead.
        options.directory = &_shards->directory(i);
        options.handOff = &_shards->handOff(i);
        options.publicAddress = addresses[i];
        // The threads' rooms are in memory: the lobbies may hear of the others' at once.
        options.directoryRefreshSeconds = std::min(options.directoryRefreshSeconds, options.listIntervalSeconds);
        _threads[i]->Start(options, _sessionCheck);
    }
    return ports[0];
}

void RelayServer::Run() {
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < _threads.size(); ++i) {
        // The index is captured by value, since the loop goes on counting while the thread starts.
        others.emplace_back([i, thread = _threads[i].get()] {
            NameThread(i);
            thread->Run();
        });
    }
    NameThread(0);
    _threads[0]->Run();
    for (std::thread& thread : others) {
        // `Run` returns only after each thread has ended; destroying a `std::thread` that was not
        // joined would end the process.
        thread.join();
    }
}

void RelayServer::Stop() {
    for (const auto& thread : _threads) {
        thread->Stop();
    }
}

// The threads are read one after another while they may still be counting, so the sum is not a
// snapshot of one moment.
uint64_t RelayServer::forwardedEvents() const {
    uint64_t total = 0;
    for (const auto& thread : _threads) {
        total += thread->core().forwardedEvents();
    }
    return total;
}

uint64_t RelayServer::droppedMessages() const {
    uint64_t total = 0;
    for (const auto& thread : _threads) {
        total += thread->core().droppedMessages();
    }
    return total;
}

}  // namespace zentrox::services::relay
