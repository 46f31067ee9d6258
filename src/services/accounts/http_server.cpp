#include "services/accounts/http_server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>

#include "services/accounts/worker_pool.h"
#include "services/http/http_listener.h"
#include "services/protocol/account_json.h"
#include "services/storage/commit_groups.h"

namespace zentrox::services {
namespace {

constexpr std::string_view kAccountPrefix = "/v1/";
constexpr std::string_view kBearer = "Bearer ";

bool IsAccountRoute(std::string_view path) {
    if (!path.starts_with(kAccountPrefix) || path.size() == kAccountPrefix.size()) {
        return false;
    }
    return std::ranges::all_of(path.substr(kAccountPrefix.size()),
                               [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

HttpAnswer Refusal(int status) {
    const ErrorCode code = status == 413   ? ErrorCode::TooLarge
                           : status == 404 ? ErrorCode::NotFound
                           : status == 503 ? ErrorCode::Unavailable
                                           : ErrorCode::BadRequest;
    const std::string message = status == 503   ? "The service is busy; try again in a moment."
                                : status == 431 ? "The request's headers are larger than the service takes."
                                                : "The service takes POST /v1/NAME with a JSON body of at most 4 MiB.";
    return {.status = status, .body = EncodeError(MakeError(code, message))};
}

/// A reading thread as the lane of the writes that it posts.
class ReadingLane final : public AnswerLane {
public:
    explicit ReadingLane(ReadingThread* thread) : _thread(thread) {}
    ReadingThread* thread() const { return _thread; }
    void Run(std::function<void()> work) override { HttpListener::RunOn(_thread, std::move(work)); }

private:
    ReadingThread* _thread;
};

/// The lane of the reading thread that calls this, or null on any other thread. A thread reads for one listener in
/// its life, and so keeps one lane, which lives as long as the thread and thus as long as what it posted.
AnswerLane* LaneOfThisThread() {
    thread_local std::optional<ReadingLane> lane;
    ReadingThread* const reader = HttpListener::CurrentThread();
    if (reader == nullptr) {
        return nullptr;
    }
    if (!lane || lane->thread() != reader) {
        lane.emplace(reader);
    }
    return &*lane;
}

HttpListenerOptions ListenerOptionsOf(const HttpServerOptions& options) {
    HttpListenerOptions listener = options.http;
    listener.bodyBytes = kMaxBodyLength;
    return listener;
}

}  // namespace

struct AccountHttpServer::Impl {
    AccountHandler& handler;
    HttpServerOptions options;
    std::map<std::string, PageHandler, std::less<>> pages;
    WorkerPool workers;
    std::unique_ptr<HttpListener> listener;
    std::mutex stopOnce;  ///< held while `Stop` runs
    std::mutex stopping;
    bool stopped = false;  ///< under `stopping`
    /// Requests whose write the store holds without a worker, counted against `waitingRequests` too; under
    /// `stopping`, which `Stop` waits on until none is left.
    size_t posted = 0;
    std::condition_variable postedEnded;

    Impl(AccountHandler& handler, HttpServerOptions options)
        : handler(handler),
          options(std::move(options)),
          workers(this->options.threads, static_cast<size_t>(std::max(1, this->options.waitingRequests))) {}

    /// On a thread of the listener: hands the request to a worker, or refuses it when too many wait already.
    void Serve(HttpExchange&& request, HttpResponder respond) {
        const bool account = IsAccountRoute(request.path);
        const auto page = pages.find(request.path);
        if (account ? request.method != "POST"
                    : page == pages.end() || (request.method != "GET" && request.method != "POST")) {
            return respond(Refusal(404));
        }
        if (account && PostWrite(request, respond)) {
            return;
        }
        const PageHandler* pageHandler = account ? nullptr : &page->second;
        // The job owns the request; the responder goes with it, or stays here to refuse when too many wait.
        auto shared = std::make_shared<std::pair<HttpExchange, HttpResponder>>(std::move(request), std::move(respond));
        const bool queued = workers.Post([this, pageHandler, shared] {
            shared->second(pageHandler ? AnswerPage(*pageHandler, shared->first) : AnswerAccount(shared->first));
        });
        if (!queued) {
            shared->second(Refusal(503));
        }
    }

    /// A request whose work is one write is handed to the store from here, which answers it once that is
    /// committed: no worker wakes for it, nor waits for the commit.
    bool PostWrite(const HttpExchange& request, const HttpResponder& respond) {
        {
            const std::scoped_lock lock(stopping);
            if (stopped || posted >= static_cast<size_t>(std::max(1, options.waitingRequests))) {
                return false;
            }
            ++posted;
        }
        const auto ended = [this] {
            const std::scoped_lock lock(stopping);
            if (--posted == 0) {
                postedEnded.notify_all();
            }
        };
        // The thread that commits writes for every core neither makes nor sends answers while writes wait for it when
        // the connections' threads have cores of their own: on four cores that took a third of its time, and it was
        // the one that was full. It hands each reading thread the answers of the requests that it read, once a
        // transaction; whichever thread the answer comes to sends it. On one core they are answered where their
        // transaction ends.
        CommitGroups::AnswerPostsOn(LaneOfThisThread());
        const bool taken = handler.Post(request.path, request.body, request.peer, [respond, ended](HandlerReply reply) {
            respond({.status = reply.status, .body = std::move(reply.body)});
            ended();
        });
        CommitGroups::AnswerPostsOn(nullptr);
        if (!taken) {
            ended();
        }
        return taken;
    }

    HttpAnswer AnswerAccount(const HttpExchange& request) {
        const std::string_view token = std::string_view(request.authorization).starts_with(kBearer)
                                           ? std::string_view(request.authorization).substr(kBearer.size())
                                           : std::string_view();
        HandlerReply reply = handler.Handle(request.path, token, request.body, request.peer);
        return {.status = reply.status, .body = std::move(reply.body)};
    }

    static HttpAnswer AnswerPage(const PageHandler& page, HttpExchange& request) {
        PageRequest asked{.method = std::move(request.method),
                          .path = std::move(request.path),
                          .query = std::move(request.query),
                          .contentType = std::move(request.contentType),
                          .body = std::move(request.body),
                          .peer = std::move(request.peer)};
        try {
            PageReply reply = page(asked);
            return {.status = reply.status,
                    .contentType = std::move(reply.contentType),
                    .body = std::move(reply.body),
                    .headers = std::move(reply.headers)};
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "account service: the page %.*s failed: %s\n",
                         static_cast<int>(std::min<size_t>(asked.path.size(), 64)), asked.path.data(), failure.what());
            return {.status = 503, .contentType = "text/plain; charset=utf-8", .body = "The page failed; try later."};
        }
    }
};

AccountHttpServer::AccountHttpServer(AccountHandler& handler, HttpServerOptions options)
    : _impl(std::make_unique<Impl>(handler, std::move(options))) {
    _impl->listener = std::make_unique<HttpListener>(
        ListenerOptionsOf(_impl->options),
        [impl = _impl.get()](HttpExchange&& request, HttpResponder respond) {
            impl->Serve(std::move(request), std::move(respond));
        },
        Refusal);
}

AccountHttpServer::~AccountHttpServer() { Stop(); }

void AccountHttpServer::AddPage(std::string path, PageHandler handler) {
    _impl->pages.insert_or_assign(std::move(path), std::move(handler));
}

int AccountHttpServer::Bind() {
    _port = _impl->listener->Bind();
    return _port;
}

void AccountHttpServer::Run() {
    if (_port <= 0) {
        Bind();
    }
    _impl->listener->Run();
}

void AccountHttpServer::Start() {
    if (_port <= 0) {
        Bind();
    }
    _impl->listener->Start();
}

void AccountHttpServer::Stop() {
    const std::scoped_lock once(_impl->stopOnce);
    std::unique_lock lock(_impl->stopping);
    if (_impl->stopped) {
        return;
    }
    _impl->stopped = true;
    // The writes handed to the store are answered on the threads that read them, which thus serve until then.
    _impl->postedEnded.wait(lock, [&] { return _impl->posted == 0; });
    lock.unlock();
    _impl->listener->Stop();
    // The requests under way run to their end; their answers go nowhere, as no connection is served any more.
    _impl->workers.Join();
}

}  // namespace zentrox::services
