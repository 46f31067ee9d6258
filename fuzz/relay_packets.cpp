// Feeds any bytes to the room relay's packet handling, as four peers. Each record of the input is a byte that picks
// the peer and what happens to it (a message, reliable or not, or the link coming or going), a byte of length, and
// the message. The peers start logged in, and one in a room, so that the fuzzer reaches the rooms quickly. Whatever
// the relay sends must read as one of its notices.

#include <array>
#include <cstdlib>

#include "services/relay/relay_core.h"

namespace {

using namespace zentrox::services::relay;

constexpr PeerId kPeers = 4;

class CheckedOutput : public RelayOutput {
public:
    void Send(PeerId /*peer*/, std::span<const uint8_t> message, bool /*reliable*/) override {
        const MessageReader reader(message);
        if (reader.operation() < static_cast<uint8_t>(Notice::Welcome) ||
            reader.operation() > static_cast<uint8_t>(Notice::Moved)) {
            std::abort();
        }
    }
    void Disconnect(PeerId /*peer*/) override {}
    void Drop(PeerId /*peer*/) override {}
};

void LogIn(RelayCore& core, PeerId peer, double now) {
    core.OnConnect(peer, "10.0.0.1", now);
    MessageWriter hello(static_cast<uint8_t>(Request::Hello));
    const std::string user = "user" + std::to_string(peer);
    hello.U8(kProtocolVersion).Text(user).Text("token").Text(user).I32(7).Text("");
    core.OnReceive(peer, hello.bytes(), true, now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckedOutput output;
    RelayOptions options;
    options.maxRooms = 8;
    RelayCore core(options, [](const std::string&, const std::string& token) { return token == "token"; }, output);
    double now = 0;
    for (PeerId peer = 1; peer <= kPeers; ++peer) {
        LogIn(core, peer, now);
    }
    MessageWriter create(static_cast<uint8_t>(Request::CreateRoom));
    create.Text("room").LobbyOf({}).Options({.properties = {{"C0", 5}}, .lobbyProperties = {"C0"}});
    core.OnReceive(1, create.bytes(), true, now);

    std::array<bool, kPeers + 1> connected{};
    connected.fill(true);
    std::span input(data, size);
    while (input.size() >= 2) {
        const uint8_t what = input[0];
        const std::size_t length = std::min<std::size_t>(input[1] * 4 + (what >> 6), input.size() - 2);
        const auto message = input.subspan(2, length);
        input = input.subspan(2 + length);
        const PeerId peer = (what & 3) + 1;
        now += 0.0005;
        switch ((what >> 2) & 7) {
            case 0:
                if (connected[peer]) {
                    core.OnDisconnect(peer);
                } else {
                    LogIn(core, peer, now);
                }
                connected[peer] = !connected[peer];
                break;
            case 1:
                core.OnReceive(peer, message, false, now);
                break;
            default:
                core.OnReceive(peer, message, true, now);
                break;
        }
        core.Flush(now);
    }
    return 0;
}
