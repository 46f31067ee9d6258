#include "publisher/http_get.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "framework/dispatch/main_thread_manager.h"

namespace zentrox::plexcore {
namespace {

HttpOutcome Get(const std::string& url, HttpLimits limits, std::atomic<float>* progress) {
    const size_t hostStart = url.find("://");
    if (hostStart == std::string::npos || !url.starts_with("http")) {
        return {.failure = "Request Finished with Error! unsupported address\nNo Exception"};
    }
    const size_t pathStart = url.find('/', hostStart + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);

    httplib::Client client(origin);
    client.set_connection_timeout(limits.connectSeconds, 0);
    client.set_read_timeout(limits.totalSeconds, 0);
    client.set_write_timeout(limits.totalSeconds, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds);
    HttpOutcome outcome;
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
    return outcome;
}

}  // namespace

void HttpGet(const std::string& url, HttpLimits limits, Ref<Component> owner, std::function<void(HttpOutcome)> answer,
             std::shared_ptr<std::atomic<float>> progress) {
    // Headless frames keep real time while the request runs, so that the time-outs mean what they say.
    std::thread([url, limits, owner, answer = std::move(answer), progress = std::move(progress),
                 hold = RealTimeHold::Begin()]() mutable {
        HttpOutcome outcome = Get(url, limits, progress.get());
        MainThreadManager::AddAction(
            [answer = std::move(answer), outcome = std::move(outcome)]() mutable { answer(std::move(outcome)); },
            owner);
        hold = {};
    }).detach();
}

}  // namespace zentrox::plexcore
