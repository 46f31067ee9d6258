// What one stranger, one address or one account may hold of `RelayCore`: messages, links, rooms and password tries.

#include <algorithm>

#include "services/relay/relay_core.h"
#include "services/relay/relay_state.h"

namespace zentrox::services::relay {
namespace {

/// How often the accounts whose wrong passwords are long forgiven are forgotten, in seconds.
constexpr double kTriesSweepSeconds = 60;

}  // namespace

bool TokenBucket::Has(double now, double perSecond, double burst) {
    tokens = refilled < 0 ? burst : std::min(burst, tokens + std::max(0.0, now - refilled) * perSecond);
    refilled = now;
    return tokens >= 1;
}

bool TokenBucket::Take(double now, double perSecond, double burst) {
    if (!Has(now, perSecond, burst)) {
        return false;
    }
    tokens -= 1;
    return true;
}

bool RelayCore::Admit(Peer& peer, double now) {
    if (!peer.messages.Take(now, _options.messagesPerSecond, _options.messageBurst)) {
        _droppedMessages.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

std::optional<std::string_view> RelayCore::MakeRoomForLink(const std::string& address) {
    if (const auto links = _linksOfAddress.find(address);
        links != _linksOfAddress.end() && links->second >= _options.maxLinksPerAddress) {
        return "this address holds as many links as the relay takes";
    }
    // A stranger that has not logged in gives way to a newcomer: the oldest of the address that has most waiting. A
    // player logs in within a round trip of connecting, and its address has few links waiting, so strangers must
    // come from more addresses than the relay lets wait, and faster than that round trip, to keep one out.
    while (_pendingLogins > 0 && (_pendingLogins >= _options.maxPendingLogins || _peers.size() >= _options.maxPeers)) {
        const PeerId oldest = _waitingOf.at(_waitingByCount.rbegin()->second).front();
        Forget(oldest);
        _output.Drop(oldest);
    }
    if (_peers.size() >= _options.maxPeers) {
        return "the relay holds as many players as it takes";
    }
    return std::nullopt;
}

void RelayCore::StartWaiting(const Peer& peer) {
    auto& waiting = _waitingOf[peer.address];
    _waitingByCount.erase({waiting.size(), peer.address});
    waiting.push_back(peer.id);
    _waitingByCount.emplace(waiting.size(), peer.address);
    ++_pendingLogins;
}

void RelayCore::StopWaiting(const Peer& peer) {
    const auto found = _waitingOf.find(peer.address);
    if (found == _waitingOf.end() || std::ranges::find(found->second, peer.id) == found->second.end()) {
        return;
    }
    auto& waiting = found->second;
    _waitingByCount.erase({waiting.size(), peer.address});
    std::erase(waiting, peer.id);
    if (waiting.empty()) {
        _waitingOf.erase(found);
    } else {
        _waitingByCount.emplace(waiting.size(), peer.address);
    }
    --_pendingLogins;
}

void RelayCore::DropStrangers(double now) {
    while (!_loginOrder.empty()) {
        const auto [connected, id] = _loginOrder.front();
        const auto found = _peers.find(id);
        const bool waiting = found != _peers.end() && !found->second->loggedIn;
        if (waiting && now - connected < _options.loginSeconds) {
            return;
        }
        _loginOrder.pop_front();
        if (waiting) {
            Forget(id);
            _output.Drop(id);
        }
    }
}

bool RelayCore::MayTryPassword(const Peer& peer, double now) {
    const auto tries = _passwordTries.find(peer.userId);
    return tries == _passwordTries.end() ||
           tries->second.Has(now, _options.wrongPasswordsPerSecond, _options.wrongPasswordBurst);
}

void RelayCore::WrongPassword(Peer& peer, double now) {
    _passwordTries[peer.userId].Take(now, _options.wrongPasswordsPerSecond, _options.wrongPasswordBurst);
    if (++peer.wrongPasswords >= _options.wrongPasswordsPerLink) {
        Refuse(peer, Failure::WrongPassword, "too many wrong passwords");
    }
}

void RelayCore::ForgetPasswordTries(double now) {
    if (now - _lastTriesSwept < kTriesSweepSeconds) {
        return;
    }
    _lastTriesSwept = now;
    const double forgiven = _options.wrongPasswordBurst / std::max(_options.wrongPasswordsPerSecond, 1e-9);
    std::erase_if(_passwordTries, [&](const auto& entry) { return now - entry.second.refilled >= forgiven; });
}

}  // namespace zentrox::services::relay
