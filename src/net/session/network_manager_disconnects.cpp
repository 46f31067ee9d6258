/*
 * Notices silent peers, and takes clients out of the session. Leaving has two stages: `Disconnect`
 * only queues a removal, and `RemoveClient` later carries it out, raises the event and tells the
 * others. A timeout, a notice from the network and a local decision to close can all lead into the
 * same queue through `CloseIndex`.
 */
#include "engine/core/log.h"
#include "net/network_manager.h"
#include "online/transport/network_transport.h"

namespace zentrox {

namespace {

MessageWriter DisconnectNotice(int id) {
    MessageWriter notice = NetworkManager::StartMessage(kMsgDisconnectNotice);
    notice.WriteByte(static_cast<std::uint8_t>(id));
    return notice;
}

}  // namespace

void NetworkManager::CheckTimeouts() {
    // One ping serves all the silent peers, as the host's goes out without a target and a client's
    // goes to the host.
    if (network().needTimeoutCheck() && !_peers.TakeSilent(isHost()).empty()) {
        SendPing(eMsgTypeVelquor::Ping, isHost());
    }
    for (const int index : _peers.TakeTimedOut()) {
        Log::Info("TimeOut:{0}", index);
        CloseIndex(index, false);
    }
}

void NetworkManager::SendPing(eMsgTypeVelquor msgType, bool fromHost) {
    // Straight into the buffer, because spectators ping and answer too.
    const MessageWriter ping = StartMessage(msgType);
    if (fromHost) {
        networkSendBuffer.Send(ping.bytes(), eNetworkChannels::Unreliable, network());
    } else {
        networkSendBuffer.Send(kHostClientId, ping.bytes(), eNetworkChannels::Unreliable, network());
    }
}

void NetworkManager::RecvPing(NetworkMessage& message) {
    // Straight into the buffer, because spectators answer too; and only to the sender, whom one answer a frame serves.
    if (_peers.TakePingAnswer(message.sender())) {
        const MessageWriter answer = StartMessage(eMsgTypeVelquor::PingRes);
        networkSendBuffer.Send(message.sender(), answer.bytes(), eNetworkChannels::Unreliable, network());
    }
}

void NetworkManager::Disconnect(int index, eDisconnectReason reason) {
    Log::Info("Disconnect:{0}:{1}", index, reason);
    // When the host drops itself, its clients are queued ahead of it, so each gets a removal of
    // its own.
    if (index == kHostClientId && isHost()) {
        for (const int client : _peers.clients()) {
            _peers.QueueRemoval({client, eDisconnectReason::General});
        }
    }
    _peers.QueueRemoval({index, reason});
}

void NetworkManager::RemoveClient(PendingRemoval removal) {
    const auto [index, reason] = removal;
    // An index that is no longer a peer stops here, so a removal queued twice is announced once.
    // The host's index goes on regardless, because losing the host must end the session even
    // before it was added as a peer.
    if (!_peers.Remove(index) && index != kHostClientId) {
        return;
    }

    OnDisconnected(index, reason);
    if (index == kHostClientId) {
        if (network().ClearSession()) {
            Clear();
        } else {
            Close(false);
        }
    }
    Log::Info("disconnected:{0}", index);
    // The profile is erased here only after the event has been raised. The erase must in turn
    // precede the seat count below, which adds up the profiles.
    onDisconnected.Raise(index, reason);
    basicProfiles.erase(index);

    if (isHost()) {
        for (const int other : _peers.audience()) {
            SendDisconnect(other, index);
        }
    }
    if (CurrentPlayerCount() < MaximumPlayerCount()) {
        NotFilledPlayers();
    }
}

void NetworkManager::CloseIndex(int index, bool sendNotice) {
    if (!isOnline()) {
        return;
    }
    Log::Info("CloseIndex:{0}", index);

    // With a notice, the host only sends it: the client named in it closes itself on receipt.
    // Otherwise the transport is asked to close, and if it reports false the removal is queued by
    // hand.
    if (isHost() && sendNotice) {
        SendDisconnect(index);
    } else if (!network().Close(index)) {
        Disconnect(index, eDisconnectReason::General);
    }
}

void NetworkManager::SendDisconnect(int id) {
    Log::Info("SendDisconnect{0}", id);
    Send(DisconnectNotice(id), eNetworkChannels::Reliable);
}

void NetworkManager::SendDisconnect(int target, int id) {
    Log::Info("SendDisconnect{0}:{1}", target, id);
    Send(target, DisconnectNotice(id), eNetworkChannels::Reliable);
}

void NetworkManager::RecvDisconnect(MessageReader& reader) {
    const int index = reader.ReadIndex(MAX_CLIENT);
    Log::Info("RecvDisconnect:{0}", index);

    // A notice about the host or about this client ends the whole session; one about another
    // client closes just that client.
    if (index == kHostClientId || index == _clientId) {
        Close(false);
    } else {
        CloseIndex(index, false);
    }
}

}  // namespace zentrox
