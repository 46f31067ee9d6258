// zentrox-server: the account service, over SQLite or PostgreSQL, and the room relay that trusts its sessions.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include <CLI/CLI.hpp>

#include "services/accounts/http_server.h"
#include "services/accounts/recovery_mail.h"
#include "services/accounts/secrets.h"
#include "services/http/http_listener.h"
#include "services/mail/smtp_mailer.h"
#include "services/relay/relay_server.h"
#include "services/relay/room_directory.h"

namespace {

/// Blocks SIGINT and SIGTERM in this thread and every thread started after, so that `WaitForStopSignal` alone sees
/// them and the servers stop outside a signal handler.
sigset_t BlockStopSignals() {
    // The set is returned as well as blocked, so that the later wait names exactly the signals
    // held back here: `sigwait` needs them blocked before it is called.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Either signal ends the wait. One that comes while the server is still starting stays pending,
// since it is blocked, and is taken as soon as this is called, so an early stop still goes through
// the orderly shutdown. `sigwait` returns an error number rather than setting `errno`; anything
// but 0 means that no signal was taken, and it waits again.
void WaitForStopSignal(const sigset_t& signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
}

/// Each connection holds a descriptor, and the soft cap on them is often 1,024: raise it as far as the system lets.
void AllowManyConnections() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privilege: a soft 1,024 under a hard
    // 4,096 becomes 4,096. When either call fails, the server goes on with the limit it was given.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // The link names the running binary, so the default content folder does not depend on where
    // the server was started from: `/opt/zentrox/server` gives `/opt/zentrox`. Only when the link
    // cannot be read does the current folder stand in.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// Works in three stages: read and check the settings, build and bind everything, then run until a
// stop signal. It returns 0 after such a stop or a request for help, and otherwise a code other
// than 0, with the reason on stderr.
int Serve(int argc, char** argv) {
    using namespace zentrox::services;
    CLI::App app{"The account service and the room relay of Zentrox"};
    std::string listen = "127.0.0.1:7780";
    std::string database = "sqlite:accounts.db";
    std::vector<std::string> tls;
    std::filesystem::path content = ProgramFolder() / "data" / "server";
    int threads = 8;
    // The defaults are read from the listener's own options, so that the help and the listener
    // cannot come to differ.
    const HttpListenerOptions defaults;
    int ioThreads = defaults.ioThreads;
    double requestSeconds = defaults.requestSeconds;
    double idleSeconds = defaults.idleSeconds;
    int connectionsPerAddress = defaults.connectionsPerAddress;
    int connections = defaults.connections;
    std::vector<std::string> trustedProxies;
    int relayPort = relay::kDefaultPort;
    int relayThreads = 1;
    std::string relayAddress;
    app.add_option("--listen", listen, "ADDR:PORT to serve on")->capture_default_str();
    app.add_option("--database", database, "sqlite:FILE or postgresql://...")->capture_default_str();
    // Without this flag, only a SQLite file that exists with 0 bytes is refused; a missing file
    // passes the store's check either way, and PostgreSQL takes no notice of the flag.
    bool newDatabase = false;
    app.add_flag("--new-database", newDatabase,
                 "Make a new database in a --database file that exists but is empty, rather than refuse it");
    // The parser takes exactly two values or none, so `tls` is later either empty, which means
    // plain HTTP, or holds the certificate first and the key second.
    app.add_option("--tls", tls, "CERT KEY: serve HTTPS with this certificate and key")->expected(2);
    app.add_option("--content", content, "The baked server content")->capture_default_str();
    app.add_option("--threads", threads, "Workers that run requests, each with a connection to the database")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--io-threads", ioThreads,
                   "Threads that read and write connections; 0 gives one a core, over SQLite one fewer for its writer")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--request-seconds", requestSeconds, "Time a client has to send a request whole, or read an answer")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--idle-seconds", idleSeconds, "Time a connection may wait without a request before it is closed")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--connections-per-address", connectionsPerAddress,
                   "Connections open at once from one address, but for the trusted proxies")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--connections", connections, "Connections open at once in all")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    // What one address may have the service make in an hour; an IPv6 address counts by its network.
    const auto addHourlyCap = [&app](const std::string& name, int& cap, const std::string& what) {
        // The option keeps a reference to `cap` and writes to it during the parse, so a caller
        // must pass a variable that lives until then and already holds its default, which
        // `capture_default_str` reads here for the help.
        app.add_option(name, cap,
                       what +
                           " that one address may make in an hour (an IPv6 address by its first 64 "
                           "bits); 0 for no cap")
            ->capture_default_str()
            ->check(CLI::Range(0, 100000000));
    };
    int newAccountsPerAddress = HandlerOptions{}.newAccountsPerAddress;
    addHourlyCap("--new-accounts-per-address", newAccountsPerAddress, "New accounts");
    int signInsPerAddress = HandlerOptions{}.signInsPerAddress;
    addHourlyCap("--sign-ins-per-address", signInsPerAddress, "Sessions, by any kind of login,");
    app.add_option("--trusted-proxies", trustedProxies,
                   "ADDR...: proxies in front of the service, whose X-Forwarded-For names the client; no one else's "
                   "is believed");
    app.add_option("--relay-port", relayPort, "UDP port of the room relay, on the address of --listen; 0 takes any")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--relay-threads", relayThreads,
                   "Threads of the room relay, each on a UDP port of its own from --relay-port on; a room lives on one")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--relay-address", relayAddress,
                   "HOST:PORT at which clients reach this relay; with it, the relay shares its rooms with the other "
                   "relays of the database");
    SmtpSettings smtp;
    std::string smtpCredentials;
    std::string publicUrl;
    app.add_option("--smtp", smtp.url,
                   "smtp://HOST:PORT (with STARTTLS) or smtps://HOST:PORT: the mail server that sends the password "
                   "recovery mails; without it, the service sends none");
    app.add_option("--smtp-from", smtp.from, "The address that the recovery mails come from");
    app.add_option("--smtp-credentials", smtpCredentials,
                   "A file whose first line is the mail server's user and second its password; without it, "
                   "ZENTROX_SMTP_USER and ZENTROX_SMTP_PASSWORD of the environment, if set")
        ->check(CLI::ExistingFile);
    app.add_option("--smtp-ca-file", smtp.caFile, "Certificates to trust for the mail server, besides the system's")
        ->check(CLI::ExistingFile);
    app.add_option("--public-url", publicUrl,
                   "http(s)://HOST[:PORT][/PATH] at which players reach this server: the recovery mails link there");
    // The macro returns from `Serve` by itself: `--help` prints the options and gives 0, a value
    // that a check refuses gives an error code. Nothing has been opened by then.
    CLI11_PARSE(app, argc, argv);
    if (!smtp.url.empty() && (smtp.from.empty() || publicUrl.empty())) {
        std::fprintf(stderr, "--smtp needs --smtp-from and --public-url as well.\n");
        return 1;
    }

    // Checked after the parse, so that root can still ask for the help. The effective user counts,
    // which is root under sudo too.
    if (geteuid() == 0) {
        std::fprintf(stderr, "zentrox-server does not run as root: start it as a user of its own.\n");
        return 1;
    }
    // The last colon parts the port from the address, because an IPv6 address has colons of its
    // own: `[::1]:7780` gives the host `[::1]`, brackets kept, and the port 7780.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "--listen takes ADDR:PORT, not %s\n", listen.c_str());
        return 1;
    }
    // Only a 0 is replaced: 4 cores give 3 threads, and a single core still gives 1, since a 0
    // would ask for the default again. Over PostgreSQL the 0 is passed on as it is.
    if (ioThreads == 0 && database.starts_with("sqlite:")) {
        // Every write over SQLite passes the store's one writer, whose thread the reading threads leave a core; with
        // fewer of them than cores they poll for its answers rather than sleep. With one for each of 4 cores, 16
        // clients' sign-ins were answered 0.83 times as fast.
        ioThreads = std::max(1, CoresOfThisProcess() - 1);
    }
    HttpServerOptions options{.http = {.host = listen.substr(0, colon),
                                       .ioThreads = ioThreads,
                                       .requestSeconds = requestSeconds,
                                       .idleSeconds = idleSeconds,
                                       .connectionsPerAddress = connectionsPerAddress,
                                       .connections = connections,
                                       .trustedProxies = trustedProxies},
                              .threads = threads};
    try {
        options.http.port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
        std::fprintf(stderr, "--listen takes ADDR:PORT, not %s\n", listen.c_str());
        return 1;
    }
    if (tls.size() == 2) {
        options.http.certificateFile = tls[0];
        options.http.keyFile = tls[1];
    }
    AllowManyConnections();
    // Must come before the store is built: over a SQLite file its constructor starts a checkpoint
    // thread, and a thread takes its signal mask from the one that starts it. A thread left with
    // SIGTERM open could receive it, and the default action would end the process without any of
    // the stops below.
    const sigset_t stopSignals = BlockStopSignals();
    try {
        // Declared first, so destroyed last: what follows holds references to the store, and
        // locals go in reverse order. It also migrates the schema, which the room directory relies
        // on. Each worker thread is matched by one connection.
        AccountStore store(database, threads,
                           newDatabase ? AccountStore::EmptyFile::Create : AccountStore::EmptyFile::Refuse);
        relay::RelayServerOptions relayOptions{.host = options.http.host, .port = relayPort, .threads = relayThreads};
        // Stays null without `--relay-address`, and the relay then keeps its rooms to itself. The
        // relay gets only a bare pointer, so the directory is declared before the relay server and
        // outlives it.
        std::unique_ptr<relay::SqlRoomDirectory> directory;
        if (!relayAddress.empty()) {
            directory = std::make_unique<relay::SqlRoomDirectory>(database, relayAddress);
            relayOptions.relay.directory = directory.get();
            relayOptions.relay.publicAddress = relayAddress;
        }
        // A client is accepted only if its token belongs to a live session and that session's
        // account is the user it claims to be; a valid token of another account gives false, as
        // does a token without a session.
        relay::RelayServer relayServer(relayOptions, [&store](const std::string& userId, const std::string& token) {
            const auto account = store.SessionAccount(SessionKey(token), static_cast<int64_t>(std::time(nullptr)));
            return account && *account == userId;
        });
        // Bound first, so that every login can tell the game where the relay is: on the host that the game reached
        // the service at, unless the relay has an address of its own.
        const int boundRelayPort = relayServer.Bind();
        // Uses the port that `Bind` returned, since a `--relay-port` of 0 is settled only there.
        // If it returned 5000, logins are told `:5000`, without a host; a given `--relay-address`
        // is passed on whole instead.
        HandlerOptions handling{
            .relayAddress = relayAddress.empty() ? ":" + std::to_string(boundRelayPort) : relayAddress,
            .newAccountsPerAddress = newAccountsPerAddress,
            .signInsPerAddress = signInsPerAddress};

        AccountHandler handler(store, ServerContent::Load(content), std::move(handling));
        AccountHttpServer server(handler, options);
        // Both stay null without `--smtp`. The recovery works through the mailer, so the mailer is
        // declared first and destroyed after it.
        std::unique_ptr<SmtpMailer> mailer;
        std::unique_ptr<PasswordRecovery> recovery;
        if (!smtp.url.empty()) {
            // Has to run before the mailer is made, which is built from the settings as this call
            // leaves them.
            ReadSmtpCredentials(smtpCredentials, smtp);
            mailer = std::make_unique<SmtpMailer>(smtp);
            recovery =
                std::make_unique<PasswordRecovery>(store, handler.hasher(), *mailer, RecoveryTexts::Load(content),
                                                   RecoveryOptions{.publicUrl = publicUrl});
            // The handler gets a pointer that it does not own, and the page's function refers to
            // the local `recovery` itself, so that must stay in place for as long as the server
            // answers requests.
            handler.SetRecovery(recovery.get());
            server.AddPage(std::string(PasswordRecovery::kPagePath),
                           [&recovery](const PageRequest& request) { return recovery->Page(request); });
        }
        const int port = server.Bind();
        std::printf("zentrox-server: serving %s://%s:%d over %s, schema %d\n", tls.empty() ? "http" : "https",
                    options.http.host.c_str(), port, database.starts_with("sqlite:") ? "SQLite" : "PostgreSQL",
                    store.schemaVersion());
        if (recovery) {
            std::printf("zentrox-server: sending recovery mails through %s, linking to %s%s\n", smtp.url.c_str(),
                        publicUrl.c_str(), std::string(PasswordRecovery::kPagePath).c_str());
        }
        // The temporary string behind `c_str()` lives until the whole `printf` call ends. Four
        // threads add `, 4 threads`; a single one adds nothing.
        std::printf("zentrox-server: relaying rooms on udp %s:%d%s\n", options.http.host.c_str(), boundRelayPort,
                    relayThreads > 1 ? (", " + std::to_string(relayThreads) + " threads").c_str() : "");
        // Output to a pipe or a file is buffered in blocks: without the flush, whoever waits there
        // for the ports would not see these lines while the server runs.
        std::fflush(stdout);

        // The relay gets a thread of its own because this one goes on to wait for the signal. It
        // starts after the signals were blocked, and so inherits the mask.
        std::thread relayThread([&] { relayServer.Run(); });
        server.Start();
        WaitForStopSignal(stopSignals);
        // The HTTP server stops first, so that no login is sent to a relay that has already ended.
        // The relay is told to stop before the join, which would otherwise wait for a `Run` that
        // nothing ends; and a thread destroyed without a join would terminate the process.
        server.Stop();
        relayServer.Stop();
        relayThread.join();
    } catch (const std::exception& error) {
        // The objects of the block above are already destroyed here, in reverse order.
        std::fprintf(stderr, "zentrox-server: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An exception that left `main` would abort the process instead of giving a message and the
    // exit code 1.
    try {
        return Serve(argc, argv);
    } catch (const std::exception& error) {
        // What the command line or the start-up throws before serving: a folder gone, memory short.
        std::fprintf(stderr, "zentrox-server: %s\n", error.what());
        return 1;
    }
}
