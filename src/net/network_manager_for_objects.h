#pragma once

#include "net/network_manager.h"

namespace zentrox {

class NetworkPlatformIdentity;

/// A session with networked objects: it sends the state of those that this peer owns, and routes what arrives to the
/// object that it addresses.
class NetworkManagerForObjects : public NetworkManager {
public:
    using ObjectTable = std::map<int, Ref<NetworkPlatformIdentity>>;

    /// Empty while there is no session object.
    static Ref<NetworkManagerForObjects> Instance();

    /// Throws when the identity's network id is taken.
    void AddObject(Ref<NetworkPlatformIdentity> identity);
    virtual void RemoveObject(Ref<NetworkPlatformIdentity> identity);

    /// Empty for an id that is not registered.
    Ref<NetworkPlatformIdentity> GetObject(int networkId) const;
    const ObjectTable& localObjects() const { return m_LocalObjects; }

    /// Takes every object out of the session.
    virtual void ClearLocals();

    /// Begins a behaviour message to that object's copies.
    MessageWriter SendMessageStart(const NetworkPlatformIdentity& identity);

    /// The counter that the next behaviour message will carry.
    std::uint16_t sendCount() const { return _sendCount; }

    /// Scaled seconds between two state updates, before the object's own multiplier.
    float networkSendInterval() const;

    /// From 1 to 3: updates thin out when the network is congested.
    float networkIntervalMultiply() const;

protected:
    void Initialize() override;
    void OnStep() override;
    void OnDisconnected(int index, eDisconnectReason reason) override;
    void OnChangeHost(bool host) override;
    std::string GetLogString(const SendDataLog& log, MessageReader& payload) const override;

    virtual void OnNetworkIdentityDestroy(NetworkMessage& message);

    /// Destroys the whole object if it hangs under the session's, and otherwise only its identity.
    void LocalObjectDestroy(Ref<NetworkPlatformIdentity> identity);

private:
    void SendUpdateVars(NetworkPlatformIdentity& identity);
    void OnUpdateVarsMessage(MessageReader& reader) const;
    void ReceiveMessage(NetworkMessage& message);
    eVerdict JudgeOwner(NetworkMessage message) const;
    eVerdict JudgeBehaviorMessage(NetworkMessage message) const;

    std::uint16_t _sendCount = 0;
    ObjectTable m_LocalObjects;  ///< owned objects and replicas, by network id
};

}  // namespace zentrox
