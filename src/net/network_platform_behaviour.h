#pragma once

#include <map>
#include <optional>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

class NetworkPlatformIdentity;

/// A component of a networked object, as its identity sees it.
class INetworkPlatformBehaviour {
public:
    virtual ~INetworkPlatformBehaviour() = default;

    /// The identity joins the session only when all its behaviours are ready.
    virtual bool isReady() const = 0;
    virtual void OnIdentityReady(Ref<NetworkPlatformIdentity> identity) = 0;
    virtual bool removeWithIdentity() const = 0;

    /// This peer simulates the component, and sends its state and events.
    virtual bool isLocal() const = 0;

    /// With `modi`, ownership changes for the whole object; without, for this component alone.
    virtual void SetLocal(bool local, bool modi) = 0;

    /// There is state for the next periodic update.
    virtual bool needUpdateSerialize() const = 0;

    /// Stretches the time between two updates.
    virtual float intervalMultiplier() const = 0;

    /// Returns whether it wrote anything.
    virtual bool OnSerialize(MessageWriter& writer) = 0;
    virtual void OnDeserialize(MessageReader& reader) = 0;

    /// Who may send the message with this sub-id; empty for one that the behaviour does not know.
    virtual std::optional<eSender> SendersOf(SubId subId) const = 0;
};

/// The base of networked components. Offline it has no identity, counts as local, and its messages go nowhere.
///
///     RegisterMessageHandler(&Gun::RecvFire, GadgetMsgIds::MsgFire, eSender::Owner);
///
///     MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgFire);
///     writer.WriteVector3(direction);
///     SendMessageEnd(writer, eNetworkChannels::Reliable);
class NetworkPlatformBehaviour : public Component, public INetworkPlatformBehaviour {
public:
    bool isReady() const override { return true; }
    void OnIdentityReady(Ref<NetworkPlatformIdentity> identity) override;
    bool removeWithIdentity() const final { return false; }
    bool isLocal() const final { return _ownedHere; }
    void SetLocal(bool local, bool modi) override;
    bool needUpdateSerialize() const override { return false; }
    float intervalMultiplier() const override { return 1; }
    bool OnSerialize(MessageWriter& /*writer*/) override { return false; }
    void OnDeserialize(MessageReader& /*reader*/) override {}
    std::optional<eSender> SendersOf(SubId subId) const final;

    /// Empty until the identity has started.
    Ref<NetworkPlatformIdentity> identity() const { return _identity; }

    /// 0 without an identity.
    virtual std::int16_t networkId() const;

    /// The component has an identity and the session is connected.
    bool isOnline() const;
    bool isOnlineAndLocal() const { return isLocal() && isOnline(); }

    /// This copy is a replica.
    bool isOnlineAndClient() const { return !isLocal() && isOnline(); }
    bool isHost() const;
    int lastRecivedMessageIndex() const;

    /// Registers the one handler of a sub-id, and who may send that message.
    void RegisterMessageHandler(MessageHandler handler, SubId subId, eSender senders);

    /// The same for a method of this component, which takes a MessageReader or a NetworkMessage.
    template <std::derived_from<NetworkPlatformBehaviour> Self, class Reader>
    void RegisterMessageHandler(void (Self::*method)(Reader&), SubId subId, eSender senders) {
        RegisterMessageHandler({static_cast<Self*>(this), method}, subId, senders);
    }

    /// Begins a message to this component's copies. The caller writes the sub-id itself.
    MessageWriter SendMessageStart();
    MessageWriter SendMessageStart(SubId subId);

    /// Also gives the session's send counter that the message carries.
    MessageWriter SendMessageStart(SubId subId, std::uint16_t& count);
    void SendMessageEnd(MessageWriter& writer, eNetworkChannels channel);

protected:
    /// Enables the component and runs the handler of the message's sub-id, if there is one.
    virtual void RecvMassage(NetworkMessage& message);

private:
    struct Registration {
        MessageHandler handler;
        eSender senders;
    };

    Ref<NetworkPlatformIdentity> _identity;
    bool _ownedHere = true;
    std::map<std::uint8_t, Registration> _handlers;
};

/// A networked component with one state that its owner replicates. The subclass registers the handler of
/// `kMsgState`, which reads the state and puts it into `_state`.
template <NamedEnum State>
class NetworkPlatformBehaviourWithState : public NetworkPlatformBehaviour {
public:
    static constexpr std::uint8_t kMsgState = 0;

    State state() const { return _state.value(); }

    /// Ignored on a replica.
    void SetState(State state) {
        if (isLocal()) {
            _state.Set(state);
        }
    }

protected:
    void OnStart() override {
        _state.Subscribe(this, [this](State /*state*/) {
            if (isOnlineAndLocal()) {
                SendState();
            }
        });
    }

    virtual void SendState() {
        Log::Info("SendState:{0}", state());
        MessageWriter writer = SendMessageStart(kMsgState);
        writer.WriteEnum(state());
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }

    Observable<State> _state;
};

}  // namespace zentrox
