// Holds a relay's links open without ever logging in, from many loopback addresses, while a player connects and logs
// in again and again; prints one line of JSON: how many links the strangers held, and how the player's logins went.
// bench-relay_strangers HOST:PORT USER_ID TOKEN [LINKS [ADDRESSES [SECONDS [half-open]]]]
//
// A stranger's link that the relay drops is opened again at once. With "half-open", the strangers start handshakes
// and never finish them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "services/protocol/relay_protocol.h"
#include "services/relay/enet_library.h"

namespace {

using namespace zentrox::services::relay;
using Clock = std::chrono::steady_clock;

/// Seconds between two logins of the player.
constexpr double kLoginEverySeconds = 0.25;
/// A login that takes longer than this failed.
constexpr double kLoginLimitSeconds = 2;
/// How often strangers that leave handshakes unfinished start new ones.
constexpr int kHalfOpenRestartMilliseconds = 500;

ENetAddress Address(const std::string& host, int port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, host.c_str());
    address.port = static_cast<enet_uint16>(port);
    return address;
}

/// The strangers of one address.
struct Strangers {
    ENetHost* host = nullptr;
    std::size_t links = 0;
    int held = 0;  ///< linked now
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "bench-relay_strangers HOST:PORT USER_ID TOKEN [LINKS [ADDRESSES [SECONDS [half-open]]]]\n");
        return 2;
    }
    const std::string target = argv[1];
    const std::string user = argv[2];
    const std::string token = argv[3];
    const std::size_t links = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 4095;
    const std::size_t addresses = std::max<std::size_t>(1, argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 1);
    const double seconds = argc > 6 ? std::atof(argv[6]) : 10;
    const bool halfOpen = argc > 7 && std::string(argv[7]) == "half-open";
    InitializeEnet();
    const auto colon = target.rfind(':');
    const ENetAddress relay = Address(target.substr(0, colon), std::atoi(target.c_str() + colon + 1));

    // 127.0.1.1 and on: addresses of their own, apart from the player's 127.0.0.1.
    std::vector<Strangers> strangers(addresses);
    for (std::size_t i = 0; i < addresses; ++i) {
        const std::string from = "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
        ENetAddress local = Address(from, 0);
        strangers[i].links = links / addresses + (i < links % addresses ? 1 : 0);
        strangers[i].host = enet_host_create(&local, strangers[i].links, kChannelCount, 0, 0);
        if (!strangers[i].host) {
            std::fprintf(stderr, "cannot open a socket on %s\n", from.c_str());
            return 1;
        }
        for (std::size_t link = 0; link < strangers[i].links; ++link) {
            enet_host_connect(strangers[i].host, &relay, kChannelCount, 0);
        }
        enet_host_flush(strangers[i].host);
    }
    uint64_t reopened = 0;
    auto lastRestart = Clock::now();
    const auto serveStrangers = [&] {
        if (halfOpen) {
            // New sockets start their handshakes again, each of which the relay has to wait for.
            if (Clock::now() - lastRestart < std::chrono::milliseconds(kHalfOpenRestartMilliseconds)) {
                return;
            }
            lastRestart = Clock::now();
            for (Strangers& group : strangers) {
                ENetAddress local = group.host->address;
                local.port = 0;
                enet_host_destroy(group.host);
                group.host = enet_host_create(&local, group.links, kChannelCount, 0, 0);
                for (std::size_t link = 0; group.host && link < group.links; ++link) {
                    enet_host_connect(group.host, &relay, kChannelCount, 0);
                    ++reopened;
                }
                if (group.host) {
                    enet_host_flush(group.host);
                }
            }
            return;
        }
        for (Strangers& group : strangers) {
            ENetEvent event;
            while (enet_host_service(group.host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    ++group.held;
                    event.peer->data = &group;
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    group.held -= event.peer->data == nullptr ? 0 : 1;
                    event.peer->data = nullptr;
                    enet_host_connect(group.host, &relay, kChannelCount, 0);
                    ++reopened;
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                }
            }
        }
    };
    const auto held = [&] {
        int count = 0;
        for (const Strangers& group : strangers) {
            count += group.held;
        }
        return count;
    };

    // The strangers keep at it on a thread of their own, so that the player's logins wait for the relay alone and
    // not for this program's turns through every stranger's socket; they settle in for a second before the player
    // comes.
    int mostHeld = 0;
    std::atomic<bool> stop = false;
    std::thread attack([&] {
        while (!stop) {
            serveStrangers();
            mostHeld = std::max(mostHeld, held());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));

    std::vector<double> loginMilliseconds;
    int logins = 0;
    int failed = 0;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        ++logins;
        ENetHost* player = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetPeer* link = enet_host_connect(player, &relay, kChannelCount, 0);
        const auto asked = Clock::now();
        bool welcomed = false;
        bool over = false;
        while (!welcomed && !over && Clock::now() - asked < std::chrono::duration<double>(kLoginLimitSeconds)) {
            ENetEvent event;
            while (enet_host_service(player, &event, 1) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    MessageWriter hello(static_cast<uint8_t>(Request::Hello));
                    hello.U8(kProtocolVersion).Text(user).Text(token).Text("player").I32(1).Text("");
                    enet_peer_send(
                        link, kReliableChannel,
                        enet_packet_create(hello.bytes().data(), hello.bytes().size(), ENET_PACKET_FLAG_RELIABLE));
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    welcomed = event.packet->data[0] == static_cast<uint8_t>(Notice::Welcome);
                    over = !welcomed;
                    if (over) {
                        std::fprintf(stderr, "the player was refused\n");
                    }
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    over = true;
                    std::fprintf(stderr, "the player's link ended (%s)\n",
                                 link->state == ENET_PEER_STATE_ZOMBIE ? "by the relay" : "unanswered");
                }
            }
        }
        if (!welcomed && !over) {
            std::fprintf(stderr, "the player had no answer in time (link state %d)\n", static_cast<int>(link->state));
        }
        if (welcomed) {
            loginMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        } else {
            ++failed;
        }
        enet_peer_disconnect_now(link, 0);
        enet_host_destroy(player);
        std::this_thread::sleep_until(
            asked + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kLoginEverySeconds)));
    }
    stop = true;
    attack.join();
    std::ranges::sort(loginMilliseconds);
    const auto at = [&](double share) {
        return loginMilliseconds.empty()
                   ? 0.0
                   : loginMilliseconds[std::min(loginMilliseconds.size() - 1,
                                                static_cast<std::size_t>(share * loginMilliseconds.size()))];
    };
    std::printf(
        "{\"links\": %zu, \"addresses\": %zu, \"half_open\": %s, \"most_held\": %d, \"reopened\": %llu, "
        "\"logins\": %d, \"failed\": %d, \"login_p50_ms\": %.2f, \"login_max_ms\": %.2f}\n",
        links, addresses, halfOpen ? "true" : "false", mostHeld, static_cast<unsigned long long>(reopened), logins,
        failed, at(0.5), loginMilliseconds.empty() ? 0.0 : loginMilliseconds.back());
    for (Strangers& group : strangers) {
        if (group.host) {
            enet_host_destroy(group.host);
        }
    }
    return failed == 0 ? 0 : 1;
}
