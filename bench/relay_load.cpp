// Loads a room relay that runs in this process, or a bare ENet forwarder, with rooms of two players, each sending at
// the game's cadence, and prints one line of JSON: the events forwarded a second, their latency from one player to the
// other on loopback, and what each cost the relay's threads.
//
// bench-relay_load [--rooms N] [--seconds S] [--relay-threads N] [--relay-cores 2,3] [--load-threads N]
//                  [--load-cores 6,7] [--forwarder]
//
// Each player sends, every frame of 60 a second, one unreliable block of state to the other, and every fourth frame
// a reliable block as well: what the session's send buffer makes of a duel. The players speak the relay's messages
// over ENet themselves, each load thread with one socket for all of its players, so that the load costs little
// beside what it measures. A player that the relay sends to another of its threads follows, as the game does.

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "enet_forwarder.h"
#include "services/relay/enet_library.h"
#include "services/relay/relay_server.h"

namespace {

using namespace zentrox::services;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 60;
constexpr std::size_t kStateBytes = 160;
constexpr std::size_t kReliableBytes = 64;
constexpr uint8_t kEventCode = 199;
/// The latency beyond which a room is no longer held.
constexpr double kHeldP99Milliseconds = 20;
constexpr std::chrono::seconds kSetUpLimit{90};
constexpr std::chrono::seconds kSettle{2};
/// Parts of a frame over which a load thread spreads its players' sends.
constexpr std::size_t kSlicesPerFrame = 4;
/// As the relay's sockets, so that the load loses no more than the relay.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
/// Players of one load thread that may be on their way into their rooms at once.
constexpr int kArrivingAtOnce = 32;

int64_t Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// What the threads of one kind (by the start of their names) ran and waited for a core, in seconds.
struct Schedule {
    double ran = 0;
    double waited = 0;
};

/// The schedule of this process's threads so far, by the part of their names before the first '-'.
std::map<std::string, Schedule> Schedules() {
    std::map<std::string, Schedule> kinds;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        double ran = 0;
        double waited = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran >> waited) {
            Schedule& kind = kinds[name.substr(0, name.find('-'))];
            kind.ran += ran / 1e9;
            kind.waited += waited / 1e9;
        }
    }
    return kinds;
}

/// The time that the machine's host took from each core so far ("steal" in /proc/stat), in seconds, by core.
std::map<int, double> Stolen() {
    std::map<int, double> stolen;
    std::ifstream stat("/proc/stat");
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (std::string line; std::getline(stat, line);) {
        int core = 0;
        unsigned long long user = 0, nice = 0, system = 0, idle = 0, wait = 0, irq = 0, softirq = 0, steal = 0;
        if (std::sscanf(line.c_str(), "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &core, &user, &nice, &system,
                        &idle, &wait, &irq, &softirq, &steal) == 9) {
            stolen[core] = static_cast<double>(steal) / tick;
        }
    }
    return stolen;
}

std::vector<int> Cores(const std::string& list) {
    std::vector<int> cores;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const std::size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int core = first; core <= last; ++core) {
            cores.push_back(core);
        }
        at = comma + 1;
    }
    return cores;
}

