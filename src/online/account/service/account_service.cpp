/*
 * Turns typed account requests into JSON POSTs, sent one at a time by a single worker thread, and
 * brings each answer back through the `Dispatch` function. A public method calls `Impl::Send`,
 * which encodes the request and queues a `Job`; `Work` posts it, and the job's `reply` decodes the
 * answer on the worker and dispatches a closure that runs the callbacks. Session, title id and
 * server address belong to the main thread, while the queue, the stop flag and the local addresses
 * are shared under `mutex`. `Connect` has to come before the first request. With no server named,
 * it stores a "local:" address, and the worker then builds a `LocalServer` at the first request
 * that needs it.
 */
#include "online/account/service/account_service.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/dispatch/main_thread_manager.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "services/accounts/http_server.h"
#include "services/accounts/secrets.h"
#include "services/protocol/account_json.h"
#include "services/relay/relay_server.h"

namespace zentrox {

using namespace services;

namespace {

// Wall-clock seconds, the unit of `AccountSession::expiresAt`, so the two compare directly. Moving
// the machine's clock moves the moment at which a session counts as expired.
int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The error code overload keeps a folder that cannot be made from throwing here; the database path
// is returned all the same.
std::string DatabaseIn(const std::filesystem::path& dataFolder) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    return "sqlite:" + (dataFolder / "accounts.db").string();
}

/// Only the games of this machine reach a relay on loopback. ENet visits every peer slot on each service, so a relay
/// with the server's 4,096 slots would spend a few percent of a core on an empty host.
constexpr std::size_t kLocalRelayPeers = 32;

/// The services in this process, for a game with no server set: the accounts, and the room relay that trusts their
/// sessions, each on threads of their own.
struct LocalServer {
    // Declaration order matters: `handler` refers to `store`, `http` to `handler`, and the relay's
    // check reads `store`. Members are destroyed in reverse, so each goes before what it uses.
    AccountStore store;
    AccountHandler handler;
    AccountHttpServer http;
    relay::RelayServer relay;
    // Both servers ask for port 0, which lets the system pick a free one, so two games on one
    // machine do not collide. This holds the port that `Bind` reports.
    int relayPort = 0;
    std::thread relayThread;

    // Runs on the worker and may throw; `StartLocal` catches it.
    explicit LocalServer(const std::filesystem::path& dataFolder)
        // An empty file here is one whose first start was cut short: it held nothing, and is made afresh.
        : store(DatabaseIn(dataFolder), 2, AccountStore::EmptyFile::Create),
          handler(store, ServerContent::Load(Assets::folder() / "server"),
                  HandlerOptions{
                      .holdToPlay = false, .hashThreads = 1, .newAccountsPerAddress = 0, .signInsPerAddress = 0}),
          http(handler, HttpServerOptions{.http = {.host = "127.0.0.1", .port = 0, .ioThreads = 1}, .threads = 2}),
          relay(relay::RelayServerOptions{.host = "127.0.0.1", .port = 0, .relay = {.maxPeers = kLocalRelayPeers}},
                [this](const std::string& userId, const std::string& token) {
                    // A live session is not enough: its account must also be the user id the peer
                    // claims, so a token of account A does not admit a peer that calls itself B.
                    const auto account = store.SessionAccount(SessionKey(token), UnixNow());
                    return account && *account == userId;
                }) {
        // `Bind` comes before the thread so that the port is known once the constructor returns.
        // The thread starts last: if an earlier step throws, no joinable `std::thread` is left,
        // whose destructor would end the process.
        http.Start();
        relayPort = relay.Bind();
        relayThread = std::thread([this] { relay.Run(); });
    }

    // `Stop` has to come first, since the join waits for `Run` to return. The members are
    // destroyed only after this body, when no thread runs the relay any more.
    ~LocalServer() {
        relay.Stop();
        relayThread.join();
    }

