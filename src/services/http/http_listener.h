#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zentrox::services {

/// How an HTTP listener holds its connections to account: no client may hold a thread, and none may hold a connection
/// for longer than it takes to send one request.
struct HttpListenerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 ///< 0 takes a free one
    std::string certificateFile;  ///< with `keyFile`, serves HTTPS
    std::string keyFile;
    /// Threads that read and write connections; 0 gives one a core. With fewer threads than cores, a thread whose
    /// requests other threads answer polls for the answers for a moment rather than sleep.
    int ioThreads = 0;
    double requestSeconds = 10;          ///< from a request's first byte to its last, and again for its answer
    double idleSeconds = 5;              ///< a connection that has sent no byte of its next request is closed after it
    int connectionsPerAddress = 32;      ///< open at once from one address, but for the proxies named below
    int connections = 4096;              ///< open at once in all
    size_t headerBytes = 16 * 1024;      ///< of a request's start line and headers
    size_t bodyBytes = 4 * 1024 * 1024;  ///< of a request's body
    /// Of the bodies of all the requests that are read or answered at once; one that would pass it is refused as
    /// unavailable, so that many clients sending large bodies cannot take the memory.
    size_t bodyBytesInAll = 256 * 1024 * 1024;
    /// Addresses of the proxies in front of the service, whose "X-Forwarded-For" names the client; nobody else's is
    /// believed.
    std::vector<std::string> trustedProxies;
};

/// One request as read.
struct HttpExchange {
    std::string method;  ///< e.g. "POST"
    std::string path;    ///< without the query
    std::string query;   ///< after '?', undecoded
    std::string contentType;
    std::string authorization;
    std::string body;
    std::string peer;  ///< the client's address: the connection's, or the one a trusted proxy forwarded
};

/// The answer to one request.
struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  ///< extra headers
};

/// Completes one request, from any thread, once.
using HttpResponder = std::function<void(HttpAnswer)>;
/// Takes each request on the thread that read it, which serves other connections too: it must hand any work that
/// may wait elsewhere and answer through the responder when it is done. A connection that waits holds no thread.
using HttpService = std::function<void(HttpExchange&& request, HttpResponder respond)>;
/// The answer to a request that broke the limits or the framing of HTTP, by its status (400, 404, 413, 431, 503).
using HttpRefusal = std::function<HttpAnswer(int status)>;

/// One of a listener's reading threads, to which other threads hand work for the connections that it serves.
struct ReadingThread;

/// The cores that this process may run on.
int CoresOfThisProcess();

/// An event-driven HTTP/1.1 server, over TLS when given a certificate: a few threads read and write every connection,
/// each request has a deadline as a whole, idle connections are closed, and connections are capped per address and in
/// all. Thread-safe.
class HttpListener {
public:
    /// Throws `std::runtime_error` when the certificate or its key cannot be read.
    HttpListener(HttpListenerOptions options, HttpService service, HttpRefusal refusal);
    ~HttpListener();

    /// Binds the address and gives the port; throws `std::runtime_error` when it cannot.
    int Bind();
    /// Serves until `Stop`, on this thread and `ioThreads` - 1 more.
    void Run();
    /// Serves on threads of its own.
    void Start();
    /// From any thread but the listener's own: stops accepting, closes every connection, and returns when no thread
    /// of the listener runs.
    void Stop();

    int port() const { return _port; }

    /// The reading thread that calls this, or null when another thread does.
    static ReadingThread* CurrentThread();
    /// Runs `work` on `thread` after what it is doing now; from any thread, while the listener serves.
    static void RunOn(ReadingThread* thread, std::function<void()> work);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
    std::thread _thread;
};

}  // namespace zentrox::services
