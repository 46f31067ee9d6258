/*
 * Fetches an address on a thread of its own and passes the outcome on through MainThreadManager.
 * HttpGet starts the thread, Get does the blocking transfer within size and time limits, and
 * Finish queues the answer. Requests is the state they share: it tracks threads and clients under
 * one mutex, so that its destructor can stop the transfers and join the threads. A failed transfer
 * is told as text in the outcome.
 */
#include "publisher/http_get.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "framework/dispatch/main_thread_manager.h"

namespace zentrox::plexcore {
namespace {

/// The requests under way. As the program ends it cuts them short and waits for their threads, which then hand
/// nothing on.
class Requests {
public:
    ~Requests() {
        std::vector<std::thread> threads;
        {
            const std::scoped_lock lock(_mutex);
            _ending = true;
            for (httplib::Client* client : _clients) {
                client->stop();
            }
            // Moved out and joined after the lock is released, since a running thread still needs
            // the mutex in Leave and Finish; joining under it would deadlock.
            threads = std::move(_threads);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    template <class Work>
    void Start(Work work) {
        const std::scoped_lock lock(_mutex);
        // Done threads are joined at the next start, as a thread cannot join itself. Those listed
        // in _finished take the mutex no more, so joining them under it cannot deadlock.
        std::erase_if(_threads, [this](std::thread& thread) {
            if (!_finished.contains(thread.get_id())) {
                return false;
            }
            // The id is erased first, because a joined thread no longer has one and a new thread
            // may be given the same.
            _finished.erase(thread.get_id());
            thread.join();
            return true;
        });
        _threads.emplace_back(std::move(work));
    }

    /// False once the program is ending, when the client must not start.
    bool Enter(httplib::Client& client) {
        const std::scoped_lock lock(_mutex);
        _clients.insert(&client);
        return !_ending;
    }
    void Leave(httplib::Client& client) {
        const std::scoped_lock lock(_mutex);
        _clients.erase(&client);
    }
    /// Runs the hand-over unless the program is ending, and marks the thread done.
    void Finish(const std::function<void()>& handOver) {
        const std::scoped_lock lock(_mutex);
        // Checked under the lock that the destructor takes, so no hand-over begins once _ending is
        // set.
        if (!_ending) {
            handOver();
        }
        _finished.insert(std::this_thread::get_id());
    }

private:
    std::mutex _mutex;
    bool _ending = false;
    std::vector<std::thread> _threads;
    std::set<std::thread::id> _finished;
    std::set<httplib::Client*> _clients;
};

Requests& requests() {
    static Requests running;
    return running;
}

HttpOutcome Get(const std::string& url, HttpLimits limits, std::atomic<float>* progress) {
    const size_t hostStart = url.find("://");
    if (hostStart == std::string::npos || !url.starts_with("http")) {
        return {.failure = "Request Finished with Error! unsupported address\nNo Exception"};
    }
    // The search skips the three characters of "://", so this slash begins the path: host/a/b is
    // asked for /a/b, and a bare host for "/".
    const size_t pathStart = url.find('/', hostStart + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);

    httplib::Client client(origin);
    if (!requests().Enter(client)) {
        requests().Leave(client);
        return {.failure = "Request Aborted!"};
    }
    // Declared after the client and so destroyed before it, on each return below. Otherwise
    // _clients would keep a pointer to a dead client, which the destructor of Requests would call.
    struct Leaving {
        httplib::Client& client;
        ~Leaving() { requests().Leave(client); }
    } leaving{client};
    client.set_connection_timeout(limits.connectSeconds, 0);
    client.set_read_timeout(limits.totalSeconds, 0);
    client.set_write_timeout(limits.totalSeconds, 0);
    // The read time-out covers a single wait, so a slow trickle could outlast it; the deadline
    // bounds the whole transfer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds);
    HttpOutcome outcome;
    // Stays 0 when no length is sent, and progress then moves just at the end.
    size_t expected = 0;
    bool tooLarge = false;
    bool tooLate = false;
    const httplib::Headers headers{{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    const httplib::Result result = client.Get(
        path, headers,
        [&](const httplib::Response& response) {
            outcome.status = response.status;
            if (response.has_header("Content-Length")) {
                expected = std::strtoull(response.get_header_value("Content-Length").c_str(), nullptr, 10);
            }
            return true;
        },
        [&](const char* data, size_t length) {
            // Tested before appending, so the body stays within the limit: with largest at 100 and
            // 80 held, 20 bytes pass and 21 stop the transfer.
            if (outcome.body.size() + length > limits.largest) {
                tooLarge = true;
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                tooLate = true;
                return false;
            }
            outcome.body.append(data, length);
            if (progress && expected > 0) {
                progress->store(static_cast<float>(outcome.body.size()) / static_cast<float>(expected));
            }
            return true;
        });
    const bool late = tooLate || std::chrono::steady_clock::now() > deadline;
    // A receiver that returns false makes the client report Canceled, so the reasons noted here
    // are tested before the result's error.
    if (tooLarge) {
        return {.failure = "Request Finished with Error! the answer is too large\nNo Exception"};
    }
    if (late) {
        return {.failure = "Processing the request Timed Out!"};
    }
    if (!result) {
        switch (result.error()) {
            case httplib::Error::Connection:
                return {.failure = "Connection Timed Out!"};
            case httplib::Error::Canceled:
                return {.failure = "Request Aborted!"};
            default:
                return {.failure =
                            "Request Finished with Error! " + httplib::to_string(result.error()) + "\nNo Exception"};
        }
    }
    if (progress) {
        progress->store(1);
    }
    // An answer such as 404 also ends here, with its status set and no failure text.
    return outcome;
}

}  // namespace

void HttpGet(const std::string& url, HttpLimits limits, Ref<Component> owner, std::function<void(HttpOutcome)> answer,
             std::shared_ptr<std::atomic<float>> progress) {
    // Headless frames keep real time while the request runs, so that the time-outs mean what they say.
    requests().Start([url, limits, owner, answer = std::move(answer), progress = std::move(progress),
                      hold = RealTimeHold::Begin()]() mutable {
        HttpOutcome outcome = Get(url, limits, progress.get());
        requests().Finish([&] {
            MainThreadManager::AddAction(
                [answer = std::move(answer), outcome = std::move(outcome)]() mutable { answer(std::move(outcome)); },
                owner);
        });
        // Let go after the hand-over, so that real time is kept until the answer is queued.
        hold = {};
    });
}

}  // namespace zentrox::plexcore