    // The relay's check and its thread both captured `this`, so the object has to stay where it
    // was built. Deleting the copies rules out implicit moves too.
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
};

/// What a job's address is when the service runs in this process, followed by its data folder.
constexpr std::string_view kLocal = "local:";

/// One request on its way: its reply, or the refusal it gets without being sent.
struct Job {
    // Fixed when the request is made, so a later `Connect` does not redirect what is already
    // queued. A "local:" address is replaced with the loopback one by `Work`.
    std::string url;
    std::string route;
    std::string body;
    // The session token as it was when the request was made; empty for a request that needs no
    // session, which then carries no Authorization header.
    std::string token;
    // A refused job still goes through the queue, so its error arrives after the answers to
    // earlier requests.
    std::optional<ServiceError> refusal;
    // Called once by `Work`, on the worker. Status 0 means that no HTTP answer exists; the body is
    // then an encoded `ServiceError`, so local failures and service errors are decoded the same
    // way.
    std::function<void(int status, const std::string& body)> reply;
    /// How often the request is sent again when no answer came: only for those that the service answers once.
    int retries = 0;
    /// A headless run keeps real time until the answer is on its way to the main thread.
    RealTimeHold hold;
};

}  // namespace

struct AccountService::Impl {
    Dispatch dispatch;
    std::string serverUrl;
    std::string titleId;
    std::optional<AccountSession> session;
    // Set together with `session` at login. It can outlast an expired session that `session()` has
    // reset, so readers check `IsLoggedIn` first.
    std::string sessionToken;
    /// The service in this process: started by the worker at its first request, so that no frame waits for it.
    std::unique_ptr<LocalServer> local;
    std::string localUrl;    ///< under `mutex`
    std::string localRelay;  ///< under `mutex`
    std::string localError;  ///< why it did not start; worker only
    // Backs the reference that `AccountService::serverUrl()` returns, so that callers never hold a
    // reference to `localUrl`, which the worker writes. The next call overwrites it.
    mutable std::string shownUrl;
    /// Tested on the main thread by answers that were already dispatched when the library went.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Guards `jobs`, `stopping`, `localUrl` and `localRelay`. It is not held during a request, so
    // queueing from the main thread does not wait for the network.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread worker;

