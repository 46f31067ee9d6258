// Logs in with a user name and password through the game's own account client, as a player does who has set a new
// password: zentrox-password-login SERVER TITLE_ID USER_NAME, with the password on the standard input. Prints the
// account id and ends with 0 when the service takes the login; prints the error's name and ends with 1 when it
// refuses it, and with 2 when no answer comes.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "online/account/service/account_service.h"

namespace {

constexpr auto kLongestWait = std::chrono::seconds(30);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SERVER TITLE_ID USER_NAME < PASSWORD\n", argv[0]);
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);

    // The client answers on the thread that the game's frames run on; here that is this one.
    std::mutex mutex;
    std::condition_variable answered;
    std::deque<std::function<void()>> answers;
    zentrox::AccountService service([&](std::function<void()> answer) {
        {
            const std::scoped_lock lock(mutex);
            answers.push_back(std::move(answer));
        }
        answered.notify_one();
    });
    service.Connect({.serverUrl = argv[1]});
    service.SetTitleId(argv[2]);

    std::optional<int> ended;
    service.LoginWithPassword(
        {.titleId = argv[2], .userName = argv[3], .password = password},
        [&](const zentrox::services::LoginResult& result) {
            std::printf("%s\n", result.accountId.c_str());
            ended = service.IsLoggedIn() ? 0 : 2;
        },
        [&](const zentrox::services::ServiceError& error) {
            std::printf("%s\n", error.name.c_str());
            ended = 1;
        });
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!ended) {
        std::unique_lock lock(mutex);
        if (!answered.wait_until(lock, deadline, [&] { return !answers.empty(); })) {
            std::fprintf(stderr, "the service did not answer\n");
            return 2;
        }
        const std::function<void()> answer = std::move(answers.front());
        answers.pop_front();
        lock.unlock();
        answer();
    }
    return *ended;
}
