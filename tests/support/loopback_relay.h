#pragma once

#include <string>
#include <thread>
#include <utility>

#include "services/relay/relay_server.h"

namespace zentrox {

/// The services' room relay on loopback, at a port that the system picks, serving on a thread of its own until it is
/// stopped or destroyed.
class LoopbackRelay {
public:
    /// Takes the logins whose token is "live-" and the user's id.
    static bool LiveTokens(const std::string& user, const std::string& token) { return token == "live-" + user; }

    explicit LoopbackRelay(services::relay::RelayServerOptions options = {},
                           services::relay::SessionCheck check = LiveTokens)
        : _server(OnLoopback(std::move(options)), std::move(check)),
          _address("127.0.0.1:" + std::to_string(_server.Bind())),
          _serving([this] { _server.Run(); }) {}
    ~LoopbackRelay() { Stop(); }
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    const std::string& address() const { return _address; }
    /// Read it only once the relay has stopped.
    const services::relay::RelayServer& server() const { return _server; }
    /// It answers nothing more, and tells its peers nothing; its socket closes with it.
    void Stop() {
        if (_serving.joinable()) {
            _server.Stop();
            _serving.join();
        }
    }

private:
    static services::relay::RelayServerOptions OnLoopback(services::relay::RelayServerOptions options) {
        options.host = "127.0.0.1";
        options.port = 0;
        return options;
    }

    services::relay::RelayServer _server;
    std::string _address;
    std::thread _serving;
};

}  // namespace zentrox