    void Work() {
        // Kept between jobs so that requests to one server share a connection; replaced when the
        // address changes or a request got no answer.
        std::unique_ptr<httplib::Client> client;
        std::string clientUrl;
        for (;;) {
            // Declared inside the loop so that the job, and its `hold` with it, ends only after
            // `reply` has passed the answer on.
            Job job;
            {
                std::unique_lock lock(mutex);
                // The predicate covers spurious wake-ups and a job queued before the wait began,
                // whose notification nobody heard.
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // Tested before the queue is touched: once the service is being destroyed, no
                // further job is started.
                if (stopping) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // A job that is refused already skips this, so it does not start the local server. For
            // "local:/save" the prefix is cut and `StartLocal` gets "/save".
            if (!job.refusal && job.url.starts_with(kLocal)) {
                job.url = StartLocal(job.url.substr(kLocal.size()));
                if (job.url.empty()) {
                    job.refusal = MakeError(ErrorCode::Unavailable,
                                            "The account service cannot start in this process: " + localError);
                }
            }
            if (job.refusal) {
                job.reply(0, EncodeError(*job.refusal));
                continue;
            }
            if (!client || clientUrl != job.url) {
                client = NewClient(job.url);
                clientUrl = job.url;
            }
            httplib::Headers headers;
            if (!job.token.empty()) {
                headers.emplace("Authorization", "Bearer " + job.token);
            }
            // `result` is false only when no HTTP response came. An error status such as 500 is a
            // response: it is not retried and goes to `reply` below.
            auto result = client->Post(job.route.c_str(), headers, job.body, "application/json");
            // With `kPurchaseRetries` at 2, a request is posted three times at most. The stop flag
            // is read before each repeat so that the destructor need not wait for the whole
            // series.
            for (int retry = 0; !result && retry < job.retries && !Stopping(); ++retry) {
                // The request may have been served and its answer lost: the same body is sent again.
                Log::Info("[AccountService]Retry:{0}:{1}", job.route, retry + 1);
                // The pause doubles: 250 ms before the first repeat, 500 ms before the second.
                std::this_thread::sleep_for(std::chrono::milliseconds(250 << retry));
                client = NewClient(job.url);
                result = client->Post(job.route.c_str(), headers, job.body, "application/json");
            }
            if (!result) {
                const ServiceError error =
                    MakeError(ErrorCode::Unavailable,
                              "The account service cannot be reached (" + httplib::to_string(result.error()) + ").");
                job.reply(0, EncodeError(error));
                client.reset();  // a fresh connection for the next request
                continue;
            }
            job.reply(result->status, result->body);
        }
    }

    // The timeouts, in seconds, limit how long an unresponsive server holds up the worker, and
    // with it the queued requests and the destructor's join.
    static std::unique_ptr<httplib::Client> NewClient(const std::string& url) {
        auto client = std::make_unique<httplib::Client>(url);
        client->set_tcp_nodelay(true);
        client->set_keep_alive(true);
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(15, 0);
        client->set_write_timeout(15, 0);
        return client;
    }

    bool Stopping() {
        const std::scoped_lock lock(mutex);
        return stopping;
    }

    /// The loopback address of the service in this process, started when need be; empty when it cannot start.
    std::string StartLocal(const std::filesystem::path& dataFolder) {
        // One attempt per service object: after a failure `localError` stays set, and later
        // requests are refused with the same text instead of trying again.
        if (!local && localError.empty()) {
            try {
                // Built without holding `mutex`, because opening the store and binding ports takes
                // time and the main thread needs the lock to queue requests.
                local = std::make_unique<LocalServer>(dataFolder);
                // This lock ends with the try block, before the one below is taken; `std::mutex`
                // cannot be locked twice by one thread.
                const std::scoped_lock lock(mutex);
                localUrl = "http://127.0.0.1:" + std::to_string(local->http.port());
                localRelay = "127.0.0.1:" + std::to_string(local->relayPort);
            } catch (const std::exception& error) {
                localError = error.what();
                Log::Error("The account service cannot start in this process: {0}", localError);
            }
        }
        const std::scoped_lock lock(mutex);
        return localUrl;
    }

    /// Queues one request; its answer is decoded on the worker and handed to the main thread.
    template <class Result, class Request>
    void Send(const char* route, const Request& request, bool needsSession, OnSuccess<Result> onSuccess,
              OnError onError, std::function<void(Impl&, const Result&)> onAnswer = {}, int retries = 0) {
        // The request is encoded here, on the calling thread, so the caller may change or drop its
        // own copy as soon as this returns.
        Job job{.url = serverUrl,
                .route = route,
                .body = Encode(request),
                .token = needsSession ? sessionToken : "",
                .retries = retries,
                .hold = RealTimeHold::Begin()};
        // A missing server is reported ahead of a missing session, since logging in could not
        // succeed either.
        if (serverUrl.empty()) {
            job.refusal = MakeError(ErrorCode::Unavailable, "No account service is set.");
        } else if (needsSession && !IsLoggedIn()) {
            job.refusal = MakeError(ErrorCode::NotLoggedIn, "Not logged in to the account service.");
        }
        // `dispatch` and `alive` are captured as copies because the closure passed on may outlive
        // the `Impl`. `self` is a plain pointer, used only on the main thread after `alive` has
        // been tested.
        job.reply = [dispatch = dispatch, alive = alive, self = this, onSuccess = std::move(onSuccess),
                     onError = std::move(onError), onAnswer = std::move(onAnswer),
                     sentToken = job.token](int status, const std::string& body) {
            if (status == 200) {
                Result result;
                ServiceError error;
                // A 200 whose body does not decode falls through to the error path, so the request
                // is still answered, with `Unavailable`.
                if (Decode(body, result, error)) {
                    dispatch([alive, self, result = std::move(result), onSuccess, onAnswer] {
                        // The flag is cleared by the destructor and read here, both on the main
                        // thread, so it needs no lock.
                        if (*alive) {
                            // Runs before the caller's callback: after a login the session is
                            // stored already, and `onSuccess` can make requests that need it.
                            if (onAnswer) {
                                onAnswer(*self, result);
                            }
                            if (onSuccess) {
                                onSuccess(result);
                            }
                        }
                    });
                    return;
                }
            }
            ServiceError error = status == 200
                                     ? MakeError(ErrorCode::Unavailable, "The service answered something unexpected.")
                                     : DecodeError(body);
            dispatch([alive, self, error = std::move(error), onError, sentToken] {
                if (!*alive) {
                    return;
                }
                // The service forgot the session (it expired): so does the game, unless it logged in anew since.
                if (error.code == ErrorCode::NotLoggedIn && !sentToken.empty() && self->sessionToken == sentToken) {
                    // If a request went out with token A and the game has since logged in with
                    // token B, a late `NotLoggedIn` for A leaves B alone. A request refused in
                    // `Send` over an expired session also ends here and clears what is left of it.
                    self->session.reset();
                    self->sessionToken.clear();
                }
                if (onError) {
                    onError(error);
                }
            });
        };
        {
            const std::scoped_lock lock(mutex);
            jobs.push_back(std::move(job));
        }
        // Sent after the lock is released, so the worker does not wake only to block on it. One
        // notification is enough for the one worker.
        wake.notify_one();
    }

    // The expiry second itself counts as expired: with `expiresAt` at 1000, the session holds at
    // 999 and is gone at 1000.
    bool IsLoggedIn() const { return session && session->expiresAt > UnixNow(); }

    /// The request with the library's title id, where it names none.
    template <class Request>
    Request WithTitle(Request request) const {
        // `request` is a copy, so the caller's object keeps its empty title id.
        if (request.titleId.empty()) {
            request.titleId = titleId;
        }
        return request;
    }

    // The four logins share this path. They are sent without a token, and the answer hook stores
    // session and token in the same main-thread step, so the two cannot belong to different
    // logins.
    void Login(const char* route, const auto& request, OnSuccess<LoginResult> onSuccess, OnError onError) {
        Send<LoginResult>(route, WithTitle(request), false, std::move(onSuccess), std::move(onError),
                          [](Impl& self, const LoginResult& result) {
                              self.session = AccountSession{.accountId = result.accountId,
                                                            .entity = result.entity,
                                                            .expiresAt = result.sessionExpiresAt,
                                                            .relayAddress = result.relayAddress};
                              self.sessionToken = result.sessionToken;
                          });
    }
};

AccountService::Dispatch AccountService::MainThread(Ref<Component> owner) {
    return [owner](std::function<void()> action) { MainThreadManager::AddAction(std::move(action), owner); };
}

// `dispatch` is set before the thread starts, because the worker's answers use it. The worker
// holds a plain pointer to the `Impl`, which stays valid because the destructor joins before
// releasing it.
AccountService::AccountService(Dispatch dispatch) : _impl(new Impl) {
    _impl->dispatch = std::move(dispatch);
    _impl->worker = std::thread([impl = _impl.get()] { impl->Work(); });
}

AccountService::~AccountService() {
    *_impl->alive = false;
    {
        // `alive` was cleared first, so answers already dispatched do nothing when they run.
        // Clearing the queue drops its jobs without calling their callbacks.
        const std::scoped_lock lock(_impl->mutex);
        _impl->stopping = true;
        _impl->jobs.clear();
    }
    _impl->wake.notify_one();
    // The request under way may still call `dispatch` until this returns, so whatever `dispatch`
    // uses has to outlive the join. Only then is the `Impl` destroyed, and a local server with it.
    _impl->worker.join();
}

void AccountService::Connect(const AccountServiceSettings& settings) {
    // A session belongs to the server that issued it, so its token must not go along to the next
    // one.
    Logout();
    std::string url = !settings.serverUrl.empty()  ? settings.serverUrl
                      : !commandLineServer.empty() ? commandLineServer
                                                   : PlayerPrefsWrapper::GetString(kServerSetting);
    // Only the address is stored here. Building the local server is left to the worker, which
    // keeps `Connect` quick.
    if (url.empty()) {
        url = std::string(kLocal) + settings.dataFolder.string();
    }
    // The routes bring their own leading slash, so "HOST:80//" is kept as "HOST:80".
    while (url.ends_with('/')) {
        url.pop_back();
    }
    _impl->serverUrl = url;
}

const std::string& AccountService::serverUrl() const {
    // The stored "local:" form is internal. Callers get the loopback address, copied under the
    // lock because the worker may be writing it.
    if (_impl->serverUrl.starts_with(kLocal)) {
        const std::scoped_lock lock(_impl->mutex);
        _impl->shownUrl = _impl->localUrl;
    } else {
        _impl->shownUrl = _impl->serverUrl;
    }
    return _impl->shownUrl;
}
std::string AccountService::localRelayAddress() const {
    // Returned by value, since a reference would be read outside the lock while the worker may
    // write the string.
    const std::scoped_lock lock(_impl->mutex);
    return _impl->localRelay;
}

const std::string& AccountService::titleId() const { return _impl->titleId; }
void AccountService::SetTitleId(std::string titleId) { _impl->titleId = std::move(titleId); }
bool AccountService::IsLoggedIn() const { return _impl->IsLoggedIn(); }

const std::optional<AccountSession>& AccountService::session() const {
    // Expiry is noticed on reading: no timer ends a session, so an expired one is dropped here
    // before a caller can see it.
    if (!_impl->IsLoggedIn()) {
        _impl->session.reset();
    }
    return _impl->session;
}

const std::string& AccountService::sessionToken() const {
    // Gives the reference something lasting to point at when there is no session. A reference to
    // the real token sees later logins and logouts, so copy the value to keep it.
    static const std::string none;
    return _impl->IsLoggedIn() ? _impl->sessionToken : none;
}

void AccountService::Logout() {
    _impl->session.reset();
    _impl->sessionToken.clear();
}

std::string AccountService::DeviceId(const std::filesystem::path& dataFolder) {
    // Serialises the threads of this process, so that two first calls at once do not create two
    // different ids.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    const std::filesystem::path file = dataFolder / "device-id";
    {
        // The inner block closes the file before it is replaced below, which matters on Windows,
        // where an open file can block a rename.
        std::ifstream in(file);
        std::string id;
        // Only the length of the first line is checked. A missing, empty or shortened file fails
        // the test and is replaced with a new id.
        if (in && std::getline(in, id) && id.size() == 36) {
            return id;
        }
    }
    // The 36-character form of a random GUID, version 4.
    std::string hex = RandomHex(16);
    // Index 12 opens the third group, where a GUID carries its version digit.
    hex[12] = '4';
    // The digit opening the fourth group must be 8, 9, a or b. The character code modulo 4 picks
    // one: '0' is 48, giving index 0 and '8'; 'f' is 102, giving index 2 and 'a'.
    hex[16] = "89ab"[hex[16] % 4];
    // Groups of 8, 4, 4, 4 and 12 digits with four hyphens make 36 characters, the length that the
    // read above accepts.
    const std::string id = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                           hex.substr(16, 4) + "-" + hex.substr(20);
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    // Written under another name and then renamed, so a run cut short while writing leaves no
    // partial id under the final name.
    const std::filesystem::path temporary = dataFolder / "device-id.new";
    {
        // The block flushes and closes the file before the rename. Its permissions are narrowed to
        // the owner while it still has the temporary name.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
    }
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 error);
    std::filesystem::rename(temporary, file, error);
    // `error` holds the outcome of the rename alone, as each call overwrites it; a folder that
    // could not be made shows up here too, with nothing to rename. The id is still returned, but a
    // later call will make another.
    if (error) {
        Log::Warning("Cannot keep this data folder's device id: {0}", error.message());
    }
    return id;
}

