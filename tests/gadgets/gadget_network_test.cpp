/*
 * Runs one peer of a networked battle, as host or as client, while the test writes the other
 * peers' messages byte by byte and feeds them to a scripted transport. Host or JoinAsFirst opens
 * the session, and Populate then enters two creatures and a sword and shares them under fixed ids
 * that the messages name. Where this side owns an object, the tests look at its decisions and at
 * what it logs or sends; where it holds a replica, they check which words from the owner it
 * follows. A message has no effect until frames run, which Deliver sees to unless told otherwise.
 */
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/scene/object_builder.h"
#include "gadgets/blades/gadget_sickle.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/chains/gadget_chain_hook.h"
#include "gadgets/chains/gadget_chain_launcher.h"
#include "gadgets/chains/gadget_garian.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/energy/gadget_esword.h"
#include "gadgets/gadget_messages.h"
#include "gadgets/guns/gadget_gun.h"
#include "gadgets/guns/gadget_homing.h"
#include "gadgets/guns/gadget_turret.h"
#include "gadgets/powered/gadget_chainsaw.h"
#include "gadgets/powered/gadget_fan.h"
#include "gadgets/powered/gadget_multi_handle.h"
#include "gadgets/powered/gadget_pile.h"
#include "gadgets/vehicles/gadget_rider_tank.h"
#include "net/network_platform_identity.h"
#include "tests/gadgets/gadget_fixture.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

/// A session with the creatures of clients 1 and 2, and a loose sword. The test plays the other peers.
class GadgetsOnline : public GadgetTest {
protected:
    // One more than the id of the client that owns it: client 1 has creature 2 and client 2 has
    // creature 3. Requests are judged by this pairing.
    static constexpr uint8_t kFirstCreature = 2;
    static constexpr uint8_t kSecondCreature = 3;
    // Fits in one byte, so a record can give it as the pair {kSword, 0}, low byte first.
    static constexpr int kSword = 100;
    // Sub-ids as the claw reads them from a message, so the numbers cannot be changed here alone.
    enum ClawMessage { kCatch = 1, kRelease = 2, kParry = 3, kParryAnswer = 4, kReleaseGadgets = 5 };

    void Host() {
        // Goes in before the session starts: transport() casts the session's network to this type,
        // and the loop below already uses it.
        session().UseTransport(std::make_unique<ScriptedTransport>());
        session().SetMaximumPlayerCount(4);
        session().StartHost("room", {}, eGameMode::Versus, false, true, "");
        for (const int client : {1, 2}) {
            transport().RaiseAccept(client);
            // Lets the host take the new client in before that client's profile arrives.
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
        // Local only when this side is client 1. A host therefore starts with replicas of both
        // creatures, and a joined client owns the first.
        Share(first.arms, kFirstCreature, session().clientId() == 1);
        Share(second.arms, kSecondCreature, false);
        // A loose gadget belongs to the host until it is given away.
        Share(sword, kSword, NetworkManager::IsHost());
        RunSeconds(0.5f);
    }

    /// The first creature's first claw, a replica's as the peer owns the creature, and a leg of the second, which is
    /// this side's own: the claw is told of the catches that its owner made.
    struct ReplicaClaw {
        Ref<AttackSensorScissor> sensor;
        Ref<RigidBody> claw;
        Ref<RigidBody> leg;
    };
    // The same index finds the body in paramH and names it in a catch record, so a test can look
    // up exactly the body that its message speaks of.
    static constexpr uint8_t kLegBody = 5;
    ReplicaClaw HostWithReplicaClaw() {
        constexpr int kMessagedClaw = 0;  // the first behaviour after the creature's own
        Host();
        // Populate shared this creature as a replica; here the caught side has to be this peer's
        // own.
        second.body->GetComponent<NetworkPlatformIdentity>()->SetLocal(true);
        return {first.arms->GetAttackSensorScissor(kMessagedClaw),
                first.arms->GetArmPhysics(kMessagedClaw)->mainRigidbody(),
                second.body->paramH()->GetRigidbody(kLegBody)};
    }

    // Stands in for a spawn over the network: the id is set by hand, so the test knows where to
    // send. Messages from Receive reach the behaviour as number 0.
    static void Share(Ref<NetworkPlatformBehaviour> behaviour, int networkId, bool local) {
        const auto identity = behaviour->object().AddComponent<NetworkPlatformIdentity>();
        identity->AddBehaviour(behaviour);
        identity->SetNetworkId(networkId);
        identity->SetLocal(local);
    }

    void Receive(int sender, GadgetMsgIds id, const Bytes& fields, int networkId = kSword, bool settle = true) {
        Deliver(sender, networkId, 0, ToInt(id), fields, settle);
    }

    /// To a claw of that creature. `head` is followed by `zeros` floats of 0. With `settle` false the message is only
    /// queued, to be read in the next frame that runs, so that several can arrive in one frame.
    void TellClaw(int sender, int creature, ClawMessage id, Bytes head, size_t zeros, bool settle = true) {
        // New bytes are zero, and four zero bytes make the float 0. With `zeros` at 6, 24 bytes
        // are added: two anchors at the origin.
        head.resize(head.size() + zeros * sizeof(float));
        Deliver(sender, creature, 1, id, head, settle);
    }

    /// Runs two frames after it, so that the message has been read and acted on, unless `settle` is false.
    void Deliver(int sender, int networkId, int behaviour, int subId, const Bytes& fields, bool settle = true) {
        // Seven bytes stand before the fields: two each for the network id, the 0 and the
        // behaviour, and one for the sub-id. The counting of sent frames further down relies on
        // these distances.
        MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVelquor::Message);
        writer.WriteInt16(networkId);
        writer.WriteUInt16(0);
        writer.WriteInt16(behaviour);
        writer.WriteByte(subId);
        writer.WriteBytes(fields);
        transport().Deliver(sender, writer.bytes());
        if (settle) {
            RunFrames(2);
        }
    }

