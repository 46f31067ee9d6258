#pragma once

#include "framework/scenes/scene_manager.h"
#include "net/network_manager_for_objects.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {

/// A frame whose length field is left at 0.
inline Bytes Frame(MessageId id, const Bytes& payload = {}) {
    MessageWriter writer = NetworkManager::StartMessage(id);
    writer.WriteBytes(payload);
    return writer.bytes();
}

/// A message with one client's profile, which has a player for each name.
inline Bytes ProfileFrame(int client, const std::vector<std::string>& names) {
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVelquor::BasicProfile);
    writer.WriteByte(static_cast<std::uint8_t>(client));
    BasicProfile{._name = names, ._avator = std::vector<std::string>(names.size(), "dummy")}.Write(writer);
    writer.WriteByte(255);
    return writer.bytes();
}

/// Makes the running game client 1 of a scripted host, without the change of scene that joining brings.
inline void JoinInPlace() {
    NetworkManager& session = *NetworkManager::Instance();
    auto owned = std::make_unique<ScriptedTransport>();
    ScriptedTransport& transport = *owned;
    transport.relays = false;
    session.UseTransport(std::move(owned));
    SceneManager::SetLevelName("selector_vs");
    session.StartClient(0, {});
    transport.Deliver(0, Frame(eMsgTypeVelquor::AssinId, {1, 0}));
}

/// A session whose other peers are played by the test.
class SessionTest : public EngineTest {
protected:
    static constexpr int kEveryone = ScriptedTransport::kEveryone;

    SessionTest() {
        session->UseTransport(std::make_unique<ScriptedTransport>());
        session->onDisconnected.Subscribe(
            [this](int index, eDisconnectReason reason) { departures.push_back(Format("{0}:{1}", index, reason)); });
    }

    ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session->network()); }

    /// Hosts a room, takes in that many joiners, and forgets what was sent to them.
    void HostWith(int joinerCount) {
        session->StartHost("room", {}, eGameMode::Versus, false, true, "");
        for (int index = 1; index <= joinerCount; ++index) {
            transport().RaiseAccept(index);
            RunFrames(3);
            if (index < MAX_CLIENT) {
                Receive(index, ProfileFrame(index, {Format("P{0}", index)}));
            }
        }
        transport().sent.clear();
    }

    void JoinAs(std::uint8_t id) {
        session->StartClient(MatchUser{}, {});
        Receive(0, Frame(eMsgTypeVelquor::AssinId, {id, 0}));
        Receive(0, ProfileFrame(0, {"Host"}));
        transport().sent.clear();
    }

    /// Runs until the frame has been handled and any answer has been sent.
    void Receive(int sender, const Bytes& frame) {
        transport().Deliver(sender, frame);
        RunFrames(2);
    }

    Ref<NetworkManagerForObjects> session = Make<NetworkManagerForObjects>("Session");
    std::vector<std::string> departures;
};

}  // namespace zentrox
