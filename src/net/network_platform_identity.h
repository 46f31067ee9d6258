#pragma once

#include <optional>
#include <vector>

#include "net/network_platform_behaviour.h"
#include "net/session/sender_rule.h"

namespace zentrox {

/// Makes an object networked: one peer owns and simulates it, and every other holds a replica that follows.
/// A behaviour's place in the list is its address on the wire, so all peers must add them in the same order.
class NetworkPlatformIdentity : public Component {
public:
    std::int16_t networkId() const { return _networkId; }
    void SetNetworkId(int id);

    bool isLocal() const { return _isLocal.value(); }

    /// Hands the object to this peer or takes it away; the change reaches every behaviour.
    void SetLocal(bool local) { _isLocal.Set(local); }

    /// For an object that never changes hands: nobody but this client may then speak as its owner.
    void SetOwnerClient(int clientId) { _ownerClient = clientId; }

    void AddBehaviour(Ref<INetworkPlatformBehaviour> behaviour);

    /// The handler gets the behaviour's messages, positioned at their sub-id. The first one stays.
    void RegisterBehaviorMessageHandler(const INetworkPlatformBehaviour& behaviour, MessageHandler handler);

    /// The writer discards what it is given when the behaviour is not in the list or there is no session.
    MessageWriter SendBehaviorMessageStart(const INetworkPlatformBehaviour& behaviour);
    void SendBehaviorMessageEnd(MessageWriter& writer, eNetworkChannels channel);

    /// Both take a behaviour message that is positioned at its behaviour index.
    eVerdict JudgeBehaviorMessage(NetworkMessage message) const;
    void BehaviorMessageRecv(NetworkMessage& message);

    /// Whether `sender` may update or destroy the object.
    eVerdict JudgeOwner(int sender) const;

    bool isNeedUpdateSend() const;

    /// The smallest among the behaviours that have state to send.
    float intervalMultiplier() const;

    /// Writes the body of a state update, and returns whether any behaviour had something to say.
    bool SerializeAllVars(MessageWriter& writer);
    void OnDeserializeAllVars(MessageReader& reader);

    void RecvIdentityDestroyed();
    void OnHostChange(bool host) { onChangeHost.Raise(host); }

    /// Enters the session's object table, once.
    void Resister();
    bool resistered() const { return _resistered; }

    /// The scaled time of the last state update that was sent.
    float prevSyncTime() const { return _prevSyncTime; }
    void SetPrevSyncTime(float time) { _prevSyncTime = time; }

    /// The unscaled time at which the object last heard from a peer.
    float lastUpdateTime() const { return std::max(_lastRecvTime, _lastDeserializeTime); }
    int lastRecivedMessageIndex() const { return _lastRecivedMessageIndex; }

    Event<bool> onChangeHost;
    Event<> onDestroy;

protected:
    Routine OnStartRoutine() override;
    void OnDestroy() override;

private:
    struct Entry {
        /// Active, enabled, and with state to send.
        bool isDue() const;

        Ref<INetworkPlatformBehaviour> behaviour;
        MessageHandler behaviourMassageHandler;
    };

    std::optional<std::size_t> IndexOf(const INetworkPlatformBehaviour& behaviour) const;
    const Entry* FindEntry(int index) const;

    /// The living behaviours; a copy, because one of them may add another.
    std::vector<Ref<INetworkPlatformBehaviour>> behaviours() const;

    void PublishOwnership(bool local);
    void AnnounceDestruction() const;

    std::int16_t _networkId = 0;
    Observable<bool> _isLocal;
    std::optional<int> _ownerClient;
    std::vector<Entry> _networkBehaviours;
    bool _started = false;
    bool _resistered = false;
    Ref<Component> _currentWriter;  ///< whose message has been begun and not yet sent

    float _prevSyncTime = 0;
    float _lastRecvTime = 0;
    float _lastDeserializeTime = 0;
    int _lastRecivedMessageIndex = 0;
};

}  // namespace zentrox