    static NetworkManager& session() { return *NetworkManager::Instance(); }
    // Holds only while the session runs on a ScriptedTransport; the cast itself checks nothing.
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }

    Fighter first;
    Fighter second;
    Ref<Gadget> sword;
};

TEST_F(GadgetsOnline, TheHostGivesAGadgetToTheFirstWhoAsks) {
    Host();
    // The creature takes two bytes, low one first, and the hand follows: creature 2, hand 1.
    Receive(1, GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 1});
    Receive(2, GadgetMsgIds::EquipAsk, {kSecondCreature, 0, 0});

    EXPECT_EQ(first.arms->GetGadget(1), sword);
    EXPECT_FALSE(second.arms->GetGadget(0));
    // With the gadget goes its ownership, so the host's copy turns into a replica. The single
    // logged order shows that the later request was not granted as well.
    EXPECT_FALSE(sword->isLocal());
    EXPECT_EQ(CountLogged("SendEquip"), 1);
}

TEST_F(GadgetsOnline, TheHostKeepsAGadgetFromForgedBrokenAndHopelessRequests) {
    struct Request {
        const char* fault;
        GadgetMsgIds id;
        Bytes fields;
    };
    // Each row differs from the good request {kFirstCreature, 0, 1} of client 1 in one respect, so
    // a gadget that changes hands points to the check that let it through.
    const Request requests[] = {
        {"an order from a client", GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 1}},
        {"another client's arm", GadgetMsgIds::EquipAsk, {kSecondCreature, 0, 1}},
        {"a third hand", GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 2}},
        {"a creature that does not exist", GadgetMsgIds::EquipAsk, {kFirstCreature + MAX_CLIENT, 0, 1}},
        {"a hand that is full", GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 0}},
        {"cut short", GadgetMsgIds::EquipAsk, {kFirstCreature}},
    };
    Host();
    // Fills hand 0 for the row about a full hand. Hand 1 stays free, so the rows that name it
    // cannot be refused merely for being full.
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
    // The same fields as the host's order below, but sent by another client: only the sender is at
    // fault.
    Receive(2, GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 0});
    EXPECT_EQ(CountLogged("NetworkAskEquip"), 1);
    EXPECT_FALSE(sword->isEquiped());

    Receive(0, GadgetMsgIds::MsgEquip, {kFirstCreature, 0, 0});
    EXPECT_EQ(first.arms->GetGadget(0), sword);
    EXPECT_TRUE(sword->isLocal());
}

// Compares lengths, not values: a field that is written but not read leaves bytes over, and
// atEnd() is then false. Each gadget reads its own record back, so no second peer is needed.
TEST_F(GadgetsOnline, EachKindReadsBackTheStateThatItWrites) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    for (const eGadgetType type : {eGadgetType::Sword, eGadgetType::Frail, eGadgetType::Hammer, eGadgetType::Anchor,
                                   eGadgetType::Garian, eGadgetType::Tonfa, eGadgetType::Sickle}) {
        const Ref<Gadget> gadget = Give(fighter, type);
        Play(0.3f);
        MessageWriter writer;
        gadget->OnSerialize(writer);
        MessageReader reader(writer.bytes());
        gadget->OnDeserialize(reader);
        EXPECT_TRUE(reader.atEnd()) << EnumName(type);
        // Empties the claw for the next kind in the list.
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

    // The shield is shared as not local, so even heavy damage on this side must leave it whole.
    shield->GetComponent<IBreakable>()->AddVelocityDamage(10000);
    EXPECT_FALSE(shield->GetComponent<IBreakable>()->isBroken());

    Receive(0, GadgetMsgIds::MSG_BREAK, {1}, kShield);
    // The first word has already been acted on by now. If this one were too, the count below would
    // find a second piece of debris.
    Receive(0, GadgetMsgIds::MSG_BREAK, {1}, kShield);
    RunSeconds(0.5f);
    // A Ref turns false once its object is destroyed. The pattern for the debris wears the tag as
    // well but is a child of the shield and goes with it, so the one piece counted is what the
    // break left behind.
    EXPECT_FALSE(shield);
    EXPECT_EQ(Scenes::FindAllByTag("Debris").size(), 1U);
}

TEST_F(GadgetsOnline, AReplayedShotHurtsOnlyACreatureThatExistsAndNeverReadsWhatIsCutShortOrNotANumber) {
    constexpr int kGun = 102;
    JoinAsFirst();
    const Ref<Gadget> gun = Give(second, eGadgetType::Revolver);
    Share(gun, kGun, false);
    RunSeconds(0.5f);
    // Builds 15 bytes: a leading 1, three floats and a two-byte code. With `cut` at 1, 14 are left
    // and half of the code is missing.
    const auto fire = [&](Vector3 end, int16_t code, size_t cut = 0) {
        Bytes fields = {1};
        for (const float value : {end.x, end.y, end.z}) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
            fields.insert(fields.end(), bytes, bytes + sizeof value);
        }
        fields.push_back(static_cast<uint8_t>(code & 0xff));
        fields.push_back(static_cast<uint8_t>(code >> 8));
        fields.resize(fields.size() - cut);
        Receive(0, GadgetMsgIds::MsgFire, fields, kGun);
    };
    const auto tracers = [] { return Scenes::FindAll<LineFadeout>().size(); };
    const Vector3 atFirst = first.body->centerPos();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    fire(atFirst, GadgetGun::kMissed);
    EXPECT_EQ(tracers(), 1U) << "a miss draws the whole tracer";
    fire({nan, 0, 0}, kFirstCreature);
    fire(atFirst, kFirstCreature, 1);
    // This record reads well but names a creature that is not there, so it may draw its tracer yet
    // hurt nobody.
    fire(atFirst, 77);
    EXPECT_EQ(first.body->damageCount(), 0) << "nothing that could not be read, and no creature that is not there";
    // The miss drew one tracer and the shot with code 77 the second; the record with the NaN and
    // the short one drew none.
    EXPECT_EQ(tracers(), 2U);

    fire(atFirst, kFirstCreature);
    EXPECT_GT(first.body->damageCount(), 0);
    // The shooter stands nearest to its own gun, yet only the creature named in the record is
    // hurt.
    EXPECT_EQ(second.body->damageCount(), 0);
}

