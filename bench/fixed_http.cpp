// A server of the account service's HTTP layer that answers every request with the same small body on the thread that
// read it, to set the service's figures against: bench-fixed_http PORT [IO_THREADS]. Stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <string>

#include "services/http/http_listener.h"

int main(int argc, char** argv) {
    using namespace zentrox::services;
    if (argc < 2) {
        std::fprintf(stderr, "bench-fixed_http PORT [IO_THREADS]\n");
        return 1;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    HttpListener listener(
        {.port = std::stoi(argv[1]), .ioThreads = argc > 2 ? std::stoi(argv[2]) : 0},
        [](HttpExchange&&, HttpResponder respond) { respond({.body = R"({"fixed":true})"}); },
        [](int status) { return HttpAnswer{.status = status}; });
    std::printf("bench-fixed_http: serving http://127.0.0.1:%d\n", listener.Bind());
    std::fflush(stdout);
    listener.Start();
    int signal = 0;
    sigwait(&signals, &signal);
    listener.Stop();
    return 0;
}