/// Holds the calling thread, and the threads that it starts after, to these cores.
void Pin(const std::vector<int>& cores) {
    if (cores.empty()) {
        return;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores) {
        CPU_SET(core, &set);
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

ENetAddress AddressOf(const std::string& text) {
    ENetAddress address{};
    const auto colon = text.rfind(':');
    enet_address_set_host_ip(&address, text.substr(0, colon).c_str());
    address.port = static_cast<enet_uint16>(std::stoi(text.substr(colon + 1)));
    return address;
}

void Send(ENetPeer* peer, const relay::MessageWriter& message, bool reliable) {
    ENetPacket* packet =
        enet_packet_create(message.bytes().data(), message.bytes().size(),
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (enet_peer_send(peer, reliable ? relay::kReliableChannel : relay::kUnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

struct Player {
    std::size_t index = 0;  ///< in its load thread
    std::string user;
    std::string room;
    bool creator = false;
    ENetPeer* peer = nullptr;
    std::string joinOnLogin;  ///< the room to join once logged in, after a move to another thread
    bool inRoom = false;
    std::vector<double> latencies;  ///< milliseconds
};

struct Figures {
    std::atomic<int> ready = 0;  ///< players in their rooms
    std::atomic<int> failures = 0;
    std::atomic<bool> measuring = false;
    std::atomic<bool> stopping = false;
};

/// Plays the rooms of one load thread, from one socket, from logging in to the end.
class Load {
public:
    /// `phase`, from 0 to 1: where in a slice of the frame this thread sends.
    Load(std::string address, bool forwarder, int firstRoom, int rooms, double phase, Figures& figures)
        : _address(std::move(address)), _forwarder(forwarder), _phase(phase), _figures(figures) {
        for (int room = firstRoom; room < firstRoom + rooms; ++room) {
            for (const bool creator : {true, false}) {
                _players.push_back(std::make_unique<Player>());
                Player& player = *_players.back();
                player.index = _players.size() - 1;
                player.user = "bench" + std::to_string(room) + (creator ? "a" : "b");
                player.room = "bench-room-" + std::to_string(room);
                player.creator = creator;
            }
        }
        // Room for the links that a move leaves behind for a moment.
        _host = enet_host_create(nullptr, _players.size() * 2 + 16, relay::kChannelCount, 0, 0);
        _host->maximumPacketSize = relay::kMaxPacketBytes;
        enet_socket_set_option(_host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
        enet_socket_set_option(_host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    }
    ~Load() { enet_host_destroy(_host); }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    void Run() {
        // A few players at a time come in, as a burst of thousands of handshakes on one socket is not what is measured.
        std::size_t coming = 0;
        while (!_figures.measuring && !_figures.stopping) {
            for (; coming < _players.size() && _arriving < kArrivingAtOnce; coming += _forwarder ? 1 : 2) {
                Connect(*_players[coming], _address);
                _arriving += _forwarder ? 1 : 2;
            }
            Serve(1);
        }
        double cpuStart = ThreadSeconds();
        bool counting = false;
        // Players' frames are not in step: each thread sends its players in slices spread over the frame, and the
        // threads' slices fall between one another's.
        constexpr auto kSlice = std::chrono::nanoseconds(1'000'000'000 / kFramesPerSecond / kSlicesPerFrame);
        auto next = Clock::now() + std::chrono::duration_cast<Clock::duration>(kSlice * _phase);
        for (int64_t tick = 0; !_figures.stopping; ++tick) {
            const int64_t frame = tick / static_cast<int64_t>(kSlicesPerFrame);
            const auto slice = static_cast<std::size_t>(tick) % kSlicesPerFrame;
            if (_figures.measuring != counting) {
                counting = _figures.measuring;
                if (counting) {
                    cpuStart = ThreadSeconds();
                } else {
                    cpuSeconds = ThreadSeconds() - cpuStart;
                }
            }
            for (std::size_t i = slice; i < _players.size(); i += kSlicesPerFrame) {
                Player& player = *_players[i];
                if (player.peer && player.inRoom) {
                    Raise(player, kStateBytes, false);
                    if ((frame + static_cast<int64_t>(i)) % 4 == 0) {
                        Raise(player, kReliableBytes, true);
                    }
                }
            }
            enet_host_flush(_host);
            next += kSlice;
            // ENet waits in whole milliseconds: the socket itself is waited on to the slice's end, so that the thread
            // neither spins nor oversleeps its next sends.
            for (auto now = Clock::now(); now < next; now = Clock::now()) {
                Serve(0);
                const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count();
                pollfd socket{.fd = static_cast<int>(_host->socket), .events = POLLIN, .revents = 0};
                const timespec wait{.tv_sec = 0, .tv_nsec = left};
                ppoll(&socket, 1, &wait, nullptr);
            }
        }
    }

    const std::vector<std::unique_ptr<Player>>& players() const { return _players; }
    double cpuSeconds = 0;  ///< while measuring

private:
    void Connect(Player& player, const std::string& address) {
        const ENetAddress target = AddressOf(address);
        player.peer = enet_host_connect(_host, &target, relay::kChannelCount, 0);
        player.peer->data = &player;
    }

    void Raise(Player& player, std::size_t bytes, bool reliable) {
        std::vector<uint8_t> content(bytes, 0x5a);
        const int64_t now = Nanoseconds();
        std::memcpy(content.data(), &now, sizeof now);
        Send(
            player.peer,
            relay::MessageWriter(static_cast<uint8_t>(relay::Request::RaiseEvent)).U8(kEventCode).I32(0).Block(content),
            reliable);
    }

    void Entered(Player& player) {
        player.inRoom = true;
        --_arriving;
        _figures.ready.fetch_add(1);
    }

    void Serve(uint32_t milliseconds) {
        ENetEvent event;
        for (int got = enet_host_service(_host, &event, milliseconds); got > 0;
             got = enet_host_check_events(_host, &event)) {
            auto* player = static_cast<Player*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT && player) {
                if (_forwarder) {
                    Entered(*player);
                } else {
                    Send(event.peer,
                         relay::MessageWriter(static_cast<uint8_t>(relay::Request::Hello))
                             .U8(relay::kProtocolVersion)
                             .Text(player->user)
                             .Text("t")
                             .Text(player->user)
                             .I32(1)
                             .Text(""),
                         true);
                }
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (player) {
                    Receive(*player, {event.packet->data, event.packet->dataLength});
                }
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && player) {
                std::fprintf(stderr, "%s lost its link\n", player->user.c_str());
                player->peer = nullptr;
                _figures.failures.fetch_add(1);
            }
        }
    }

    void Receive(Player& player, std::span<const uint8_t> message) {
        try {
            relay::MessageReader reader(message);
            // What the bare forwarder passes on is the request itself, which reads as the event does.
            const auto notice = reader.operation() == static_cast<uint8_t>(relay::Request::RaiseEvent)
                                    ? relay::Notice::Event
                                    : static_cast<relay::Notice>(reader.operation());
            switch (notice) {
                case relay::Notice::Welcome:
                    if (!player.joinOnLogin.empty()) {
                        Send(player.peer,
                             relay::MessageWriter(static_cast<uint8_t>(relay::Request::JoinRoom))
                                 .Text(player.joinOnLogin)
                                 .Text(""),
                             true);
                    } else if (player.creator) {
                        Send(player.peer,
                             relay::MessageWriter(static_cast<uint8_t>(relay::Request::CreateRoom))
                                 .Text(player.room)
                                 .LobbyOf({})
                                 .Options({.maxPlayers = 2}),
                             true);
                    } else {
                        Send(player.peer,
                             relay::MessageWriter(static_cast<uint8_t>(relay::Request::JoinRoom))
                                 .Text(player.room)
                                 .Text(""),
                             true);
                    }
                    return;
                case relay::Notice::Moved: {
                    const std::string address = reader.Text(relay::kMaxNameBytes);
                    player.joinOnLogin = reader.Text(relay::kMaxRoomNameBytes);
                    player.peer->data = nullptr;
                    enet_peer_disconnect_now(player.peer, 0);
                    Connect(player, address);
                    return;
                }
                case relay::Notice::RoomJoined:
                    Entered(player);
                    if (player.creator) {
                        // Its partner comes once the room stands.
                        Connect(*_players[player.index + 1], _address);
                    }
                    return;
                case relay::Notice::Event: {
                    reader.U8();
                    reader.I32();
                    const auto content = reader.Block(relay::kMaxEventBytes);
                    if (_figures.measuring && content.size() >= sizeof(int64_t)) {
                        int64_t sent = 0;
                        std::memcpy(&sent, content.data(), sizeof sent);
                        player.latencies.push_back(static_cast<double>(Nanoseconds() - sent) / 1e6);
                    }
                    return;
                }
                case relay::Notice::Failed:
                case relay::Notice::Refused:
                    std::fprintf(stderr, "%s was refused\n", player.user.c_str());
                    _figures.failures.fetch_add(1);
                    return;
                default:
                    return;
            }
        } catch (const relay::ProtocolError&) {
            _figures.failures.fetch_add(1);
        }
    }

    std::string _address;
    bool _forwarder;
    double _phase;
    Figures& _figures;
    std::vector<std::unique_ptr<Player>> _players;
    ENetHost* _host = nullptr;
    int _arriving = 0;  ///< players on their way into their rooms
};

std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return argv[i + 1];
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int rooms = std::stoi(Option(argc, argv, "--rooms", "400"));
    const double seconds = std::stod(Option(argc, argv, "--seconds", "10"));
    const int relayThreads = std::stoi(Option(argc, argv, "--relay-threads", "1"));
    const int loadThreads = std::stoi(Option(argc, argv, "--load-threads", "2"));
    const std::vector<int> relayCores = Cores(Option(argc, argv, "--relay-cores", ""));
    const std::vector<int> loadCores = Cores(Option(argc, argv, "--load-cores", ""));
    const bool forwarder = std::find(argv + 1, argv + argc, std::string("--forwarder")) != argv + argc;
    relay::InitializeEnet();
    Pin(loadCores);

    // The relay's caps on one address and on messages are for strangers; the load comes from one machine.
    relay::RelayServerOptions options{.host = "127.0.0.1", .port = 0, .threads = relayThreads};
    options.relay.messagesPerSecond = 10000;
    options.relay.messageBurst = 20000;
    options.relay.maxLinksPerAddress = relay::RelayThread::MaxPeers(options.relay.maxPeers);
    options.handshakesPerAddress = options.relay.maxLinksPerAddress;
    std::unique_ptr<relay::RelayServer> server;
    ENetHost* bare = nullptr;
    std::atomic<uint64_t> bareForwarded = 0;
    std::atomic<bool> serverStopping = false;
    int port = 0;
    if (forwarder) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, "127.0.0.1");
        bare = enet_host_create(&local, ENET_PROTOCOL_MAXIMUM_PEER_ID, relay::kChannelCount, 0, 0);
        bare->maximumPacketSize = relay::kMaxPacketBytes;
        enet_socket_set_option(bare->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
        enet_socket_set_option(bare->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
        ENetAddress bound{};
        enet_socket_get_address(bare->socket, &bound);
        port = bound.port;
    } else {
        server =
            std::make_unique<relay::RelayServer>(options, [](const std::string&, const std::string&) { return true; });
        port = server->Bind();
    }
    std::thread relayThread([&] {
        Pin(relayCores);
        if (bare) {
            pthread_setname_np(pthread_self(), "forwarder");
            zentrox::bench::Forward(bare, serverStopping, bareForwarded);
        } else {
            server->Run();
        }
    });
    const auto forwarded = [&] { return bare ? bareForwarded.load() : server->forwardedEvents(); };

    Figures figures;
    std::vector<std::unique_ptr<Load>> loads;
    for (int thread = 0; thread < loadThreads; ++thread) {
        const int first = rooms * thread / loadThreads;
        const int last = rooms * (thread + 1) / loadThreads;
        loads.push_back(std::make_unique<Load>("127.0.0.1:" + std::to_string(port), forwarder, first, last - first,
                                               static_cast<double>(thread) / loadThreads, figures));
    }
    std::vector<std::thread> load;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        load.emplace_back([&part = loads[i], i] {
            pthread_setname_np(pthread_self(), ("load-" + std::to_string(i)).c_str());
            part->Run();
        });
    }
    const auto setUp = Clock::now();
    while (figures.ready < rooms * 2 && figures.failures == 0 && Clock::now() - setUp < kSetUpLimit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ready = figures.ready == rooms * 2 && figures.failures == 0;
    if (ready) {
        std::this_thread::sleep_for(kSettle);
    }
    const uint64_t forwardedBefore = forwarded();
    const auto schedulesBefore = Schedules();
    const auto stolenBefore = Stolen();
    const double processBefore = ProcessSeconds();
    const double mainBefore = ThreadSeconds();
    const auto start = Clock::now();
    figures.measuring = ready;
    if (ready) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    figures.measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t forwardedDuring = forwarded() - forwardedBefore;
    const double mainSeconds = ThreadSeconds() - mainBefore;
    const double processSeconds = ProcessSeconds() - processBefore;
    auto schedules = Schedules();
    const auto stolenAfter = Stolen();
    // A virtual machine's cores may be taken by its host, which no priority within it stops: the share of the
    // measured time that it took from the cores of the relay and of the load.
    const auto stolenShare = [&](const std::vector<int>& cores) {
        double stolen = 0;
        for (const int core : cores) {
            if (stolenAfter.contains(core) && stolenBefore.contains(core)) {
                stolen += stolenAfter.at(core) - stolenBefore.at(core);
            }
        }
        return cores.empty() ? 0.0 : stolen / (elapsed * static_cast<double>(cores.size()));
    };
    for (auto& [kind, schedule] : schedules) {
        if (const auto before = schedulesBefore.find(kind); before != schedulesBefore.end()) {
            schedule.ran -= before->second.ran;
            schedule.waited -= before->second.waited;
        }
    }
    // How long a thread that could run waited for its core, as a share of the time it ran: what the other work on
    // the machine took from the relay and from the load.
    const auto waitedShare = [&](const std::string& kind) {
        const Schedule& schedule = schedules[kind];
        return schedule.ran > 0 ? schedule.waited / schedule.ran : 0.0;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // for the load threads to read their clocks
    figures.stopping = true;
    for (std::thread& thread : load) {
        thread.join();
    }
    serverStopping = true;
    if (server) {
        server->Stop();
    }
    relayThread.join();
    if (!ready) {
        std::fprintf(stderr, "%d of %d players reached their rooms\n", figures.ready.load(), rooms * 2);
        return 1;
    }

    std::vector<double> latencies;
    double loadSeconds = 0;
    for (const auto& part : loads) {
        loadSeconds += part->cpuSeconds;
        for (const auto& player : part->players()) {
            latencies.insert(latencies.end(), player->latencies.begin(), player->latencies.end());
        }
    }
    std::ranges::sort(latencies);
    const auto at = [&](double share) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, std::size_t(share * latencies.size()))];
    };
    // What the relay's threads spent: the whole process's time less the load's and this thread's.
    const double relaySeconds = processSeconds - loadSeconds - mainSeconds;
    const double sent = static_cast<double>(rooms) * 2 * kFramesPerSecond * 1.25 * elapsed;
    std::printf(
        "{\"target\": \"%s\", \"rooms\": %d, \"relay_threads\": %d, \"relay_cores\": %zu, \"load_threads\": %d, "
        "\"seconds\": %.1f, \"forwarded_per_second\": %.0f, \"sent_per_second\": %.0f, \"received\": %zu, "
        "\"p50_ms\": %.2f, \"p99_ms\": %.2f, \"max_ms\": %.2f, \"relay_cpu_seconds\": %.2f, \"load_cpu_seconds\": "
        "%.2f, "
        "\"cpu_us_per_event\": %.3f, \"relay_waited_share\": %.3f, \"load_waited_share\": %.3f, "
        "\"relay_stolen_share\": %.3f, \"load_stolen_share\": %.3f, \"held\": %s, "
        "\"dropped\": %llu}\n",
        forwarder ? "forwarder" : "relay", rooms, forwarder ? 1 : relayThreads, relayCores.size(), loadThreads, elapsed,
        static_cast<double>(forwardedDuring) / elapsed, sent / elapsed, latencies.size(), at(0.5), at(0.99),
        latencies.empty() ? 0.0 : latencies.back(), relaySeconds, loadSeconds,
        forwardedDuring == 0 ? 0.0 : relaySeconds * 1e6 / static_cast<double>(forwardedDuring),
        waitedShare(bare ? "forwarder" : "relay"), waitedShare("load"), stolenShare(relayCores), stolenShare(loadCores),
        at(0.99) < kHeldP99Milliseconds && static_cast<double>(latencies.size()) > 0.95 * sent ? "true" : "false",
        static_cast<unsigned long long>(server ? server->droppedMessages() : 0));
    if (bare) {
        enet_host_destroy(bare);
    }
    return 0;
}
