/*
 * Connects a component to its identity, which carries the component's messages in both directions.
 * OnIdentityReady gives the identity RecvMassage as the single entry point, and RecvMassage then
 * picks the handler by sub-id. On the way out, SendMessageStart and SendMessageEnd enclose one
 * message, so each start needs its end before the next begins.
 */
#include "net/network_platform_behaviour.h"

#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {

void NetworkPlatformBehaviour::OnIdentityReady(Ref<NetworkPlatformIdentity> identity) {
    _identity = identity;
    identity->RegisterBehaviorMessageHandler(*this, {this, &NetworkPlatformBehaviour::RecvMassage});
}

void NetworkPlatformBehaviour::SetLocal(bool local, bool modi) {
    // The local flag is not touched on this path: the identity changes its own state, and
    // PublishOwnership comes back here with `modi` false.
    if (modi && _identity) {
        _identity->SetLocal(local);
    } else {
        _ownedHere = local;
    }
}

std::int16_t NetworkPlatformBehaviour::networkId() const {
    return _identity ? _identity->networkId() : std::int16_t{0};
}

bool NetworkPlatformBehaviour::isOnline() const {
    return _identity && NetworkManager::isExists() && NetworkManager::Instance()->IsConnected();
}

bool NetworkPlatformBehaviour::isHost() const { return isOnline() && NetworkManager::IsHost(); }

int NetworkPlatformBehaviour::lastRecivedMessageIndex() const {
    return _identity ? _identity->lastRecivedMessageIndex() : 0;
}

void NetworkPlatformBehaviour::RegisterMessageHandler(MessageHandler handler, SubId subId, eSender senders) {
    if (!_handlers.try_emplace(subId.value, Registration{std::move(handler), senders}).second) {
        throw std::logic_error(Format("sub-id {0} already has a handler", subId.value));
    }
}

std::optional<eSender> NetworkPlatformBehaviour::SendersOf(SubId subId) const {
    const auto found = _handlers.find(subId.value);
    return found == _handlers.end() ? std::nullopt : std::optional(found->second.senders);
}

void NetworkPlatformBehaviour::RecvMassage(NetworkMessage& message) {
    // Reading the sub-id moves the message on, so the handler starts at the payload. A sub-id
    // without a handler is dropped silently and leaves the component's enabled state alone.
    if (const auto found = _handlers.find(message.ReadByte()); found != _handlers.end()) {
        SetEnabled(true);
        found->second.handler(message);
    }
}

MessageWriter NetworkPlatformBehaviour::SendMessageStart() {
    return _identity ? _identity->SendBehaviorMessageStart(*this) : MessageWriter::Discarding();
}

MessageWriter NetworkPlatformBehaviour::SendMessageStart(SubId subId) {
    MessageWriter writer = SendMessageStart();
    writer.WriteByte(subId.value);
    return writer;
}

MessageWriter NetworkPlatformBehaviour::SendMessageStart(SubId subId, std::uint16_t& count) {
    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    // Read before the message is begun, because the counter names the next message; afterwards it
    // could already belong to the one after.
    count = session ? session->sendCount() : std::uint16_t{0};
    return SendMessageStart(subId);
}

void NetworkPlatformBehaviour::SendMessageEnd(MessageWriter& writer, eNetworkChannels channel) {
    if (_identity) {
        _identity->SendBehaviorMessageEnd(writer, channel);
    }
}

}  // namespace zentrox
