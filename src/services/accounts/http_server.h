#pragma once

#include <memory>
#include <string>
#include <thread>

#include "services/accounts/account_handler.h"
#include "services/accounts/http_page.h"

namespace zentrox::services {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 ///< 0 takes a free one
    std::string certificateFile;  ///< with `keyFile`, serves HTTPS
    std::string keyFile;
    int threads = 8;  ///< threads that serve requests
};

/// The account service over HTTP/1.1: POST /v1/NAME with a JSON body, the session in "Authorization: Bearer TOKEN".
class AccountHttpServer {
public:
    AccountHttpServer(AccountHandler& handler, HttpServerOptions options);
    ~AccountHttpServer();

    /// Serves a plain page at exactly `path` (outside /v1/), for GET and POST. Call it before `Bind`.
    void AddPage(std::string path, PageHandler handler);
    /// Binds the address and gives the port; throws `std::runtime_error` when it cannot.
    int Bind();
    /// Serves until `Stop`, on this thread.
    void Run();
    /// Serves on a thread of its own.
    void Start();
    /// From any thread; waits for the requests being served.
    void Stop();

    int port() const { return _port; }

private:
    void WaitUntilRunning();

    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
    std::thread _thread;
};

}  // namespace zentrox::services
