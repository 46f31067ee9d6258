// Loads a room relay that runs on one thread of this process with rooms of two players, each sending at the game's
// cadence, and prints one line of JSON: the events it forwarded a second and their latency from one player to the
// other, through the relay, on loopback. bench-relay_load [ROOMS [SECONDS [LOAD_THREADS]]]
//
// Each player sends, every frame of 60 a second, one unreliable block of state to the other, and every fourth frame
// a reliable block as well: what the session's send buffer makes of a duel.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/relay/relay_client.h"
#include "services/relay/relay_server.h"

namespace {

using namespace zentrox;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 60;
constexpr std::size_t kStateBytes = 160;
constexpr std::size_t kReliableBytes = 64;

int64_t Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class Player : public RelayListener {
public:
    void OnConnectedToMaster() override { connected = true; }
    void OnJoinedRoom() override { joined = true; }
    void OnPlayerEnteredRoom(const relay::Actor& /*actor*/) override { partnered = true; }
    void OnJoinRoomFailed(relay::Failure failure, const std::string& message) override {
        std::fprintf(stderr, "join failed: %s %s\n", std::string(relay::FailureName(failure)).c_str(), message.c_str());
    }
    void OnEvent(uint8_t /*code*/, int32_t /*sender*/, std::span<const uint8_t> content) override {
        int64_t sent = 0;
        if (content.size() >= sizeof sent && measuring) {
            std::memcpy(&sent, content.data(), sizeof sent);
            latencies.push_back(static_cast<double>(Nanoseconds() - sent) / 1e6);
        }
        ++received;
    }

    RelayClient client{*this};
    bool connected = false;
    bool joined = false;
    bool partnered = false;
    bool measuring = false;
    uint64_t received = 0;
    std::vector<double> latencies;  ///< milliseconds
};

void Send(Player& player, std::size_t bytes, bool reliable) {
    std::vector<uint8_t> content(bytes, 0x5a);
    const int64_t now = Nanoseconds();
    std::memcpy(content.data(), &now, sizeof now);
    player.client.RaiseEvent(199, content, 0, reliable);
}

}  // namespace

int main(int argc, char** argv) {
    const int rooms = argc > 1 ? std::atoi(argv[1]) : 500;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 2;

    relay::RelayServerOptions options{.host = "127.0.0.1", .port = 0};
    options.relay.messagesPerSecond = 10000;  // the load, not the flood cap, is what is measured
    options.relay.messageBurst = 20000;
    relay::RelayServer server(options, [](const std::string&, const std::string&) { return true; });
    const std::string address = "127.0.0.1:" + std::to_string(server.Bind());
    std::thread relayThread([&] { server.Run(); });

    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < rooms * 2; ++i) {
        players.push_back(std::make_unique<Player>());
    }
    const auto serveAll = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            players[static_cast<std::size_t>(i)]->client.Service();
        }
    };
    const auto until = [&](auto condition) {
        for (const auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end;) {
            serveAll(0, rooms * 2);
            if (std::ranges::all_of(players, condition)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };

    for (int i = 0; i < rooms * 2; ++i) {
        const std::string user = "bench" + std::to_string(i);
        players[static_cast<std::size_t>(i)]->client.Connect(address, {.userId = user, .token = "t", .nickname = user});
    }
    bool ready = until([](const auto& player) { return player->connected; });
    for (int room = 0; ready && room < rooms; ++room) {
        players[static_cast<std::size_t>(room) * 2]->client.CreateRoom("bench" + std::to_string(room),
                                                                       {.maxPlayers = 2});
    }
    ready = ready && until([&](const auto& player) {
                const auto index = &player - players.data();
                return index % 2 == 1 || player->joined;
            });
    for (int room = 0; ready && room < rooms; ++room) {
        players[static_cast<std::size_t>(room) * 2 + 1]->client.JoinRoom("bench" + std::to_string(room));
    }
    ready = ready && until([](const auto& player) { return player->joined; });
    if (!ready) {
        std::fprintf(stderr, "the rooms did not fill within a minute\n");
        server.Stop();
        relayThread.join();
        return 1;
    }

    // Each load thread plays its share of the rooms, frame by frame.
    std::atomic<bool> measuring = false;
    std::atomic<bool> stopping = false;
    std::vector<std::thread> load;
    for (int thread = 0; thread < threads; ++thread) {
        const int from = rooms * 2 * thread / threads / 2 * 2;
        const int to = thread + 1 == threads ? rooms * 2 : rooms * 2 * (thread + 1) / threads / 2 * 2;
        load.emplace_back([&, from, to] {
            auto next = Clock::now();
            for (int64_t frame = 0; !stopping; ++frame) {
                for (int i = from; i < to; ++i) {
                    Player& player = *players[static_cast<std::size_t>(i)];
                    player.measuring = measuring;
                    Send(player, kStateBytes, false);
                    if ((frame + i) % 4 == 0) {
                        Send(player, kReliableBytes, true);
                    }
                }
                next += std::chrono::nanoseconds(1'000'000'000 / kFramesPerSecond);
                while (Clock::now() < next) {
                    serveAll(from, to);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // to settle
    const uint64_t forwardedBefore = server.core().forwardedEvents();
    const auto start = Clock::now();
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t forwarded = server.core().forwardedEvents() - forwardedBefore;
    stopping = true;
    for (std::thread& thread : load) {
        thread.join();
    }
    server.Stop();
    relayThread.join();

    std::vector<double> latencies;
    for (const auto& player : players) {
        latencies.insert(latencies.end(), player->latencies.begin(), player->latencies.end());
    }
    std::ranges::sort(latencies);
    const auto at = [&](double share) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, std::size_t(share * latencies.size()))];
    };
    const double sent = static_cast<double>(rooms) * 2 * kFramesPerSecond * 1.25 * elapsed;
    std::printf(
        "{\"rooms\": %d, \"seconds\": %.1f, \"relay_threads\": 1, \"load_threads\": %d, \"forwarded_per_second\": "
        "%.0f, "
        "\"sent_per_second\": %.0f, \"received\": %zu, \"p50_ms\": %.2f, \"p99_ms\": %.2f, \"max_ms\": %.2f, "
        "\"dropped\": %llu}\n",
        rooms, elapsed, threads, static_cast<double>(forwarded) / elapsed, sent / elapsed, latencies.size(), at(0.5),
        at(0.99), latencies.empty() ? 0.0 : latencies.back(),
        static_cast<unsigned long long>(server.core().droppedMessages()));
    return 0;
}