TEST_F(GadgetsOnline, AReplicaDrillFollowsItsOwnersFlightAndSpinButNoUnknownState) {
    constexpr int kDrill = 103;
    JoinAsFirst();
    const Ref<GadgetDril> drill = Give(second, eGadgetType::Dril).As<GadgetDril>();
    Share(drill, kDrill, false);
    RunSeconds(0.5f);
    Receive(0, GadgetMsgIds::MsgExState, {2}, kDrill);
    EXPECT_EQ(drill->homingState(), GadgetHoming::eHomingState::Return);
    // Sent while the drill is in a state that an earlier message set, so a fall back to a default
    // would show.
    Receive(0, GadgetMsgIds::MsgExState, {9}, kDrill);
    EXPECT_EQ(drill->homingState(), GadgetHoming::eHomingState::Return);
    Receive(0, GadgetMsgIds::MsgExState2, {1}, kDrill);
    EXPECT_TRUE(drill->isSpinning());
    // The spin is treated differently from the flight: an unknown flight state is dropped, whereas
    // 7 here turns the spin off.
    Receive(0, GadgetMsgIds::MsgExState2, {7}, kDrill);
    EXPECT_FALSE(drill->isSpinning());
}

TEST_F(GadgetsOnline, AReplicaLauncherFollowsTheOwnersModeAndHookAndNothingElse) {
    constexpr int kLauncher = 102;
    // The mode travels as one signed byte: 255 less 256 is -1, the value that Mode() then gives.
    constexpr uint8_t kReeling = 255;
    JoinAsFirst();
    const auto launcher = MakeGadget(eGadgetType::Anchor, {0, 1, 5}).As<GadgetChainLauncher>();
    Share(launcher, kLauncher, false);
    RunFrames(3);
    const Bytes half = {0, 0, 0, 0x3f};  // 0.5 as a float

    Bytes reeling = {kReeling};
    reeling.insert(reeling.end(), half.begin(), half.end());
    Receive(0, GadgetMsgIds::MsgExState, reeling, kLauncher);
    EXPECT_EQ(launcher->Mode(), -1);
    EXPECT_FLOAT_EQ(launcher->chainRatio(), 0.5f);
    // Carries the same valid ratio as the record before, so the mode is the only thing to refuse.
    Bytes unknown = {7};
    unknown.insert(unknown.end(), half.begin(), half.end());
    Receive(0, GadgetMsgIds::MsgExState, unknown, kLauncher);
    EXPECT_EQ(launcher->Mode(), -1) << "no such mode";

    // The record is 27 bytes: two for the creature, one for the body and 24 of zeros for two
    // points.
    const auto hook = [&](uint8_t body) {
        Bytes record = {kSecondCreature, 0, body};
        record.resize(record.size() + 6 * sizeof(float));
        Receive(0, GadgetMsgIds::MSG_HOOK, record, kLauncher);
        return launcher->chainHook()->isHooked();
    };
    // Tried before the good one, since a hook already held would hide whether this was refused.
    EXPECT_FALSE(hook(200)) << "no such body";
    EXPECT_TRUE(hook(0));
    Receive(0, GadgetMsgIds::MSG_DELETE_JOINT, {}, kLauncher);
    EXPECT_FALSE(launcher->chainHook()->isHooked());
}

TEST_F(GadgetsOnline, AReplicaStrungBladeTakesOnlyAStateThatExists) {
    constexpr int kBlade = 103;
    JoinAsFirst();
    const auto blade = MakeGadget(eGadgetType::Garian, {0, 1, 5}).As<GadgetGarian>();
    Share(blade, kBlade, false);
    RunFrames(3);
    Receive(0, GadgetMsgIds::MsgExState, {static_cast<uint8_t>(GadgetGarian::State::Long)}, kBlade);
    EXPECT_EQ(blade->longMode(), GadgetGarian::State::Long);
    // Follows a valid Long, so that an unknown state taken as some default would be noticed.
    Receive(0, GadgetMsgIds::MsgExState, {9}, kBlade);
    EXPECT_EQ(blade->longMode(), GadgetGarian::State::Long);
}

TEST_F(GadgetsOnline, AReplicasClawHoldsOnlyABodyThatExists) {
    Host();
    // Asks both claws, so the answer does not depend on which of them behaviour 1 turns out to be.
    const auto holds = [&] {
        return first.arms->GetAttackSensorScissor(0)->catching() || first.arms->GetAttackSensorScissor(1)->catching();
    };
    TellClaw(1, kFirstCreature, kCatch, {kSecondCreature, 0, 200}, 6);
    EXPECT_FALSE(holds()) << "no such body";
    TellClaw(1, kFirstCreature, kCatch, {77, 0, 0}, 6);
    EXPECT_FALSE(holds()) << "no such creature";

    // Brings the rival near before the catch that is meant to succeed.
    second.body->WarpPosition(first.position() + Vector3::forward * 4);
    TellClaw(1, kFirstCreature, kCatch, {kSecondCreature, 0, 0}, 6);
    EXPECT_TRUE(holds());
    TellClaw(1, kFirstCreature, kRelease, {}, 0);
    EXPECT_FALSE(holds());

    // A hold so short that its catch and release arrive in one frame still shows for that frame.
    TellClaw(1, kFirstCreature, kCatch, {kSecondCreature, 0, 0}, 6, false);
    // Both messages wait for the same frame. The catch shows in it, and the release takes effect
    // in the next.
    TellClaw(1, kFirstCreature, kRelease, {}, 0, false);
    RunFrames(1);
    EXPECT_TRUE(holds());
    RunFrames(1);
    EXPECT_FALSE(holds());
}

