/*
 * Extends the session with a table of networked objects, keyed by network id, and carries their
 * state and messages between peers. On each step it sends the variables of local objects that are
 * due, and arriving frames are judged by the addressed object before that object handles them.
 * Senders and readers share one layout, the network id first and, for behaviour messages, a
 * counter after it, so a change to one side must be made in the judges, handlers and log text as
 * well.
 */
#include "net/network_manager_for_objects.h"

#include "battle/battle_manager.h"
#include "net/network_platform_identity.h"
#include "online/transport/network_transport.h"

namespace zentrox {

namespace {

// Congestion can stretch the send interval to three times its base and no further.
constexpr float kMaxIntervalMultiplier = 3;

}  // namespace

REGISTER_COMPONENT(NetworkManagerForObjects);

Ref<NetworkManagerForObjects> NetworkManagerForObjects::Instance() {
    return Ref<NetworkManager>(NetworkManager::Instance()).As<NetworkManagerForObjects>();
}

void NetworkManagerForObjects::Initialize() {
    using Self = NetworkManagerForObjects;
    const SenderRule owner = std::bind_front(&Self::JudgeOwner, this);

    // Registered ahead of the base's Initialize, which activates the transport. As the first
    // registration of an id stays, these also win over a later one for the same id.
    RegisterHandler(eMsgTypeVelquor::UpdateVars, owner, this, &Self::OnUpdateVarsMessage);
    RegisterHandler(kMsgIdentityDestroyed, owner, this, &Self::OnNetworkIdentityDestroy);
    RegisterHandler(eMsgTypeVelquor::Message, std::bind_front(&Self::JudgeBehaviorMessage, this), this,
                    &Self::ReceiveMessage);
    NetworkManager::Initialize();
}

void NetworkManagerForObjects::AddObject(Ref<NetworkPlatformIdentity> identity) {
    // try_emplace leaves an existing entry untouched, so the first holder keeps the id and the
    // newcomer gets the exception.
    if (!m_LocalObjects.try_emplace(identity->networkId(), identity).second) {
        throw std::logic_error(Format("the network id {0} is taken", identity->networkId()));
    }
}

void NetworkManagerForObjects::RemoveObject(Ref<NetworkPlatformIdentity> identity) {
    // Not by id: one that was refused as a duplicate must not take the first holder with it.
    std::erase_if(m_LocalObjects, [identity](const auto& entry) { return entry.second == identity; });
}

Ref<NetworkPlatformIdentity> NetworkManagerForObjects::GetObject(int networkId) const {
    const auto found = m_LocalObjects.find(networkId);
    return found == m_LocalObjects.end() ? nullptr : found->second;
}

void NetworkManagerForObjects::LocalObjectDestroy(Ref<NetworkPlatformIdentity> identity) {
    // An object directly below the manager's own goes as a whole; elsewhere only the identity
    // component is destroyed and its object remains.
    if (identity->object().parent() == &object()) {
        Destroy(identity->object());
    } else {
        Destroy(identity);
    }
}

void NetworkManagerForObjects::ClearLocals() {
    // Empties the table before destroying anything, so a RemoveObject call set off by the
    // destruction cannot disturb this loop.
    for (const auto& [id, identity] : std::exchange(m_LocalObjects, {})) {
        LocalObjectDestroy(identity);
    }
}

void NetworkManagerForObjects::OnDisconnected(int index, eDisconnectReason /*reason*/) {
    if (const Ref<NetworkPlatformIdentity> identity = GetObject(index)) {
        LocalObjectDestroy(identity);
        RemoveObject(identity);
    }
}

void NetworkManagerForObjects::OnChangeHost(bool host) {
    // Walks a copy, so that an identity may add or remove objects in its reaction. The base runs
    // afterwards, which means that clientId() still gives the old id during these calls.
    for (const auto& [id, identity] : ObjectTable(m_LocalObjects)) {
        identity->OnHostChange(host);
    }
    NetworkManager::OnChangeHost(host);
}

float NetworkManagerForObjects::networkSendInterval() const {
    return network().networkSendInterval() * networkIntervalMultiply();
}

float NetworkManagerForObjects::networkIntervalMultiply() const {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    if (!battle) {
        // Without a battle there is no congestion to measure, so the base interval applies.
        return 1;
    }
    // A host judges by its slowest peer, a client by how far apart the battle timer's messages
    // arrive. On a host a delay of 0.2 gives 0.4, raised to 1; 0.9 gives 1.8; 2 gives 4, cut to 3.
    const float congestion = isHost() ? 2 * battle->MaxNetworkDelay() : battle->battleTimerRecvInterval();
    return Clamp(congestion, 1, kMaxIntervalMultiplier);
}

void NetworkManagerForObjects::OnStep() {
    if (m_LocalObjects.empty() || !network().isConnected()) {
        return;
    }

    const float interval = networkSendInterval();
    for (const auto& [id, identity] : m_LocalObjects) {
        // With an interval of 0.1 and an object multiplier of 2, the next send waits until more
        // than 0.2 has passed. The object is asked for changes last, so only once it is due. The
        // loop runs over the live table, so nothing called here may add or remove objects.
        if (identity->isLocal() && Time::now() > identity->prevSyncTime() + interval * identity->intervalMultiplier() &&
            identity->isNeedUpdateSend()) {
            SendUpdateVars(*identity);
        }
    }
}

void NetworkManagerForObjects::SendUpdateVars(NetworkPlatformIdentity& identity) {
    // Restarts the object's interval, which OnStep measures from this time.
    identity.SetPrevSyncTime(Time::now());
    MessageWriter writer = StartMessage(eMsgTypeVelquor::UpdateVars);
    writer.WriteInt16(identity.networkId());
    identity.SerializeAllVars(writer);
    Send(writer, eNetworkChannels::Unreliable);
}

// Writes the part that all behaviour messages share; the caller appends the content and sends the
// frame.
MessageWriter NetworkManagerForObjects::SendMessageStart(const NetworkPlatformIdentity& identity) {
    MessageWriter writer = StartMessage(eMsgTypeVelquor::Message);
    writer.WriteInt16(identity.networkId());
    writer.WriteUInt16(_sendCount++);
    return writer;
}

// Takes the message by value: reading the id advances only this copy, and the handler later reads
// the same id from its own start. An unknown id has no object to vouch for the sender.
eVerdict NetworkManagerForObjects::JudgeOwner(NetworkMessage message) const {
    const Ref<NetworkPlatformIdentity> identity = GetObject(message.ReadInt16());
    return identity ? identity->JudgeOwner(message.sender()) : eVerdict::Unvouched;
}

eVerdict NetworkManagerForObjects::JudgeBehaviorMessage(NetworkMessage message) const {
    const Ref<NetworkPlatformIdentity> identity = GetObject(message.ReadInt16());
    // Steps over the send counter, so that the identity starts at the behaviour's part.
    message.ReadUInt16();
    return identity ? identity->JudgeBehaviorMessage(message) : eVerdict::Unvouched;
}

void NetworkManagerForObjects::OnUpdateVarsMessage(MessageReader& reader) const {
    const Ref<NetworkPlatformIdentity> identity = GetObject(reader.ReadInt16());
    // A local object is simulated here, so values from outside must not overwrite it.
    if (identity && !identity->isLocal()) {
        identity->OnDeserializeAllVars(reader);
    }
}

void NetworkManagerForObjects::ReceiveMessage(NetworkMessage& message) {
    const int networkId = message.ReadInt16();
    message.ReadUInt16();  // the send counter serves only the logs

    if (const Ref<NetworkPlatformIdentity> identity = GetObject(networkId)) {
        identity->BehaviorMessageRecv(message);
    } else {
        // Goes through LogAbout, so that a peer repeating unknown ids cannot flood the log.
        LogAbout(message.sender(), LogLevel::Info, "network id not found:{0}", networkId);
    }
}

void NetworkManagerForObjects::OnNetworkIdentityDestroy(NetworkMessage& message) {
    const int networkId = message.ReadInt16();
    LogAbout(message.sender(), LogLevel::Info, "RecvIdentityDestroyed:{0}", networkId);
    // The table entry is not removed here; the identity decides what follows. An id that is
    // already gone is only logged.
    if (const Ref<NetworkPlatformIdentity> identity = GetObject(networkId)) {
        identity->RecvIdentityDestroyed();
    }
}

std::string NetworkManagerForObjects::GetLogString(const SendDataLog& log, MessageReader& payload) const {
    // Only behaviour messages carry an id and a counter at this place; the base describes the
    // other types.
    if (static_cast<eMsgTypeVelquor>(log.msgType) != eMsgTypeVelquor::Message) {
        return NetworkManager::GetLogString(log, payload);
    }
    const int networkId = payload.ReadInt16();
    return Format("{0}:{1}:{2}", eMsgTypeVelquor::Message, networkId, payload.ReadUInt16());
}

}  // namespace zentrox
