/*
 * Keeps an object's behaviours in step across peers. On start it introduces itself to the
 * behaviours, waits until they are ready, then publishes ownership and enters the session's table.
 * Events travel as single messages addressed by behaviour index and sub-id, which are judged and
 * then passed to the registered handler. Periodic state travels as one body that gathers the
 * behaviours that are due. A slot in the list outlives its behaviour, so the indexes of the others
 * stay valid.
 */
#include "net/network_platform_identity.h"

#include "framework/scenes/scene_manager.h"
#include "net/message_framing.h"
#include "net/network_manager_for_objects.h"

namespace zentrox {

namespace {

/// Stands in the place of a behaviour index after the last state of an update.
constexpr std::uint8_t kEndOfStates = 255;

/// The interval multiplier of an object that has nothing to send.
constexpr float kIdleMultiplier = 10;

}  // namespace

REGISTER_COMPONENT(NetworkPlatformIdentity);

bool NetworkPlatformIdentity::Entry::isDue() const {
    return behaviour && behaviour.As<Component>()->isActiveAndEnabled() && behaviour->needUpdateSerialize();
}

void NetworkPlatformIdentity::SetNetworkId(int id) {
    if (id != _networkId) {
        Log::Info("SetNetworkId:{0}", id);
        _networkId = static_cast<std::int16_t>(id);
    }
}

void NetworkPlatformIdentity::AddBehaviour(Ref<INetworkPlatformBehaviour> behaviour) {
    _networkBehaviours.push_back({.behaviour = behaviour});
    // Before the start the behaviour only waits in the list, and OnStartRoutine introduces it. A
    // later one has missed that round, so it catches up here.
    if (_started) {
        behaviour->OnIdentityReady(this);
        behaviour->SetLocal(isLocal(), false);
    }
}

Routine NetworkPlatformIdentity::OnStartRoutine() {
    Log::Info("NetworkIdentity started:{0}", _networkId);
    // Set before the loop, so a behaviour that is added from within OnIdentityReady gets its call
    // from AddBehaviour. The loop walks a copy and does not call it a second time.
    _started = true;
    for (const Ref<INetworkPlatformBehaviour>& behaviour : behaviours()) {
        behaviour->OnIdentityReady(this);
    }

    co_await Until([this] {
        // The list is fetched anew at each check, so behaviours that are added during the wait
        // must be ready too.
        return std::ranges::all_of(behaviours(), [](const auto& behaviour) { return behaviour->isReady(); });
    });

    _isLocal.Subscribe(this, &NetworkPlatformIdentity::PublishOwnership);
    Resister();
}

// Passes false for `modi`; with true, a behaviour would hand the change back to this identity
// instead of storing it.
void NetworkPlatformIdentity::PublishOwnership(bool local) {
    for (const Ref<INetworkPlatformBehaviour>& behaviour : behaviours()) {
        behaviour->SetLocal(local, false);
    }
}

void NetworkPlatformIdentity::Resister() {
    if (const auto session = NetworkManagerForObjects::Instance(); session && !_resistered) {
        session->AddObject(this);
        // Set only after AddObject returns. If that throws on a taken id, or there is no session
        // yet, the flag stays false and a later call can try again.
        _resistered = true;
    }
}

void NetworkPlatformIdentity::OnDestroy() {
    // Only the owner announces, so a replica that is destroyed by the message does not echo it.
    // Nothing is announced while the scene itself is being destroyed.
    if (isLocal() && !SceneManager::isSceneDestroying()) {
        AnnounceDestruction();
    }
    for (const Ref<INetworkPlatformBehaviour>& behaviour : behaviours()) {
        if (behaviour->removeWithIdentity()) {
            Destroy(behaviour.As<Component>());
        }
    }
    if (const auto session = NetworkManagerForObjects::Instance()) {
        session->RemoveObject(this);
    }
    // Raised last, when the object has already been taken out of the session.
    onDestroy.Raise();
}

void NetworkPlatformIdentity::AnnounceDestruction() const {
    Log::Info("NetworkIdentity disabled:{0}", _networkId);
    MessageWriter writer = NetworkManager::StartMessage(kMsgIdentityDestroyed);
    writer.WriteUInt32(static_cast<std::uint32_t>(_networkId));
    MirrorExtension::FinishMessage(writer);
    if (NetworkManager::isExists()) {
        NetworkManager::Instance()->Send(writer, eNetworkChannels::Reliable);
    }
}

void NetworkPlatformIdentity::RecvIdentityDestroyed() {
    // The owner ignores the message. A replica loses its whole object, not just this component.
    if (!isLocal()) {
        Destroy(object());
    }
}

void NetworkPlatformIdentity::RegisterBehaviorMessageHandler(const INetworkPlatformBehaviour& behaviour,
                                                             MessageHandler handler) {
    const std::optional<std::size_t> index = IndexOf(behaviour);
    if (!index) {
        return;
    }

    Entry& entry = _networkBehaviours[*index];
    if (entry.behaviourMassageHandler) {
        const Ref<Component> component = entry.behaviour.As<Component>();
        Log::Error("Registerd:{0}:{1}:{2}", *index, component->name(), component->Describe());
        return;
    }
    entry.behaviourMassageHandler = std::move(handler);
}

MessageWriter NetworkPlatformIdentity::SendBehaviorMessageStart(const INetworkPlatformBehaviour& behaviour) {
    // The marker serves only to report a message that was begun and never ended; the new message
    // is begun all the same.
    if (_currentWriter) {
        Log::Error("prev Writer is not sent:{0}", _currentWriter->Describe());
    }

    const std::optional<std::size_t> index = IndexOf(behaviour);
    const auto session = NetworkManagerForObjects::Instance();
    if (!index || !session) {
        return MessageWriter::Discarding();
    }

    _currentWriter = _networkBehaviours[*index].behaviour.As<Component>();
    MessageWriter writer = session->SendMessageStart(*this);
    // The index comes first and the behaviour's sub-id follows it. A message with sub-id 5 from
    // the third behaviour thus reads 2, 5, payload, which is the order in which
    // JudgeBehaviorMessage and BehaviorMessageRecv take it apart.
    writer.WriteInt16(static_cast<std::int16_t>(*index));
    return writer;
}

void NetworkPlatformIdentity::SendBehaviorMessageEnd(MessageWriter& writer, eNetworkChannels channel) {
    // Cleared for a discarding writer as well, so that the next start does not report a message
    // that was ended properly.
    _currentWriter = nullptr;
    if (!writer.discards()) {
        MirrorExtension::FinishMessage(writer);
        NetworkManager::Instance()->Send(writer, channel);
    }
}

eVerdict NetworkPlatformIdentity::JudgeOwner(int sender) const {
    // With owner client 3, a message from 4 is refused everywhere, while one from 3 is admitted on
    // a replica and unvouched on the peer that owns the object.
    if (_ownerClient && sender != *_ownerClient) {
        return eVerdict::Refused;
    }
    // While a gadget changes hands, its last owner's messages are still under way. They are no offence, but void.
    return isLocal() ? eVerdict::Unvouched : eVerdict::Admitted;
}

// Takes the message by value, so reading the index and sub-id here leaves the caller's message in
// place for BehaviorMessageRecv. An unknown index or sub-id gives Unvouched, not Refused.
eVerdict NetworkPlatformIdentity::JudgeBehaviorMessage(NetworkMessage message) const {
    const Entry* entry = FindEntry(message.ReadInt16());
    const std::optional<eSender> senders = entry ? entry->behaviour->SendersOf(message.ReadByte()) : std::nullopt;
    if (!senders) {
        return eVerdict::Unvouched;
    }

    switch (*senders) {
        case eSender::Owner:
            return JudgeOwner(message.sender());
        case eSender::Host:
            return senders::Host(message);
        case eSender::Anyone:
            break;
    }
    return eVerdict::Admitted;
}

void NetworkPlatformIdentity::BehaviorMessageRecv(NetworkMessage& message) {
    _lastRecivedMessageIndex = message.ReadInt16();
    // Noted before the lookup, so even a message for an unknown behaviour counts as a sign of life
    // in lastUpdateTime().
    _lastRecvTime = Time::unscaledNow();

    const Entry* entry = FindEntry(_lastRecivedMessageIndex);
    if (!entry || !entry->behaviourMassageHandler) {
        if (const Ref<NetworkManager> session = NetworkManager::Instance()) {
            session->LogAbout(message.sender(), LogLevel::Info, "{0} behavior not found", _lastRecivedMessageIndex);
        }
        return;
    }

    // Peeks through a temporary reader, because RecvMassage reads the sub-id again from the
    // message itself.
    const std::uint8_t subId = MessageReader(message).ReadByte();
    // A peer that has just taken the object over may still receive its last owner's messages; they
    // must not act on state that is now simulated here.
    if (isLocal() && entry->behaviour->SendersOf(subId) == eSender::Owner) {
        return;
    }
    // A copy, because the handler may add a behaviour and so move the list.
    const MessageHandler handler = entry->behaviourMassageHandler;
    handler(message);
}

bool NetworkPlatformIdentity::isNeedUpdateSend() const {
    return std::ranges::any_of(_networkBehaviours, [](const Entry& entry) {
        return entry.behaviour && entry.behaviour->needUpdateSerialize();
    });
}

float NetworkPlatformIdentity::intervalMultiplier() const {
    // Also the upper limit: due behaviours with 2 and 0.5 give 0.5, while a single one with 20
    // still gives 10.
    float smallest = kIdleMultiplier;
    for (const Entry& entry : _networkBehaviours) {
        if (entry.isDue()) {
            smallest = std::min(smallest, entry.behaviour->intervalMultiplier());
        }
    }
    return smallest;
}

// The body is the slot count, then an index and state for each due behaviour, then the end mark.
// With three slots and only the second due, it reads 3, 1, state, 255. Since 255 ends the list,
// 254 is the highest usable index.
bool NetworkPlatformIdentity::SerializeAllVars(MessageWriter& writer) {
    bool wroteAny = false;
    writer.WriteByte(static_cast<std::uint8_t>(_networkBehaviours.size()));
    for (std::size_t index = 0; index < _networkBehaviours.size(); ++index) {
        if (const Entry& entry = _networkBehaviours[index]; entry.isDue()) {
            writer.WriteByte(static_cast<std::uint8_t>(index));
            wroteAny |= entry.behaviour->OnSerialize(writer);
        }
    }
    writer.WriteByte(kEndOfStates);
    return wroteAny;
}

void NetworkPlatformIdentity::OnDeserializeAllVars(MessageReader& reader) {
    _lastDeserializeTime = Time::unscaledNow();
    // The count includes slots whose behaviour is gone. On a mismatch the indexes could mean
    // different behaviours, so no state is applied.
    if (reader.ReadByte() != _networkBehaviours.size()) {
        Log::Warning("Behaviours.Count does not match:{0}", name());
        return;
    }

    for (int index = reader.ReadByte(); index != kEndOfStates; index = reader.ReadByte()) {
        const Entry* entry = FindEntry(index);
        if (!entry) {
            // A state carries no length, so an unknown one cannot be skipped to reach the next.
            // For the same reason OnDeserialize must consume exactly what OnSerialize wrote.
            throw MessageError(Format("there is no behaviour {0}", index));
        }
        entry->behaviour->OnDeserialize(reader);
    }
}

std::optional<std::size_t> NetworkPlatformIdentity::IndexOf(const INetworkPlatformBehaviour& behaviour) const {
    for (std::size_t index = 0; index < _networkBehaviours.size(); ++index) {
        if (_networkBehaviours[index].behaviour.get() == &behaviour) {
            return index;
        }
    }
    return std::nullopt;
}

const NetworkPlatformIdentity::Entry* NetworkPlatformIdentity::FindEntry(int index) const {
    // The index may come straight from a message, so negative and too large values are expected
    // here and give null, as does a slot whose behaviour is gone.
    if (index < 0 || index >= std::ssize(_networkBehaviours)) {
        return nullptr;
    }
    const Entry& entry = _networkBehaviours[static_cast<std::size_t>(index)];
    return entry.behaviour ? &entry : nullptr;
}

std::vector<Ref<INetworkPlatformBehaviour>> NetworkPlatformIdentity::behaviours() const {
    std::vector<Ref<INetworkPlatformBehaviour>> living;
    for (const Entry& entry : _networkBehaviours) {
        if (entry.behaviour) {
            living.push_back(entry.behaviour);
        }
    }
    return living;
}

}  // namespace zentrox
