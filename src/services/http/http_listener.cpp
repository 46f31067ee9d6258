#include "services/http/http_listener.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "services/http/http_connection.h"

namespace zentrox::services {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using http_detail::ListenerShared;

/// How long the listener waits before accepting again when the process has no descriptor left.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);
/// Descriptors kept for the database, the relay and the logs when the open files cap the connections.
constexpr int kReservedDescriptors = 64;

/// The connections that the process can hold: the option, or less when its descriptors are fewer.
int ConnectionCap(int wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return std::max(1, std::min<int>(wanted, static_cast<int>(limit.rlim_cur) - kReservedDescriptors));
    }
    return wanted;
}

/// How long a reading thread whose requests other threads answer goes on polling its connections, when nothing else
/// is ready, before it sleeps. On a host whose idle cores sleep, the wake that a sleeping thread takes costs the
/// thread that wakes it more than the answer does: under sign-ins handed to the store's writer from 16 clients on 4
/// cores, the reading threads slept 0.46 times an answer, against 0.16 for answers that they give themselves, and
/// the writer spent a tenth of its time waking them.
constexpr auto kPollingTime = std::chrono::microseconds(300);

int IoThreadsOf(int wanted) { return wanted > 0 ? wanted : CoresOfThisProcess(); }

/// The reading thread that runs on this one, if it is one.
thread_local ReadingThread* tReadingThread = nullptr;

}  // namespace

/// Each reading thread runs a context of its own, and each connection stays on the one it was accepted onto: threads
/// that share one context hand every event to each other, which costs more than the event itself.
struct HttpListener::Impl {
    explicit Impl(int threads) : contexts(MakeContexts(threads)) {
        for (const auto& context : contexts) {
            readers.push_back(std::make_unique<ReadingThread>(*context));
        }
    }

    /// Runs `reader`'s context until the listener stops. With cores to spare, while other threads answer requests of
    /// its connections, the thread polls for their answers and for new requests rather than sleep, giving its core
    /// to whoever else waits for it between polls; on a thread that polls, an answer handed to it or a request that
    /// arrives wakes nobody.
    static void Serve(ReadingThread& reader, size_t index, bool poll) {
        // Named, so that `top -H` and `perf` tell the reading threads from the store's.
        pthread_setname_np(pthread_self(), ("reading-" + std::to_string(index)).c_str());
        tReadingThread = &reader;
        if (!poll) {
            reader.context.run();
        }
        auto lastWork = std::chrono::steady_clock::now();
        while (poll && !reader.context.stopped()) {
            if (reader.context.poll() > 0) {
                lastWork = std::chrono::steady_clock::now();
            } else if (reader.answeredElsewhere.load(std::memory_order_relaxed) > 0 &&
                       std::chrono::steady_clock::now() - lastWork < kPollingTime) {
                sched_yield();
            } else {
                reader.context.run_one();
                lastWork = std::chrono::steady_clock::now();
            }
        }
        tReadingThread = nullptr;
    }

    static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int threads) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        for (int i = 0; i < threads; ++i) {
            made.push_back(std::make_unique<asio::io_context>(1));
        }
        return made;
    }

    std::shared_ptr<ListenerShared> shared;
    std::shared_ptr<ConnectionQuota> quota;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<std::unique_ptr<ReadingThread>> readers;  ///< one for each context, in the same order
    size_t nextContext = 0;                               ///< where the next connection goes; on the acceptor's thread
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{*contexts.front()};
    asio::steady_timer pause{*contexts.front()};

    void Accept() {
        acceptor.async_accept(*contexts[nextContext++ % contexts.size()],
                              [this](const boost::system::error_code& error, tcp::socket socket) {
                                  if (!acceptor.is_open() || shared->stopping) {
                                      return;
                                  }
                                  if (error) {
                                      // Out of descriptors, most likely: the connections that hold them are closed in
                                      // time.
                                      pause.expires_after(kAcceptPause);
                                      pause.async_wait([this](const boost::system::error_code&) { Accept(); });
                                      return;
                                  }
                                  Admit(std::move(socket));
                                  Accept();
                              });
    }

    void Admit(tcp::socket socket) {
        boost::system::error_code error;
        const tcp::endpoint remote = socket.remote_endpoint(error);
        if (error) {
            return;
        }
        std::string address = CanonicalAddress(remote.address().to_string()).value_or(remote.address().to_string());
        auto ticket = quota->Take(address, shared->proxies.Contains(address));
        if (!ticket) {
            // Reset rather than closed, so that a flood of refused connections leaves no sockets waiting here.
            socket.set_option(asio::socket_base::linger(true, 0), error);
            socket.close(error);
            return;
        }
        socket.set_option(tcp::no_delay(true), error);
        if (tls) {
            http_detail::ServeSecure(std::move(socket), *tls, shared, std::move(ticket), std::move(address));
        } else {
            http_detail::ServePlain(std::move(socket), shared, std::move(ticket), std::move(address));
        }
    }
};

