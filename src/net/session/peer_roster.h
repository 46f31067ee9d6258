#pragma once

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "net/session_types.h"

namespace zentrox {

/// A joiner that waits for its handshake.
struct AcceptId {
    int idx;  ///< the transport's client index
    int id;   ///< the client id it gets: its index, or that of a spectator
};

/// A peer whose loss has been reported but not yet acted on.
struct PendingRemoval {
    int index;
    eDisconnectReason reason;

    bool operator==(const PendingRemoval&) const = default;
};

/// Who is in the session, who is coming and going, and when each was last heard.
/// Safe from any thread, because a transport may report from its own.
class PeerRoster {
public:
    /// A peer is pinged after this much silence, and given up after as much again.
    static constexpr float NETWORK_TIMEOUT = 3;  ///< unscaled seconds

    /// Moves the clock that stamps what is heard; a transport's thread cannot read the engine's.
    void SetTime(float now);
    float now() const;

    /// Queues a joiner's handshake, and seats it as a player while the session has room, else as a spectator.
    void Accept(int index, int maximumClientCount);
    std::vector<AcceptId> TakeAccepted();

    void AddClient(int index);

    /// False when the index was no client's, for instance a spectator's.
    bool Remove(int index);

    bool IsClient(int index) const;
    bool IsSpectator(int index) const;
    bool hasClients() const;
    std::vector<int> clients() const;

    /// The clients, then the spectators.
    std::vector<int> audience() const;

    void QueueRemoval(PendingRemoval removal);
    std::vector<PendingRemoval> TakeRemovals();

    /// Notes a sign of life, which also answers a ping. Spectators too must show one, or lose their seats.
    void NoteHeard(int index);

    /// Whether a ping from this peer is to be answered: one a frame is enough to show that this side lives.
    bool TakePingAnswer(int index);

    /// The peers that need a ping now, which is then expected to be answered. A client watches only the host.
    std::vector<int> TakeSilent(bool watchEveryone);

    /// The peers whose ping has gone unanswered for too long.
    std::vector<int> TakeTimedOut();

    void ClearClients();
    void Clear();

private:
    void Connect(int index);
    void CancelTimeout(int index);

    mutable std::mutex _mutex;
    float _now = 0;
    std::vector<AcceptId> acceptQueue;
    std::set<int> _connectedClients;
    std::set<int> _spectators;  ///< known only to the host
    std::vector<PendingRemoval> _disconectClients;
    std::map<int, float> lastReceivedTime;
    std::map<int, float> pingSendTime;
    std::map<int, float> _pingAnswerTime;  ///< when each peer's ping was last answered
};

}  // namespace zentrox
