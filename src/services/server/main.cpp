// zentrox-server: the account service, over SQLite or PostgreSQL, and the room relay that trusts its sessions.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include <CLI/CLI.hpp>

#include "services/accounts/http_server.h"
#include "services/accounts/secrets.h"
#include "services/relay/relay_server.h"
#include "services/relay/room_directory.h"

namespace {

zentrox::services::AccountHttpServer* running = nullptr;
zentrox::services::relay::RelayServer* runningRelay = nullptr;

void StopOnSignal(int) {
    if (running) {
        running->Stop();
    }
    if (runningRelay) {
        runningRelay->Stop();
    }
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

int Serve(int argc, char** argv) {
    using namespace zentrox::services;
    CLI::App app{"The account service and the room relay of Zentrox"};
    std::string listen = "127.0.0.1:7780";
    std::string database = "sqlite:accounts.db";
    std::vector<std::string> tls;
    std::filesystem::path content = ProgramFolder() / "data" / "server";
    int threads = 8;
    int relayPort = relay::kDefaultPort;
    std::string relayAddress;
    app.add_option("--listen", listen, "ADDR:PORT to serve on")->capture_default_str();
    app.add_option("--database", database, "sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--tls", tls, "CERT KEY: serve HTTPS with this certificate and key")->expected(2);
    app.add_option("--content", content, "The baked server content")->capture_default_str();
    app.add_option("--threads", threads, "Threads that serve requests")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--relay-port", relayPort, "UDP port of the room relay, on the address of --listen; 0 takes any")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--relay-address", relayAddress,
                   "HOST:PORT at which clients reach this relay; with it, the relay shares its rooms with the other "
                   "relays of the database");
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
        relay::RelayServerOptions relayOptions{.host = options.host, .port = relayPort};
        std::unique_ptr<relay::SqlRoomDirectory> directory;
        if (!relayAddress.empty()) {
            directory = std::make_unique<relay::SqlRoomDirectory>(database, relayAddress);
            relayOptions.relay.directory = directory.get();
            relayOptions.relay.publicAddress = relayAddress;
        }
        relay::RelayServer relayServer(relayOptions, [&store](const std::string& userId, const std::string& token) {
            const auto account = store.SessionAccount(Sha256Hex(token), static_cast<int64_t>(std::time(nullptr)));
            return account && *account == userId;
        });
        // Bound first, so that every login can tell the game where the relay is: on the host that the game reached
        // the service at, unless the relay has an address of its own.
        const int boundRelayPort = relayServer.Bind();
        HandlerOptions handling{.relayAddress =
                                    relayAddress.empty() ? ":" + std::to_string(boundRelayPort) : relayAddress};

        AccountHandler handler(store, ServerContent::Load(content), std::move(handling));
        AccountHttpServer server(handler, options);
        const int port = server.Bind();
        std::printf("zentrox-server: serving %s://%s:%d over %s, schema %d\n", tls.empty() ? "http" : "https",
                    options.host.c_str(), port, database.starts_with("sqlite:") ? "SQLite" : "PostgreSQL",
                    store.schemaVersion());
        std::printf("zentrox-server: relaying rooms on udp %s:%d\n", options.host.c_str(), boundRelayPort);
        std::fflush(stdout);

        running = &server;
        runningRelay = &relayServer;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        std::thread relayThread([&] { relayServer.Run(); });
        server.Run();
        relayServer.Stop();
        relayThread.join();
        running = nullptr;
        runningRelay = nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentrox-server: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Serve(argc, argv);
    } catch (const std::exception& error) {
        // What the command line or the start-up throws before serving: a folder gone, memory short.
        std::fprintf(stderr, "zentrox-server: %s\n", error.what());
        return 1;
    }
}
