#include "services/accounts/http_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "services/protocol/account_json.h"

namespace zentrox::services {
namespace {

constexpr int kKeepAliveSeconds = 2;

}  // namespace

struct AccountHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    HttpServerOptions options;
};

AccountHttpServer::AccountHttpServer(AccountHandler& handler, HttpServerOptions options) : _impl(new Impl) {
    if (!options.certificateFile.empty()) {
        auto secure = std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(), options.keyFile.c_str());
        if (!secure->is_valid()) {
            throw std::runtime_error("Cannot read the certificate " + options.certificateFile + " and its key");
        }
        _impl->server = std::move(secure);
    } else {
        _impl->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *_impl->server;
    const int threads = std::max(1, options.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kMaxBodyLength);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    // A worker serves one connection until it closes, so a connection left idle gives its worker back soon: a game
    // asks again within a second while it is busy, and long after when it is not.
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_keep_alive_max_count(100000);
    server.Post(R"(/v1/[A-Za-z]+)", [&handler](const httplib::Request& request, httplib::Response& response) {
        std::string token;
        const std::string& authorization = request.get_header_value("Authorization");
        if (authorization.starts_with("Bearer ")) {
            token = authorization.substr(7);
        }
        const HandlerReply reply = handler.Handle(request.path, token, request.body, request.remote_addr);
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            const ServiceError error = MakeError(response.status == 413   ? ErrorCode::TooLarge
                                                 : response.status == 404 ? ErrorCode::NotFound
                                                                          : ErrorCode::BadRequest,
                                                 "The service takes POST /v1/NAME with a JSON body of at most 4 MiB.");
            response.set_content(EncodeError(error), "application/json");
        }
    });
    _impl->options = std::move(options);
}

AccountHttpServer::~AccountHttpServer() { Stop(); }

void AccountHttpServer::AddPage(std::string path, PageHandler handler) {
    const auto serve = [page = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        const auto question = request.target.find('?');
        const PageReply reply =
            page({.method = request.method,
                  .path = request.path,
                  .query = question == std::string::npos ? std::string() : request.target.substr(question + 1),
                  .contentType = request.get_header_value("Content-Type"),
                  .body = request.body,
                  .peer = request.remote_addr});
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        response.set_content(reply.body, reply.contentType);
    };
    // The routes are patterns: the path is matched as it stands.
    std::string pattern;
    for (const char c : path) {
        if (std::string_view(R"(\^$.|?*+()[]{})").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    _impl->server->Get(pattern, serve);
    _impl->server->Post(pattern, serve);
}

int AccountHttpServer::Bind() {
    const HttpServerOptions& options = _impl->options;
    if (options.port == 0) {
        _port = _impl->server->bind_to_any_port(options.host);
    } else {
        _port = _impl->server->bind_to_port(options.host.c_str(), options.port) ? options.port : -1;
    }
    if (_port <= 0) {
        throw std::runtime_error("Cannot listen on " + options.host + ":" + std::to_string(options.port));
    }
    return _port;
}

void AccountHttpServer::Run() {
    if (_port <= 0) {
        Bind();
    }
    _impl->server->listen_after_bind();
}

void AccountHttpServer::Start() {
    if (_port <= 0) {
        Bind();
    }
    _thread = std::thread([this] { _impl->server->listen_after_bind(); });
    WaitUntilRunning();
}

void AccountHttpServer::WaitUntilRunning() {
    for (int i = 0; i < 5000 && !_impl->server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AccountHttpServer::Stop() {
    if (_thread.joinable()) {
        WaitUntilRunning();
    }
    _impl->server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

}  // namespace zentrox::services