TEST_F(GadgetsOnline, AReplicasClawThatLagsBehindItsOwnerHoldsTheBodyWhereItLiesAndPullsNothingApart) {
    constexpr float kLag = 3;  // units between the claw and the part it caught, as this side shows them
    const auto [sensor, claw, leg] = HostWithReplicaClaw();
    ASSERT_TRUE(leg);
    // WarpPosition moves the creature's origin, but it is the leg that has to land kLag ahead of
    // the claw, so the leg's offset from the origin is taken off. With the leg 1 ahead of the
    // origin, the origin goes to 2 and the leg to 3.
    second.body->WarpPosition(claw->position() + first.body->transform().forward() * kLag -
                              (leg->position() - second.position()));
    RunSteps(2);
    // Up to a unit may be lost while the limbs settle; with less distance than that the test would
    // not show a lagging claw.
    ASSERT_GT(Distance(claw->position(), leg->position()), kLag - 1);
    const Vector3 legBefore = leg->position();

    // The owner's claw closed on the leg where its side shows it: anchors 0 on both.
    TellClaw(1, kFirstCreature, kCatch, {kSecondCreature, 0, kLegBody}, 6, false);
    // One frame only, so that the measuring starts with the hold, when a joint across three units
    // would pull hardest.
    RunFrames(1);
    ASSERT_TRUE(sensor->catching());
    const float gap = WorstJointGapWithin(0.2f);
    EXPECT_TRUE(sensor->catching()) << "the hold stays";
    // Looks for the joint itself, since catching() could be true with nothing tying the two bodies
    // together.
    EXPECT_TRUE(std::ranges::any_of(claw->GetComponents<Joint>(),
                                    [&](const Ref<Joint>& joint) { return joint->connectedBody() == leg; }));
    EXPECT_LT(gap, 0.1f);
    // Together with the small gap this shows that the joint was made to fit the leg where it lies,
    // not closed by dragging it across.
    EXPECT_LT(Distance(leg->position(), legBefore), 0.5f) << "the leg is not yanked toward the claw";
}

TEST_F(GadgetsOnline, AClawKeepsItsHoldWhenTheCopyOfEitherCreatureJumpsToWhereItsOwnerHasIt) {
    constexpr float kJump = 5;    // units, past the distance at which a copy that strayed is set right at once
    constexpr float kTurn = 120;  // degrees, past the angle at which a copy that lags is turned at once
    const auto [sensor, claw, leg] = HostWithReplicaClaw();
    ASSERT_TRUE(leg);
    const Vector3 start = first.position();
    const Quaternion facing = first.body->transform().rotation();
    struct Row {
        const char* what;
        bool catcherJumps;
        bool turns;  // by more than a copy is let lag behind in its facing, else it is moved
    };
    // Either creature may be the one set right, and either its place or its facing may jump, which
    // gives four cases.
    const Row rows[] = {{"the catcher jumps", true, false},
                        {"the caught creature jumps", false, false},
                        {"the catcher is turned", true, true},
                        {"the caught creature is turned", false, true}};
    for (const auto& [what, catcherJumps, turns] : rows) {
        SCOPED_TRACE(what);
        // The catcher is put back in facing and place, as earlier rows move and turn it. The
        // caught creature is only placed anew; the row that turns it comes last, so its facing
        // needs no reset.
        first.body->WarpRotation(facing);
        first.body->WarpPosition(start);
        RunSteps(2);
        // Sets the leg, not the creature's origin, two units in front of the claw.
        second.body->WarpPosition(claw->position() + first.body->transform().forward() * 2 -
                                  (leg->position() - second.position()));
        RunSteps(2);
        TellClaw(1, kFirstCreature, kCatch, {kSecondCreature, 0, kLegBody}, 6, false);
        RunFrames(2);
        ASSERT_TRUE(sensor->catching());

        const Fighter& jumper = catcherJumps ? first : second;
        if (turns) {
            // Multiplying from the left turns about the world's up axis, on top of the facing that
            // the creature has now.
            jumper.body->WarpRotation(Quaternion::AngleAxis(kTurn, Vector3::up) * jumper.body->transform().rotation());
        } else {
            jumper.body->WarpPosition(jumper.position() + Vector3::right * kJump);
        }
        const float gap = WorstJointGapWithin(0.2f);
        EXPECT_TRUE(sensor->catching()) << "the hold stays";
        EXPECT_LT(gap, 0.1f);
        // Lets go in each round, so that the next catch is a new one and not the old hold carried
        // on.
        TellClaw(1, kFirstCreature, kRelease, {}, 0);
        ASSERT_FALSE(sensor->catching());
    }
}