// --- Requests ----------------------------------------------------------------------------------------------------

void AccountService::LoginWithDevice(const LoginWithDeviceRequest& request, OnSuccess<LoginResult> onSuccess,
                                     OnError onError) {
    _impl->Login("/v1/LoginWithDevice", request, std::move(onSuccess), std::move(onError));
}
void AccountService::LoginWithPassword(const LoginWithPasswordRequest& request, OnSuccess<LoginResult> onSuccess,
                                       OnError onError) {
    _impl->Login("/v1/LoginWithPassword", request, std::move(onSuccess), std::move(onError));
}
void AccountService::LoginWithEmail(const LoginWithEmailRequest& request, OnSuccess<LoginResult> onSuccess,
                                    OnError onError) {
    _impl->Login("/v1/LoginWithEmail", request, std::move(onSuccess), std::move(onError));
}
void AccountService::LoginWithRememberToken(const LoginWithRememberTokenRequest& request,
                                            OnSuccess<LoginResult> onSuccess, OnError onError) {
    _impl->Login("/v1/LoginWithRememberToken", request, std::move(onSuccess), std::move(onError));
}
void AccountService::RevokeRememberToken(const RevokeRememberTokenRequest& request, OnSuccess<Empty> onSuccess,
                                         OnError onError) {
    // Passes false for the session, so a token can be revoked after `Logout` as well.
    _impl->Send<Empty>("/v1/RevokeRememberToken", request, false, std::move(onSuccess), std::move(onError));
}
void AccountService::GetAccountInfo(const GetAccountInfoRequest& request, OnSuccess<AccountInfo> onSuccess,
                                    OnError onError) {
    // Passing true makes `Send` attach the session token, or refuse the request when no session is
    // live.
    _impl->Send<AccountInfo>("/v1/GetAccountInfo", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::UpdateDisplayName(const UpdateDisplayNameRequest& request,
                                       OnSuccess<UpdateDisplayNameResult> onSuccess, OnError onError) {
    _impl->Send<UpdateDisplayNameResult>("/v1/UpdateDisplayName", request, true, std::move(onSuccess),
                                         std::move(onError));
}
void AccountService::AddUserNamePassword(const AddUserNamePasswordRequest& request,
                                         OnSuccess<AddUserNamePasswordResult> onSuccess, OnError onError) {
    _impl->Send<AddUserNamePasswordResult>("/v1/AddUserNamePassword", request, true, std::move(onSuccess),
                                           std::move(onError));
}
void AccountService::SendRecoveryMail(const SendRecoveryMailRequest& request, OnSuccess<Empty> onSuccess,
                                      OnError onError) {
    // Sent without a session, for a player who cannot log in; the title id is filled in as it is
    // for the logins.
    _impl->Send<Empty>("/v1/SendRecoveryMail", _impl->WithTitle(request), false, std::move(onSuccess),
                       std::move(onError));
}
void AccountService::GetPlayerProfile(const GetPlayerProfileRequest& request, OnSuccess<PlayerProfile> onSuccess,
                                      OnError onError) {
    _impl->Send<PlayerProfile>("/v1/GetPlayerProfile", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::SetProfileLanguage(const SetProfileLanguageRequest& request, OnSuccess<Empty> onSuccess,
                                        OnError onError) {
    _impl->Send<Empty>("/v1/SetProfileLanguage", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetTitleData(const GetTitleDataRequest& request, OnSuccess<TitleDataResult> onSuccess,
                                  OnError onError) {
    _impl->Send<TitleDataResult>("/v1/GetTitleData", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetTitleNews(const GetTitleNewsRequest& request, OnSuccess<TitleNewsResult> onSuccess,
                                  OnError onError) {
    _impl->Send<TitleNewsResult>("/v1/GetTitleNews", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetUserData(const GetUserDataRequest& request, OnSuccess<UserDataResult> onSuccess,
                                 OnError onError) {
    _impl->Send<UserDataResult>("/v1/GetUserData", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::UpdateUserData(const UpdateUserDataRequest& request, OnSuccess<Empty> onSuccess, OnError onError) {
    // Sent without retries, so an `Unavailable` error does not prove that nothing was stored: the
    // request may have been served and its answer lost.
    _impl->Send<Empty>("/v1/UpdateUserData", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetStatistics(const GetStatisticsRequest& request, OnSuccess<StatisticsResult> onSuccess,
                                   OnError onError) {
    _impl->Send<StatisticsResult>("/v1/GetStatistics", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::UpdateStatistics(const UpdateStatisticsRequest& request, OnSuccess<Empty> onSuccess,
                                      OnError onError) {
    _impl->Send<Empty>("/v1/UpdateStatistics", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetLeaderboard(const GetLeaderboardRequest& request, OnSuccess<LeaderboardResult> onSuccess,
                                    OnError onError) {
    _impl->Send<LeaderboardResult>("/v1/GetLeaderboard", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                                OnSuccess<LeaderboardResult> onSuccess, OnError onError) {
    _impl->Send<LeaderboardResult>("/v1/GetLeaderboardAroundPlayer", request, true, std::move(onSuccess),
                                   std::move(onError));
}
void AccountService::GetInventory(const GetInventoryRequest& request, OnSuccess<InventoryResult> onSuccess,
                                  OnError onError) {
    _impl->Send<InventoryResult>("/v1/GetInventory", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetStoreItems(const GetStoreItemsRequest& request, OnSuccess<StoreItemsResult> onSuccess,
                                   OnError onError) {
    _impl->Send<StoreItemsResult>("/v1/GetStoreItems", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::PurchaseItem(const PurchaseItemRequest& request, OnSuccess<PurchaseItemResult> onSuccess,
                                  OnError onError) {
    PurchaseItemRequest once = request;
    // The id is chosen before `Send` encodes the body, so every repeat carries the same one. An id
    // given by the caller is kept, which lets the caller repeat a purchase under it.
    if (once.requestId.empty()) {
        once.requestId = RandomHex(16);
    }
    // The empty braces stand for no answer hook; `Send` tests for that before calling it.
    _impl->Send<PurchaseItemResult>("/v1/PurchaseItem", once, true, std::move(onSuccess), std::move(onError), {},
                                    kPurchaseRetries);
}
void AccountService::ConsumeItem(const ConsumeItemRequest& request, OnSuccess<ConsumeItemResult> onSuccess,
                                 OnError onError) {
    _impl->Send<ConsumeItemResult>("/v1/ConsumeItem", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::RunCloudScript(const RunCloudScriptRequest& request, OnSuccess<RunCloudScriptResult> onSuccess,
                                    OnError onError) {
    // A refusal by the script arrives inside a successful answer, so `onSuccess` has to look at
    // the result's `error`; `onError` is not called for it.
    _impl->Send<RunCloudScriptResult>("/v1/RunCloudScript", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::GetAdPlacements(const GetAdPlacementsRequest& request, OnSuccess<AdPlacementsResult> onSuccess,
                                     OnError onError) {
    _impl->Send<AdPlacementsResult>("/v1/GetAdPlacements", request, true, std::move(onSuccess), std::move(onError));
}
void AccountService::ClaimAdReward(const ClaimAdRewardRequest& request, OnSuccess<ClaimAdRewardResult> onSuccess,
                                   OnError onError) {
    // Posted once, without the repeats a purchase gets.
    _impl->Send<ClaimAdRewardResult>("/v1/ClaimAdReward", request, true, std::move(onSuccess), std::move(onError));
}

}  // namespace zentrox
