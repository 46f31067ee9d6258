/*
 * Gives tests a real HTTP server on the local machine and a fixture that can wait for its answers.
 * Requests are handled on other threads while the test thread adds files and reads what was asked
 * for, so one mutex guards both the files and the request list. Frames run faster than a network
 * answer arrives, so the waiting pairs each frame with a short real sleep and gives up at a
 * wall-clock deadline.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/game_fixture.h"

namespace zentrox::plexcore {

/// Files served on a loopback port of the test's own, each perhaps after a delay.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::pair<std::string, int> file;
            {
                const std::scoped_lock lock(_mutex);
                const auto found = _files.find(request.path);
                // An unknown path is answered with 404 and leaves no trace in the list of
                // requests.
                if (found == _files.end()) {
                    response.status = 404;
                    return;
                }
                // The file is copied under the lock and the delay spent after its release, so a
                // slow answer does not block Serve, asked or other requests.
                file = found->second;
                _asked.push_back(request.path + (request.params.empty() ? "" : "?") + Query(request));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(file.second));
            response.set_content(file.first, "application/octet-stream");
        });
        // Binding comes before the thread starts, so the port is known to url() as soon as the
        // constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits for the listener, as a stop sent before it runs could be lost and the join in the
        // destructor would then hang.
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Serve(const std::string& path, std::string body, int delayMilliseconds = 0) {
        const std::scoped_lock lock(_mutex);
        // Serving a path again replaces its contents and delay, so a test can change the answer
        // between requests.
        _files[path] = {std::move(body), delayMilliseconds};
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> asked() const {
        const std::scoped_lock lock(_mutex);
        return _asked;
    }

private:
    static std::string Query(const httplib::Request& request) {
        std::string query;
        // The parsed parameters are sorted by key, so the text comes out as b, c, f and so on,
        // whatever order the client sent.
        for (const auto& [key, value] : request.params) {
            query += (query.empty() ? "" : "&") + key + "=" + value;
        }
        return query;
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::map<std::string, std::pair<std::string, int>> _files;
    std::vector<std::string> _asked;
};

/// The game, with a loopback server that answers in real time.
class LoopbackTest : public GameTest {
protected:
    /// Runs frames until the condition holds, for at most that many seconds of the wall clock.
    [[nodiscard]] bool Await(const std::function<bool()>& condition, float seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        // The condition is tested ahead of the deadline, so a result that arrives with the last
        // frame still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    LoopbackServer server;
};

}  // namespace zentrox::plexcore