TEST_F(GadgetsOnline, ARecordReadWithTheWarpStartsItsJointShutOnABodyThatTheFrameShowsBehind) {
    constexpr float kSpeed = 30;  // units a second, as a swung rival's part may move
    Host();
    // A bare body plays the claw's part, three units above the creature that will be caught.
    const Ref<RigidBody> head = Make<RigidBody>("Head");
    head->transform().SetPosition(second.position() + Vector3{0, 3, 0});
    const Ref<RigidBody> leg = second.body->paramH()->GetRigidbody(kLegBody);
    ASSERT_TRUE(leg);
    second.body->SetVelocity(Vector3::forward * kSpeed);
    // Part of the way between two steps, where the shown poses trail the simulated ones.
    RunFrames(2);
    // At 30 units a second, 0.05 is under two milliseconds of motion, so nearly any lag passes.
    // With none at all, shown and simulated poses would agree and the check below could not tell
    // them apart.
    ASSERT_GT(Distance(leg->transform().position(), leg->position()), 0.05f);

    // Laid out like a catch message: creature, body, the point on the catcher, then the point on
    // the caught body. The two points differ, so swapping them would show.
    MessageWriter record;
    record.WriteInt16(kSecondCreature);
    record.WriteByte(kLegBody);
    record.WriteVector3({0, 0, 0.2f});
    record.WriteVector3({0.1f, 0, 0});
    MessageReader reader(record.bytes());
    CatchModule catchModule(false);
    ASSERT_TRUE(catchModule.ReadCatch(reader, head, true));
    // Compares simulated poses, the ones the joint works on. A warp based on the shown poses would
    // leave the gap by which they trail.
    EXPECT_LT(Distance(head->SimulatedPoint({0, 0, 0.2f}), leg->SimulatedPoint({0.1f, 0, 0})), 0.01f);
    // The joint is taken down by hand before the local module that made it goes out of scope.
    catchModule.DestroyCatchJoint();
}

TEST_F(GadgetsOnline, TheOwnerGivesUpAParriedGadgetOnlyFromATiredArm) {
    Host();
    const Fighter own = Enter(eCreatureType::Zwi, {0, 0, 10}, 180, eTEAM_ID::P1);
    RunFrames(2);
    own.arms->Equip(sword, 0, false);
    RunSeconds(1);

    // The record holds the gadget's id in two bytes and three floats of 0 for the struck point.
    TellClaw(1, kFirstCreature, kParry, {kSword, 0}, 3);
    EXPECT_EQ(own.arms->GetGadget(0), sword);
    // No answer is sent while the arm still keeps its gadget.
    EXPECT_EQ(CountLogged("SendParryRes:"), 0);

    // Exactly the same message as before, so what differs is the arm, which the first parry has
    // worn.
    TellClaw(1, kFirstCreature, kParry, {kSword, 0}, 3);
    EXPECT_EQ(sword->state(), Gadget::eSTATE::Catched);
    EXPECT_EQ(CountLogged("SendParryRes:"), 1);
}

/// Whether the holder shuts its jaws on the weapon that it swings.
class WrenchedOnline : public GadgetsOnline, public testing::WithParamInterface<bool> {};

TEST_P(WrenchedOnline, AWeaponWrenchedByAClawShownFarOffLeavesItsHoldersJawsWithoutTearingThePin) {
    // The owner of the weapon shows the rival's claw some units away from where that claw's owner struck it, by the
    // network's delay.
    constexpr int kJavelin = 101;
    constexpr float kApart = 5;  // units between the jaws and the weapon
    Host();
    const Ref<Gadget> javelin = Lay(eGadgetType::Javelin, {0, 1, 30});
    // Owned by this side, while the claw that strikes it is a replica of client 1's.
    Share(javelin, kJavelin, true);
    const Fighter own = Enter(eCreatureType::Zwi, {0, 0, 6}, 180, eTEAM_ID::P1);
    RunFrames(2);
    own.arms->Equip(javelin, 0, false);
    RunSeconds(1);
    // Half of the weapon's own ratio counts as tired, so a single parry is enough here, where the
    // fresh arm in the test before withstood one.
    own.arms->SetArmStamina(0, javelin->parryRatio() / 2);
    const Ref<AttackSensorScissor> claw = first.arms->GetAttackSensorScissor(0);
    // Shifts the holder by the distance from the weapon's present centre to a point kApart beside
    // the jaws. The weapon is carried along, so its centre lands on that point.
    own.body->WarpPosition(own.position() + claw->scissorPosition() + Vector3{kApart, 0, 0} -
                           javelin->centerPosition());
    RunSeconds(0.3f);
    own.input->arms[0].bites = GetParam();
    own.input->arms[0].punches = true;
    // Lets the swing get under way, so the parry reaches a weapon that is moving.
    RunSeconds(0.2f);

    MessageWriter parry;
    parry.WriteInt16(kJavelin);
    // The struck point is given in the weapon's own space, so it stays right however differently
    // each side shows the weapon.
    parry.WriteVector3(javelin->transform().PointToLocal(javelin->centerPosition()));
    // The record already holds its point, so no zeros are added. It is left unsettled so that the
    // measuring below also covers the wrench itself.
    TellClaw(1, kFirstCreature, kParry, parry.bytes(), 0, false);
    EXPECT_LT(WorstJointGapWithin(1), 0.1f);
    ASSERT_EQ(javelin->state(), Gadget::eSTATE::Catched);
    // It began 5 units off, so within the second it was drawn to the claw that took it.
    EXPECT_LT(Distance(claw->scissorPosition(), javelin->centerPosition()), 1);

    TellClaw(1, kFirstCreature, kReleaseGadgets, {}, 0);
    // True when no collider of the arm still ignores one of the weapon's. A pair left on ignore
    // after the release would let the weapon pass through that arm from then on, so both arms are
    // asked.
    const auto meets = [&](const PhysicsRotationSyncerArm& arm) {
        return std::ranges::none_of(arm.colliders(), [&](const Ref<Collider>& part) {
            return std::ranges::any_of(javelin->GetComponentsInChildren<Collider>(),
                                       [&](const Ref<Collider>& blade) { return part->Ignores(*blade); });
        });
    };
    EXPECT_TRUE(meets(*own.arms->GetArmPhysics(0))) << "let go, it meets the arm that held it again";
    EXPECT_TRUE(meets(*first.arms->GetArmPhysics(0)));
}

