// zentrox-server: the account service, over SQLite or PostgreSQL.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "services/accounts/http_server.h"

namespace {

zentrox::services::AccountHttpServer* running = nullptr;

void StopOnSignal(int) {
    if (running) {
        running->Stop();
    }
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zentrox::services;
    CLI::App app{"The account service of Zentrox"};
    std::string listen = "127.0.0.1:7780";
    std::string database = "sqlite:accounts.db";
    std::vector<std::string> tls;
    std::filesystem::path content = ProgramFolder() / "data" / "server";
    int threads = 8;
    app.add_option("--listen", listen, "ADDR:PORT to serve on")->capture_default_str();
    app.add_option("--database", database, "sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--tls", tls, "CERT KEY: serve HTTPS with this certificate and key")->expected(2);
    app.add_option("--content", content, "The baked server content")->capture_default_str();
    app.add_option("--threads", threads, "Threads that serve requests")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    CLI11_PARSE(app, argc, argv);

    if (geteuid() == 0) {
        std::fprintf(stderr, "zentrox-server does not run as root: start it as a user of its own.\n");
        return 1;
    }
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "--listen takes ADDR:PORT, not %s\n", listen.c_str());
        return 1;
    }
    HttpServerOptions options{.host = listen.substr(0, colon), .threads = threads};
    try {
        options.port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
        std::fprintf(stderr, "--listen takes ADDR:PORT, not %s\n", listen.c_str());
        return 1;
    }
    if (tls.size() == 2) {
        options.certificateFile = tls[0];
        options.keyFile = tls[1];
    }
    try {
        AccountStore store(database, threads);
        AccountHandler handler(store, ServerContent::Load(content));
        AccountHttpServer server(handler, options);
        const int port = server.Bind();
        std::printf("zentrox-server: serving %s://%s:%d over %s, schema %d\n", tls.empty() ? "http" : "https",
                    options.host.c_str(), port, database.starts_with("sqlite:") ? "SQLite" : "PostgreSQL",
                    store.schemaVersion());
        std::fflush(stdout);
        running = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        server.Run();
        running = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentrox-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