HttpListener::HttpListener(HttpListenerOptions options, HttpService service, HttpRefusal refusal)
    : _impl(std::make_unique<Impl>(IoThreadsOf(options.ioThreads))) {
    TrustedProxies proxies(options.trustedProxies);
    _impl->quota = std::make_shared<ConnectionQuota>(std::max(1, options.connectionsPerAddress),
                                                     ConnectionCap(options.connections));
    if (!options.certificateFile.empty()) {
        try {
            auto& tls = _impl->tls.emplace(asio::ssl::context::tls_server);
            tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                            asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                            asio::ssl::context::no_tlsv1_1);
            tls.use_certificate_chain_file(options.certificateFile);
            tls.use_private_key_file(options.keyFile, asio::ssl::context::pem);
        } catch (const boost::system::system_error&) {
            throw std::runtime_error("Cannot read the certificate " + options.certificateFile + " and its key");
        }
    }
    _impl->shared = std::make_shared<ListenerShared>(std::move(options), std::move(service), std::move(refusal),
                                                     std::move(proxies));
}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Bind() {
    const HttpListenerOptions& options = _impl->shared->options;
    try {
        tcp::resolver resolver(*_impl->contexts.front());
        const auto endpoints = resolver.resolve(options.host, std::to_string(options.port),
                                                tcp::resolver::passive | tcp::resolver::numeric_service);
        const tcp::endpoint endpoint = *endpoints.begin();
        _impl->acceptor.open(endpoint.protocol());
        _impl->acceptor.set_option(asio::socket_base::reuse_address(true));
        _impl->acceptor.bind(endpoint);
        _impl->acceptor.listen(asio::socket_base::max_listen_connections);
        _port = _impl->acceptor.local_endpoint().port();
    } catch (const boost::system::system_error&) {
        boost::system::error_code ignored;
        _impl->acceptor.close(ignored);
        throw std::runtime_error("Cannot listen on " + options.host + ":" + std::to_string(options.port));
    }
    return _port;
}

void HttpListener::Run() {
    if (_port <= 0) {
        Bind();
    }
    asio::post(*_impl->contexts.front(), [this] { _impl->Accept(); });
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::vector<std::thread> others;
    // Reading threads poll only where they leave a core to the threads that answer for them.
    const bool poll = static_cast<int>(_impl->contexts.size()) < CoresOfThisProcess();
    for (size_t i = 0; i < _impl->contexts.size(); ++i) {
        guards.push_back(asio::make_work_guard(*_impl->contexts[i]));
        if (i > 0) {
            others.emplace_back([this, i, poll] { Impl::Serve(*_impl->readers[i], i, poll); });
        }
    }
    Impl::Serve(*_impl->readers.front(), 0, poll);
    for (std::thread& thread : others) {
        thread.join();
    }
}

void HttpListener::Start() {
    if (_port <= 0) {
        Bind();
    }
    _thread = std::thread([this] { Run(); });
}

int CoresOfThisProcess() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return std::max(1, CPU_COUNT(&cores));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

ReadingThread* HttpListener::CurrentThread() { return tReadingThread; }

void HttpListener::RunOn(ReadingThread* thread, std::function<void()> work) {
    asio::post(thread->context, std::move(work));
}

void HttpListener::Stop() {
    _impl->shared->stopping = true;
    for (const auto& context : _impl->contexts) {
        context->stop();
    }
    if (_thread.joinable()) {
        _thread.join();
        // Nothing serves the listener now, so it may be closed from here.
        boost::system::error_code ignored;
        _impl->acceptor.close(ignored);
    }
}

}  // namespace zentrox::services