// Runs the test with the jaws open and then shut, and names the runs so in place of bare numbers.
INSTANTIATE_TEST_SUITE_P(Jaws, WrenchedOnline, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Shut" : "Open"; });

TEST_F(GadgetsOnline, NobodyAnswersAParryInTheOwnersPlace) {
    Host();
    TellClaw(1, kFirstCreature, kParryAnswer, {kSword, 0}, 3);
    // Shows that the message did arrive, so the sword was left alone by a decision and not because
    // nothing was read.
    EXPECT_EQ(CountLogged("RecvParryRes:"), 1);
    EXPECT_NE(sword->state(), Gadget::eSTATE::Catched);
}

TEST_F(GadgetsOnline, AParriedGadgetIsPinnedOnceUntilTheClawLetsGo) {
    JoinAsFirst();
    // Counted as a difference, since the creature may have fixed joints of its own.
    const auto pins = [&] { return second.body->GetComponentsInChildren<FixedJoint>().size(); };
    const size_t before = pins();
    TellClaw(0, kSecondCreature, kParryAnswer, {kSword, 0}, 3);
    // A repeated answer must not add a second pin, because the release would then have two to
    // undo.
    TellClaw(0, kSecondCreature, kParryAnswer, {kSword, 0}, 3);
    EXPECT_EQ(sword->state(), Gadget::eSTATE::Catched);
    EXPECT_EQ(pins(), before + 1);

    TellClaw(0, kSecondCreature, kReleaseGadgets, {}, 0);
    EXPECT_NE(sword->state(), Gadget::eSTATE::Catched);
    EXPECT_EQ(pins(), before);
}

// The powered weapons.

TEST_F(GadgetsOnline, ReplicaPoweredWeaponsFollowTheirOwnersWordAndDropWhatIsNotANumber) {
    constexpr int kFan = 110;
    constexpr int kSaw = 111;
    constexpr int kPile = 112;
    JoinAsFirst();
    const Ref<GadgetFan> fan = Give(second, eGadgetType::Fan).As<GadgetFan>();
    const Ref<GadgetChainsaw> saw = Give(first, eGadgetType::Chainsaw).As<GadgetChainsaw>();
    // Goes into the right claw, as the fan already fills the left one of the same creature.
    const Ref<GadgetPile> pile = Give(second, eGadgetType::Pile, 1).As<GadgetPile>();
    Share(fan, kFan, false);
    Share(saw, kSaw, false);
    Share(pile, kPile, false);
    RunSeconds(0.5f);

    // Sends the float's raw bytes, then plays half a second so that the fan can move to where it
    // was told.
    const auto mode = [&](float value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        Receive(0, GadgetMsgIds::MsgMode, Bytes(bytes, bytes + sizeof value), kFan);
        RunSeconds(0.5f);
    };
    mode(1);
    EXPECT_TRUE(fan->isSetOpen());
    EXPECT_FLOAT_EQ(fan->ratio(), 1);
    // Sent while the fan stands at 1, so taking either value would disturb a known ratio.
    mode(std::numeric_limits<float>::quiet_NaN());
    mode(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(fan->ratio(), 1) << "a number that is not one changes nothing";
    // A true number but far out of range: the fan ends at 0 and not below it.
    mode(-40);
    EXPECT_FLOAT_EQ(fan->ratio(), 0);

    Receive(0, GadgetMsgIds::MsgExState, {1}, kSaw);
    EXPECT_TRUE(saw->chainActive());
    Receive(0, GadgetMsgIds::MsgExState, {0}, kSaw);
    EXPECT_FALSE(saw->chainActive());

    // Carries no fields; the word alone sets the ram going.
    Receive(0, GadgetMsgIds::MsgFire, {}, kPile);
    EXPECT_NE(pile->pileState(), GadgetPile::ePILE_STATE::None) << "the replica's ram runs out as the owner's did";
}

// Blades and poles

TEST_F(GadgetsOnline, AReplicaSickleHooksOnlyWithALinkThatMayOnABodyThatExistsAndLetsGoOnWord) {
    constexpr int kSickle = 120;
    // One past the first link that may hook, so it lies inside the range and not on its edge.
    constexpr int kHooking = GadgetSickle::kFirstHookingLink + 1;
    JoinAsFirst();
    const auto sickle = MakeGadget(eGadgetType::Sickle, second.position() + Vector3{0, 1, -3}).As<GadgetSickle>();
    Share(sickle, kSickle, false);
    RunSeconds(1);

    // Each record pins the link where the replica's copy of it lies now, as the owner's lay when it touched: a hook
    // that the replica takes then holds however the chain hangs, and only the rule under test can refuse one.
    const Transform& shell = second.body->mainRigidbody()->transform();
    // The last link is called Weight and the others Body with their number: with n links, indices
    // 0 to n-2 are bodies and n-1 is the weight.
    const auto link = [&](int index) -> const Transform& {
        return index == sickle->linkCount() - 1 ? *sickle->transform().Find("Chain/Weight")
                                                : *sickle->transform().Find("Chain/Body" + std::to_string(index));
    };
    const auto hook = [&](uint8_t creature, uint8_t body, uint8_t index, Vector3 anchor) {
        // Only the lookup is held to the last link. The record still carries the index as given,
        // so 200 reaches the replica while the anchor is worked out from a link that exists.
        const Transform& own = link(std::min<int>(index, sickle->linkCount() - 1));
        MessageWriter record;
        record.WriteByte(creature);
        record.WriteByte(0);
        record.WriteByte(body);
        record.WriteByte(index);
        record.WriteVector3(anchor);
        record.WriteVector3(shell.PointToLocal(own.PointToWorld(anchor)));
        Receive(0, GadgetMsgIds::MSG_HOOK, record.bytes(), kSickle);
        return sickle->hasJoint();
    };
    // The refusals come before the good hook, because hasJoint() would stay true once one had been
    // taken.
    EXPECT_FALSE(hook(77, 0, kHooking, {})) << "no such creature";
    EXPECT_FALSE(hook(kSecondCreature, 200, kHooking, {})) << "no such body";
    EXPECT_FALSE(hook(kSecondCreature, 0, 200, {})) << "no such link";
    // The link exists but lies before the first one that may hook, so a check of the range alone
    // would let it pass.
    EXPECT_FALSE(hook(kSecondCreature, 0, 1, {})) << "a link that never hooks";
    EXPECT_FALSE(hook(kSecondCreature, 0, kHooking, {1e5f, 0, 0})) << "a point far off the link";
    EXPECT_FALSE(hook(kSecondCreature, 0, kHooking, {std::numeric_limits<float>::quiet_NaN(), 0, 0})) << "not a number";
    EXPECT_TRUE(hook(kSecondCreature, 0, kHooking, {}));
    EXPECT_EQ(sickle->HookedBody(kHooking), second.body->mainRigidbody());

    Receive(0, GadgetMsgIds::MSG_DELETE_JOINT, {}, kSickle);
    EXPECT_FALSE(sickle->hasJoint());
}

TEST_F(GadgetsOnline, AReplicaSickleHooksWithoutPullingItsChainApartAndDrawsInThePointThatItsOwnerCaught) {
    constexpr int kSickle = 122;
    constexpr int kHooking = GadgetSickle::kFirstHookingLink + 1;
    JoinAsFirst();
    const auto sickle = Give(second, eGadgetType::Sickle).As<GadgetSickle>();
    Share(sickle, kSickle, false);
    RunSeconds(1);
    const Ref<RigidBody> link =
        sickle->transform().Find("Chain/Body" + std::to_string(kHooking))->object().GetComponent<RigidBody>();
    ASSERT_TRUE(link);
    const Ref<RigidBody> shell = first.body->mainRigidbody();
    first.body->WarpPosition(link->position() + Vector3{4, 0, 0});
    RunSeconds(0.5f);

    struct Row {
        const char* where;
        Vector3 off;  // from the link's anchor to the point that the owner's chain caught, as this copy shows them
    };
    // The near row asks for almost no movement; the far one has the link travel three units.
    const Row rows[] = {{"near", {0, 0.03f, 0}}, {"far", {3, 0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        const Vector3 linkBefore = link->position();
        MessageWriter record;
        record.WriteByte(kFirstCreature);
        record.WriteByte(0);
        record.WriteByte(0);
        record.WriteByte(kHooking);
        // Worked out from simulated poses, as the joint will be, and kept in the shell's space so
        // that it moves with the shell.
        const Vector3 caught = shell->SimulatedPointToLocal(link->SimulatedPoint({}) + row.off);
        record.WriteVector3({});
        record.WriteVector3(caught);
        // Left unsettled, so that the very first step after the hook can be measured.
        Receive(0, GadgetMsgIds::MSG_HOOK, record.bytes(), kSickle, false);
        RunFrames(1);
        ASSERT_EQ(sickle->HookedBody(kHooking), shell);
        EXPECT_LT(WorstJointGapWithin(Time::kStepSeconds), 0.1f) << "no link of the chain is pulled off the next";
        // In the far row the caught point is 3 units away, so a link set straight onto it would
        // fail here.
        EXPECT_LT(Distance(link->position(), linkBefore), 0.5f) << "the link is not set onto the caught point at once";
        EXPECT_LT(WorstJointGapWithin(1), 0.1f) << "nor pulled off as the two are drawn together";
        // As far as a hook pulled on by its chain gives, with the caught point held a long way out from the shell.
        EXPECT_LT(Distance(link->SimulatedPoint({}), shell->SimulatedPoint(caught)), 0.3f)
            << "the link holds the point that the owner's chain caught";
        Receive(0, GadgetMsgIds::MSG_DELETE_JOINT, {}, kSickle);
        ASSERT_FALSE(sickle->hasJoint());
        // Gives the chain time to hang free again before the next row takes its readings.
        RunSeconds(0.5f);
    }
}

// The release goes unreliably: were it said once, a replica that missed it would keep its chain on the rival.
TEST_F(GadgetsOnline, AnOwnersSickleTellsOfEachHookOnceAndOfItsReleaseInEveryStepThatHoldsNothing) {
    constexpr int kHolder = 4;
    constexpr int kRival = 5;
    constexpr int kSickle = 121;
    // Four single bytes, for creature, 0, body and link, and two points of 12 bytes each.
    constexpr size_t kHookRecord = 28;
    constexpr int kSteps = 25;
    Host();
    const Fighter holder = EnterSettled(eCreatureType::Zwi, {-20, 0, 0});
    // Turned away, so that only the link laid on its shell hooks: facing the holder, its claws rest on the chain.
    const Fighter rival = EnterSettled(eCreatureType::Zwi, {-20, 0, 5}, 0, eTEAM_ID::P1);
    Share(holder.arms, kHolder, true);
    Share(rival.arms, kRival, false);
    const auto sickle = Give(holder, eGadgetType::Sickle).As<GadgetSickle>();
    Share(sickle, kSickle, true);
    RunSeconds(1);

    // Counts the frames of one kind sent to everyone about the sickle, then empties the record, so
    // each call covers only what went out since the last one.
    const auto sent = [&](GadgetMsgIds id, size_t payload) {
        int count = 0;
        for (const Bytes& frame : transport().FramesTo(ScriptedTransport::kEveryone)) {
            // Counted from the end, the sub-id stands just before the payload, and the low byte of
            // the network id six bytes before that. For a short frame the subtraction wraps, but
            // the size test comes first, so the index is not used then.
            const size_t at = frame.size() - payload - 1;
            count += frame.size() > payload + 7 && frame[at] == ToInt(id) && frame[at - 6] == kSickle;
        }
        transport().sent.clear();
        return count;
    };
    const auto releasesIn = [&](int steps) {
        // Called only to empty the record, so earlier releases are not counted.
        sent(GadgetMsgIds::MSG_DELETE_JOINT, 0);
        RunSteps(steps);
        // A frame on top of the steps, so that what they queued is sent before the count.
        RunFrames(1);
        return sent(GadgetMsgIds::MSG_DELETE_JOINT, 0);
    };
    // 25 steps should give 24 to 26 messages; one either way allows for where the steps fall
    // between frames.
    EXPECT_NEAR(releasesIn(kSteps), kSteps, 1) << "with nothing ever held";

    holder.input->arms[0].guards = true;
    RunSteps(2);
    sent(GadgetMsgIds::MSG_HOOK, kHookRecord);
    // Lays a single link on the rival's shell, so that just one hook is to be told of.
    sickle->transform().Find("Chain/Body3")->SetPosition(rival.body->mainRigidbody()->position() + Vector3::up * 0.5f);
    RunSteps(2);
    ASSERT_TRUE(sickle->IsHooked(3));
    EXPECT_EQ(sent(GadgetMsgIds::MSG_HOOK, kHookRecord), 1);
    EXPECT_EQ(releasesIn(kSteps), 0) << "while the hook holds";

    holder.input->arms[0].guards = false;
    // A few steps for the trigger to be read and the hook undone before the count begins.
    RunSteps(4);
    EXPECT_FALSE(sickle->hasJoint());
    EXPECT_NEAR(releasesIn(kSteps), kSteps, 1) << "after the hook";
}

// Energy blades and gadgets with several grips.

TEST_F(GadgetsOnline, TheHostGivesAGadgetOfSeveralGripsByTheGripAskedForAndNoGripThatItLacks) {
    constexpr int kMace = 103;
    Host();
    const Ref<GadgetMultiHandle> mace = Lay(eGadgetType::MMace, {-10, 1, 0}).As<GadgetMultiHandle>();
    Share(mace, kMace, true);
    RunFrames(3);

    // A fourth byte names the grip. They count from 0, so with two grips 2 is the first that does
    // not exist.
    Receive(1, GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 0, 2}, kMace);
    EXPECT_FALSE(mace->isEquiped()) << "it has two grips";
    Receive(1, GadgetMsgIds::EquipAsk, {kFirstCreature, 0, 0, 1}, kMace);
    EXPECT_EQ(first.arms->GetGadget(0), mace);
    EXPECT_EQ(mace->handleIndex(), 1) << "the grip asked for, however far the claw";
    // Only the granted request leads to an order; the refused one leaves no trace in the count.
    EXPECT_EQ(CountLogged("SendEquip"), 1);
}

TEST_F(GadgetsOnline, AReplicaBeamFollowsItsOwnersSwitchAndNeverSwitchesItself) {
    constexpr int kBlade = 104;
    JoinAsFirst();
    const Ref<GadgetESword> blade = Lay(eGadgetType::Esword, {-10, 1, 0}).As<GadgetESword>();
    Share(blade, kBlade, false);
    RunFrames(3);
    ASSERT_TRUE(blade->bladeOn());

    // Calls the switch on this side directly, as a tap by the holder would have it do, and with no
    // word from the owner.
    blade->lightSaber().SetBladeOn(false);
    EXPECT_TRUE(blade->bladeOn()) << "a replica does not switch itself";
    Receive(0, GadgetMsgIds::MsgExState, {0}, kBlade);
    EXPECT_FALSE(blade->bladeOn()) << "but follows the owner's word";
    // Sent while the beam is out, so that taking any value but 0 as lit would show.
    Receive(0, GadgetMsgIds::MsgExState, {7}, kBlade);
    EXPECT_FALSE(blade->bladeOn()) << "only 1 lights it";
}

TEST_F(GadgetsOnline, AReplicaTankLosesItsTurretOnlyOnItsOwnersWordAndOnlyOnce) {
    constexpr int kHull = 120;
    constexpr int kTurret = 121;
    JoinAsFirst();
    const Ref<SceneObject> built = Instantiate(LoadTemplate("testing/tank"), {0, 0, 12}, Quaternion::identity);
    const Ref<GadgetRiderTank> tank = built->transform().Find("Hull")->object().GetComponent<GadgetRiderTank>();
    const Ref<GadgetTurretTank> turret = built->transform().Find("Turret")->object().GetComponent<GadgetTurretTank>();
    // Hull and turret have ids of their own, but the break is told to the hull alone.
    Share(tank, kHull, false);
    Share(turret, kTurret, false);
    RunSeconds(0.5f);

    tank->Break();
    RunFrames(2);
    EXPECT_FALSE(tank->isBroken()) << "only the owner decides";

    Receive(0, GadgetMsgIds::MSG_BREAK, {}, kHull);
    EXPECT_TRUE(tank->isBroken());
    // The turret got no message: it leaves its tank mode because the hull broke.
    EXPECT_FALSE(turret->isTankMode());
    // Read right after the first break. From here gravity can only lessen the upward speed, so a
    // higher value would mean a second toss.
    const float toss = turret->mainRigidbody()->velocity().y;
    Receive(0, GadgetMsgIds::MSG_BREAK, {}, kHull);
    EXPECT_LE(turret->mainRigidbody()->velocity().y, toss) << "a second word tosses the turret no higher";
    // Both words arrived, so the second was ignored by the tank and not lost on the way.
    EXPECT_EQ(CountLogged("RecvBreak:Hull"), 2);
}

}  // namespace
}  // namespace zentrox
