/*
 * Runs a forked child as a small call server. The parent sends a function's address and then its
 * closure's bytes over a socket pair; the child calls the function and sends the result back. The
 * parent waits for each answer, so a peer does its work only inside an exchange.
 */
#include "tests/support/peer_process.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace zentrox {
namespace {

// Closures and answers must fit in 4095 bytes beside the leading one, as recv drops the rest of a
// longer packet.
constexpr std::size_t kLongestPacket = 4096;

/// Set only in a peer.
Engine* peerEngine = nullptr;

/// Packets carry a leading byte, because an empty one would look like the end of the channel.
void SendPacket(int channel, const std::string& bytes) {
    const std::string packet = '>' + bytes;
    if (send(channel, packet.data(), packet.size(), MSG_NOSIGNAL) < 0) {
        throw std::runtime_error("the other process is gone");
    }
}

std::string ReceivePacket(int channel) {
    std::string packet(kLongestPacket, 0);
    const ssize_t length = recv(channel, packet.data(), packet.size(), 0);
    if (length <= 0) {
        throw std::runtime_error("the other process is gone");
    }
    return packet.substr(1, length - 1);
}

}  // namespace

PeerProcess::PeerProcess() {
    std::array<int, 2> ends{};
    // Sequenced packets keep their boundaries, so one receive matches one send and no lengths have
    // to travel.
    const bool paired = socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) == 0;
    _pid = paired ? fork() : -1;
    if (_pid < 0) {
        throw std::runtime_error("cannot start a peer process");
    }

    const bool isPeer = _pid == 0;
    _channel = ends[isPeer ? 1 : 0];
    // Were the parent to keep the child's end open, a peer's death would not show as the end of
    // the channel, and the parent would wait forever.
    close(ends[isPeer ? 0 : 1]);
    if (isPeer) {
        Serve();
    }
}

PeerProcess::~PeerProcess() {
    if (isAlive()) {
        int errorCount = -1;
        // Run throws if the peer has already died; the macro catches that, as nothing may be
        // thrown out of a destructor.
        EXPECT_NO_THROW(errorCount = Run([] { return Log::errorCount(); }));
        EXPECT_EQ(errorCount, 0) << "a peer logged errors";
        Kill();
    }
    close(_channel);
}

void PeerProcess::Serve() const {
    // The kernel kills the peer when the thread that forked it ends, so a crashed test leaves no
    // peers behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        LaunchOptions options;
        options.headless = true;
        options.dataFolder = _dataFolder.path();
        Engine engine(options);
        peerEngine = &engine;
        Log::SetConsoleLevel(LogLevel::Warning);

        while (true) {
            Call call = nullptr;
            std::memcpy(static_cast<void*>(&call), ReceivePacket(_channel).data(), sizeof call);

            // The bytes arrive in a string with no promise of alignment, so they move to storage
            // fit for an ordinary closure before the call reads them as one.
            alignas(std::max_align_t) std::array<char, kLongestPacket> closure{};
            std::ranges::copy(ReceivePacket(_channel), closure.begin());
            SendPacket(_channel, call(closure.data()));
        }
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
    }
    _exit(EXIT_FAILURE);
}

std::string PeerProcess::Exchange(Call call, const std::string& closure) const {
    SendPacket(_channel, Pack(call));
    SendPacket(_channel, closure);
    return ReceivePacket(_channel);
}

void PeerProcess::RunFrame() {
    Run([] { peerEngine->RunFrame(); });
}

void PeerProcess::Kill() {
    // waitpid reaps the child so that no zombie stays, and the zero pid turns `isAlive` false.
    kill(_pid, SIGKILL);
    waitpid(std::exchange(_pid, 0), nullptr, 0);
}

}  // namespace zentrox
