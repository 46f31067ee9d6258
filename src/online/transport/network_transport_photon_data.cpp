// Blocks between the actors of a room, client indices, and players coming and going.

#include <charconv>

#include "engine/core/log.h"
#include "online/transport/network_transport_photon.h"

namespace zentrox {

// Target 0 addresses everybody in the room, and the channel only decides whether the event is sent
// as reliable.
void NetworkTransportPhoton::Send(ByteView block, eNetworkChannels channel) {
    _client.RaiseEvent(kEventCode, block, 0, channel == eNetworkChannels::Reliable);
}

// Turns a client index into an actor number and sends to that one actor. Index 0 is the room's
// master, the host looks other indices up in its own table, and a client searches the list that
// the host published. False means only that there is no room: an index without a holder still
// returns true.
bool NetworkTransportPhoton::Send(int client, ByteView block, eNetworkChannels channel) {
    if (!_client.inRoom()) {
        return false;
    }
    int32_t actor = 0;
    if (client == 0) {
        actor = _client.room()->masterActor;
    } else if (_isHost) {
        const auto found = clientIdToPlayer.find(client);
        actor = found == clientIdToPlayer.end() ? 0 : found->second;
    } else {
        for (const auto& [number, index] : _hostsIndices) {
            if (index == client) {
                actor = number;
            }
        }
    }
    // An index that no player holds reaches nobody; target 0 would mean everybody.
    if (actor != 0) {
        _client.RaiseEvent(kEventCode, block, actor, channel == eNetworkChannels::Reliable);
    }
    return true;
}

// Searches the host's table backwards, from actor to index. On a client the table is empty, so the
// answer there is -1.
int NetworkTransportPhoton::GetClientId(int32_t actor) const {
    for (const auto& [index, number] : clientIdToPlayer) {
        if (number == actor) {
            return index;
        }
    }
    return -1;
}

// Picks the lowest free index from 1 up, since 0 stands for the host. With 1, 2 and 3 taken and 2
// leaving, the next player gets 2 again, whatever its actor number.
int NetworkTransportPhoton::CalcNewClientId() const {
    int index = 1;
    while (clientIdToPlayer.contains(index)) {
        ++index;
    }
    return index;
}

int NetworkTransportPhoton::SenderIndex(int32_t actor) const {
    const relay::RoomState* room = _client.room();
    if (!room) {
        return -1;
    }
    if (actor == room->masterActor) {
        return 0;
    }
    // The index under which the host accepted the player, not its actor number less one: the two part after anybody
    // has left and another has joined.
    if (_isHost) {
        return GetClientId(actor);
    }
    const auto found = _hostsIndices.find(actor);
    return found == _hostsIndices.end() ? -1 : found->second;
}

void NetworkTransportPhoton::OnEvent(uint8_t code, int32_t senderActor, std::span<const uint8_t> content) {
    if (code != kEventCode) {
        return;
    }
    // Blocks from an actor without an index are dropped here, because the receiver knows its peers
    // by index alone.
    const int index = SenderIndex(senderActor);
    if (index < 0) {
        return;  // a player the host has not accepted yet
    }
    RaiseReceived(index, content);
}

// Writes the whole table each time, ordered by index. Actor 2 under index 1 and actor 5 under
// index 2 give "2:1,5:2", and an empty table gives an empty text, which reads back as no clients.
void NetworkTransportPhoton::PublishClientIndices() {
    std::string text;
    for (const auto& [index, actor] : clientIdToPlayer) {
        text += (text.empty() ? "" : ",") + std::to_string(actor) + ":" + std::to_string(index);
    }
    _client.SetRoomProperties({{kClientIndicesKey, text}});
}

void NetworkTransportPhoton::ReadClientIndices() {
    _hostsIndices.clear();
    const relay::RoomState* room = _client.room();
    const relay::PropertyValue* value = room ? relay::FindProperty(room->properties, kClientIndicesKey) : nullptr;
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    if (!text) {
        return;
    }
    // "ACTOR:INDEX,...", written by the room's master; a pair that does not read is skipped.
    for (std::size_t start = 0; start < text->size();) {
        const std::size_t end = std::min(text->find(',', start), text->size());
        const std::string_view pair = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        const std::size_t colon = pair.find(':');
        // Both numbers start at 0 so that the range check also catches what from_chars leaves
        // unset: an empty or overflowing number keeps its 0 and the pair is dropped. In "2:1,5:2"
        // the pairs "2:1" and "5:2" pass and map actor 2 to 1 and actor 5 to 2.
        int32_t actor = 0;
        int index = 0;
        if (colon == std::string_view::npos ||
            std::from_chars(pair.data(), pair.data() + colon, actor).ptr != pair.data() + colon ||
            std::from_chars(pair.data() + colon + 1, pair.data() + pair.size(), index).ptr !=
                pair.data() + pair.size() ||
            actor <= 0 || index <= 0 || index >= relay::kMaxPlayersPerRoom) {
            continue;
        }
        _hostsIndices[actor] = index;
    }
}

void NetworkTransportPhoton::OnRoomPropertiesUpdate(const relay::Properties& changed) {
    // The change only tells that the list is new; the text itself is read again from the room.
    if (relay::FindProperty(changed, kClientIndicesKey)) {
        ReadClientIndices();
    }
}

void NetworkTransportPhoton::OnPlayerEnteredRoom(const relay::Actor& actor) {
    Log::Info("OnPlayerEnteredRoom:{0}:{1}:{2}", actor.number, actor.userId, actor.nickname);
    if (actor.number != _client.room()->masterActor && _isHost) {
        // The index is stored and published before the accept is raised, so a handler that sends
        // to the new client at once finds its actor.
        const int index = CalcNewClientId();
        clientIdToPlayer[index] = actor.number;
        PublishClientIndices();
        RaiseAccept(index);
    }
    if (AddPlayerCache(actor)) {
        OnUpdateMatchUser();
    }
}

void NetworkTransportPhoton::OnPlayerLeftRoom(const relay::Actor& actor) {
    // Only the host fills the table, so a client finds no index here and leaves at the check
    // below.
    const int index = GetClientId(actor.number);
    Log::Info("OnPlayerLeftRoom:{0}:{1}:{2}:{3}", actor.number, actor.userId, actor.nickname, index);
    if (index < 0) {
        return;
    }
    if (infraActive()) {
        RaiseDisconnect(index, eDisconnectReason::OpponentLeftRoom);
    }
    // Erased after the disconnect is raised, so handlers can still resolve the index; from here on
    // CalcNewClientId may hand it out again.
    clientIdToPlayer.erase(index);
    PublishClientIndices();
    OnUpdateMatchUser();
}

void NetworkTransportPhoton::OnMasterClientSwitched(const relay::Actor& /*master*/) {
    Log::Info("OnMasterClientSwitched");
    // There is no host migration: every remaining player loses its session.
    DisconnectZero(eDisconnectReason::OpponentLeftRoom);
}

void NetworkTransportPhoton::OnLeftRoom() {
    Log::Info("OnLeftRoom");
    _isHost = false;
    _isConnecting = false;
    rawRoomList.reset();
    _hostsIndices.clear();
    DisconnectZero(eDisconnectReason::SelfLeftRoom);
}

void NetworkTransportPhoton::DisconnectZero(eDisconnectReason reason) {
    // Clearing the flag as it is read makes the loss of the session count once per room: after a
    // master switch has reported it, the OnLeftRoom that follows raises nothing more.
    if (!std::exchange(_inRoom, false)) {
        return;
    }
    if (infraActive()) {
        RaiseDisconnect(0, reason);
    }
}

}  // namespace zentrox
