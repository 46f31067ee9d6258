#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "net/session/peer_roster.h"
#include "tests/support/peer_process.h"

namespace zentrox {

/// Real processes on loopback sockets. Their frames run in turn, so their clocks agree however slow the machine is.
class PeerGroupTest : public testing::Test {
protected:
    void RunFrame() {
        for (PeerProcess& peer : peers) {
            if (peer.isAlive() && &peer != frozen) {
                peer.RunFrame();
            }
        }
        // Room for the socket threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }

    void RunSeconds(float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * Time::kFramesPerSecond); ++frame) {
            RunFrame();
        }
    }

    /// By default it gives up before any time-out could help.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = PeerRoster::NETWORK_TIMEOUT) {
        for (int frame = 0; frame < RoundToInt(seconds * Time::kFramesPerSecond) && !condition(); ++frame) {
            RunFrame();
        }
        return condition();
    }

    /// Until the condition holds in every peer that lives, asked in each peer's own process.
    template <class Condition>
    [[nodiscard]] bool RunUntilAll(Condition condition, float seconds = 20) {
        const auto holds = [&](PeerProcess& peer) { return !peer.isAlive() || peer.Run(condition); };
        return RunUntil([&] { return std::ranges::all_of(peers, holds); }, seconds);
    }

    /// Each peer's answer, in order; "dead" for one that has gone.
    std::vector<std::string> Ask(std::string (*question)()) {
        std::vector<std::string> answers;
        for (PeerProcess& peer : peers) {
            answers.push_back(peer.isAlive() ? peer.Run(question) : "dead");
        }
        return answers;
    }

    std::deque<PeerProcess> peers;
    const PeerProcess* frozen = nullptr;  ///< runs no frames
};

}  // namespace zentrox
