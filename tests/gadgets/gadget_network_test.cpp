#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/gadget_messages.h"
#include "net/network_platform_identity.h"
#include "tests/gadgets/gadget_fixture.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

/// A session with the creatures of clients 1 and 2, and a loose sword. The test plays the other peers.
class GadgetsOnline : public GadgetTest {
protected:
    static constexpr uint8_t kFirstCreature = 2;
    static constexpr uint8_t kSecondCreature = 3;
    static constexpr int kSword = 100;

    void Host() {
        session().UseTransport(std::make_unique<ScriptedTransport>());
        session().StartHost("room", {}, eGameMode::Versus, false, true, "");
        for (const int client : {1, 2}) {
            transport().RaiseAccept(client);
            RunFrames(3);
            transport().Deliver(client, ProfileFrame(client, {"Guest"}));
        }
        Populate();
    }

    void JoinAsFirst() {
        JoinInPlace();
        Populate();
    }

    void Populate() {
        RunFrames(2);
        first = Enter(eCreatureType::Zwi);
        second = Enter(eCreatureType::Zwi, {20, 0, 0});
        sword = Lay(eGadgetType::Sword, {10, 1, 0});
        Share(first.arms, kFirstCreature, session().clientId() == 1);
        Share(second.arms, kSecondCreature, false);
        Share(sword, kSword, NetworkManager::IsHost());
        RunSeconds(0.5f);
    }

    static void Share(Ref<NetworkPlatformBehaviour> behaviour, int networkId, bool local) {
        const auto identity = behaviour->object().AddComponent<NetworkPlatformIdentity>();
        identity->AddBehaviour(behaviour);
        identity->SetNetworkId(networkId);
        identity->SetLocal(local);
    }

    void Receive(int sender, GadgetMsgIds id, const Bytes& fields, int networkId = kSword) {
        MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVelquor::Message);
        writer.WriteInt16(networkId);
        writer.WriteUInt16(0);
        writer.WriteInt16(0);
        writer.WriteEnum(id);
        writer.WriteBytes(fields);
        transport().Deliver(sender, writer.bytes());
        RunFrames(2);
    }

    static NetworkManager& session() { return *NetworkManager::Instance(); }
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }

    Fighter first;
    Fighter second;
    Ref<Gadget> sword;
};

TEST_F(GadgetsOnline, TheHostGivesAGadgetToTheFirstWhoAsks) {
    Host();
    Receive(1, GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 1});
    Receive(2, GadgetMsgIds::EquipAsk, {kSecondCreature, 0, 0});

    EXPECT_EQ(first.arms->GetGadget(1), sword);
    EXPECT_FALSE(second.arms->GetGadget(0));
    EXPECT_FALSE(sword->isLocal());
    EXPECT_EQ(CountLogged("SendEquip"), 1);
}

TEST_F(GadgetsOnline, TheHostKeepsAGadgetFromForgedBrokenAndHopelessRequests) {
    struct Request {
        const char* fault;
        GadgetMsgIds id;
        Bytes fields;
    };
    const Request requests[] = {
        {"an order from a client", GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 1}},
        {"another client's arm", GadgetMsgIds::EquipAsk, {kSecondCreature, 0, 1}},
        {"a third hand", GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 2}},
        {"a creature that does not exist", GadgetMsgIds::EquipAsk, {kFirstCreature + MAX_CLIENT, 0, 1}},
        {"a hand that is full", GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 0}},
        {"cut short", GadgetMsgIds::EquipAsk, {kFirstCreature}},
    };
    Host();
    Give(first, eGadgetType::Knife);

    for (const Request& request : requests) {
        Receive(1, request.id, request.fields);
        EXPECT_FALSE(sword->isEquiped()) << request.fault;
        EXPECT_TRUE(sword->isLocal()) << request.fault;
    }
}

TEST_F(GadgetsOnline, AClientWaitsForTheHostAndThenOwnsWhatItHolds) {
    JoinAsFirst();
    sword->RequestEquip(first.arms, 0);
    Receive(2, GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 0});
    EXPECT_EQ(CountLogged("NetworkAskEquip"), 1);
    EXPECT_FALSE(sword->isEquiped());

    Receive(0, GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 0});
    EXPECT_EQ(first.arms->GetGadget(0), sword);
    EXPECT_TRUE(sword->isLocal());
}

TEST_F(GadgetsOnline, EachKindReadsBackTheStateThatItWrites) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    for (const eGadgetType type : {eGadgetType::Sword, eGadgetType::Frail, eGadgetType::Hammer}) {
        const Ref<Gadget> gadget = Give(fighter, type);
        Play(0.3f);
        MessageWriter writer;
        gadget->OnSerialize(writer);
        MessageReader reader(writer.bytes());
        gadget->OnDeserialize(reader);
        EXPECT_TRUE(reader.atEnd()) << EnumName(type);
        fighter.arms->Purge(0, false, false);
    }
}

TEST_F(GadgetsOnline, AReplicaBreaksOnlyOnWordAndOnlyOnce) {
    constexpr int kShield = 101;
    JoinAsFirst();
    const Ref<SceneObject> shield = Spawn(R"({
        "components": {"GadgetShieldBreakable": {"_shield": ".", "_breakModule": {"_explodePrefab": "Debris"}}},
        "children": {"Debris": {"tag": "Debris"}}})");
    Share(shield->GetComponent<Gadget>(), kShield, false);
    RunFrames(3);

    shield->GetComponent<IBreakable>()->AddVelocityDamage(10000);
    EXPECT_FALSE(shield->GetComponent<IBreakable>()->isBroken());

    Receive(0, GadgetMsgIds::MSG_BREAK, {1}, kShield);
    Receive(0, GadgetMsgIds::MSG_BREAK, {1}, kShield);
    RunSeconds(0.5f);
    EXPECT_FALSE(shield);
    EXPECT_EQ(Scenes::FindAllByTag("Debris").size(), 1U);
}

}  // namespace
}  // namespace zentrox
