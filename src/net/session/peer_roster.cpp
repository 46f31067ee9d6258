/*
 * Tracks who is in the session and whether each peer still lives, all under one mutex. Joiners and
 * losses are queued by whichever thread reports them and taken in bulk by TakeAccepted and
 * TakeRemovals. Silence moves a peer from lastReceivedTime through TakeSilent into pingSendTime,
 * and from there to TakeTimedOut unless NoteHeard steps in. Times come from SetTime, so none of
 * this advances unless it is called. Connect and CancelTimeout expect the lock to be held already,
 * because the mutex cannot be locked twice by one thread.
 */
#include "net/session/peer_roster.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "net/network_ids.h"

namespace zentrox {

void PeerRoster::SetTime(float now) {
    const std::scoped_lock lock(_mutex);
    _now = now;
}

float PeerRoster::now() const {
    const std::scoped_lock lock(_mutex);
    return _now;
}

void PeerRoster::Accept(int index, int maximumClientCount) {
    const std::scoped_lock lock(_mutex);

    // Players' network ids leave room for no client id beyond MAX_CLIENT - 1.
    const bool plays = std::ssize(_connectedClients) < maximumClientCount - 1 && index < MAX_CLIENT;
    // Spectators all share one client id, so only idx tells them apart.
    acceptQueue.push_back({.idx = index, .id = plays ? index : kSpectatorClientId});
    if (plays) {
        Connect(index);
    } else if (_spectators.insert(index).second) {
        lastReceivedTime[index] = _now;
    }
}

std::vector<AcceptId> PeerRoster::TakeAccepted() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(acceptQueue, {});
}

void PeerRoster::AddClient(int index) {
    const std::scoped_lock lock(_mutex);
    Connect(index);
}

void PeerRoster::Connect(int index) {
    // The silence is counted from here, so that a peer that never says a word cannot hold its seat for ever.
    if (_connectedClients.insert(index).second) {
        lastReceivedTime[index] = _now;
    }
}

bool PeerRoster::Remove(int index) {
    const std::scoped_lock lock(_mutex);
    // A joiner that leaves before its handshake must not be given one.
    std::erase_if(acceptQueue, [index](const AcceptId& joiner) { return joiner.idx == index; });
    _spectators.erase(index);
    lastReceivedTime.erase(index);
    _pingAnswerTime.erase(index);
    CancelTimeout(index);
    return _connectedClients.erase(index) > 0;
}

bool PeerRoster::IsClient(int index) const {
    const std::scoped_lock lock(_mutex);
    return _connectedClients.contains(index);
}

bool PeerRoster::IsSpectator(int index) const {
    const std::scoped_lock lock(_mutex);
    return _spectators.contains(index);
}

bool PeerRoster::hasClients() const {
    const std::scoped_lock lock(_mutex);
    return !_connectedClients.empty();
}

std::vector<int> PeerRoster::clients() const {
    const std::scoped_lock lock(_mutex);
    return {_connectedClients.begin(), _connectedClients.end()};
}

std::vector<int> PeerRoster::audience() const {
    const std::scoped_lock lock(_mutex);
    std::vector<int> everyone(_connectedClients.begin(), _connectedClients.end());
    everyone.insert(everyone.end(), _spectators.begin(), _spectators.end());
    return everyone;
}

void PeerRoster::QueueRemoval(PendingRemoval removal) {
    const std::scoped_lock lock(_mutex);
    // Compares index and reason together, so one peer can be queued twice with different reasons.
    if (std::ranges::count(_disconectClients, removal) == 0) {
        _disconectClients.push_back(removal);
    }
}

std::vector<PendingRemoval> PeerRoster::TakeRemovals() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_disconectClients, {});
}

void PeerRoster::NoteHeard(int index) {
    const std::scoped_lock lock(_mutex);
    // A peer without a seat gets no entry, or TakeSilent would go on to ping it.
    if (_connectedClients.contains(index) || _spectators.contains(index)) {
        lastReceivedTime[index] = _now;
    }
    CancelTimeout(index);
}

bool PeerRoster::TakePingAnswer(int index) {
    const std::scoped_lock lock(_mutex);
    const auto [answered, isFirst] = _pingAnswerTime.try_emplace(index, _now);
    // True for the first ping, then only once the clock has moved: of two pings at 5.0 the second
    // is refused, and one at 5.1 is answered again.
    return isFirst || std::exchange(answered->second, _now) != _now;
}

void PeerRoster::CancelTimeout(int index) {
    if (pingSendTime.erase(index) > 0) {
        Log::Info("Recv Cancel Timeout:{0}", index);
    }
}

std::vector<int> PeerRoster::TakeSilent(bool watchEveryone) {
    const std::scoped_lock lock(_mutex);
    std::vector<int> silent;
    for (const auto& [index, lastHeard] : lastReceivedTime) {
        const bool watched = watchEveryone || index == kHostClientId;
        // The entry in pingSendTime is made last and only once, so a peer is listed once for each
        // ping. One last heard at 10 is still left alone at 13, is pinged at 13.1, and times out
        // after 16.1.
        if (watched && _now > lastHeard + NETWORK_TIMEOUT && pingSendTime.try_emplace(index, _now).second) {
            silent.push_back(index);
        }
    }
    return silent;
}

std::vector<int> PeerRoster::TakeTimedOut() {
    const std::scoped_lock lock(_mutex);
    std::vector<int> timedOut;
    for (const auto& [index, pinged] : pingSendTime) {
        if (_now > pinged + NETWORK_TIMEOUT) {
            timedOut.push_back(index);
        }
    }
    // Erased in a second pass, as erasing inside the first would break its iterator. The peer
    // stays in lastReceivedTime, so it will be pinged afresh unless Remove is called.
    for (const int index : timedOut) {
        pingSendTime.erase(index);
    }
    return timedOut;
}

void PeerRoster::ClearClients() {
    const std::scoped_lock lock(_mutex);
    // Spectators, their times and both queues are kept, unlike in Clear.
    for (const int index : std::exchange(_connectedClients, {})) {
        lastReceivedTime.erase(index);
        pingSendTime.erase(index);
        _pingAnswerTime.erase(index);
    }
}

void PeerRoster::Clear() {
    const std::scoped_lock lock(_mutex);
    _connectedClients.clear();
    _spectators.clear();
    acceptQueue.clear();
    _disconectClients.clear();
    lastReceivedTime.clear();
    pingSendTime.clear();
    _pingAnswerTime.clear();
}

}  // namespace zentrox
