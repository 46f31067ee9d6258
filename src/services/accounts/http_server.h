#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/accounts/account_handler.h"
#include "services/accounts/http_page.h"
#include "services/http/http_listener.h"

namespace zentrox::services {

struct HttpServerOptions {
    /// The address, TLS, deadlines and caps of the connections; the body's cap is always the service's own.
    HttpListenerOptions http;
    int threads = 8;             ///< threads that run requests, which may wait for the database
    int waitingRequests = 1024;  ///< requests read and waiting for a thread; more are refused as unavailable
};

/// The account service over HTTP/1.1: POST /v1/NAME with a JSON body, the session in "Authorization: Bearer TOKEN",
/// and the plain pages added to it. Requests run on threads of their own, never on those that read connections.
class AccountHttpServer {
public:
    /// Throws `std::runtime_error` when the certificate cannot be read, `std::invalid_argument` for a proxy that is
    /// no address.
    AccountHttpServer(AccountHandler& handler, HttpServerOptions options);
    ~AccountHttpServer();

    /// Serves GET and POST of exactly `path`, which lies outside /v1/; before `Bind`.
    void AddPage(std::string path, PageHandler handler);

    /// Binds the address and gives the port; throws `std::runtime_error` when it cannot.
    int Bind();
    /// Serves until `Stop`, on this thread.
    void Run();
    /// Serves on threads of its own.
    void Start();
    /// From any thread: stops serving, and returns once the requests under way have run.
    void Stop();

    int port() const { return _port; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
};

}  // namespace zentrox::services
