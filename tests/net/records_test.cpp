/*
 * Sends a creature's motion through a session and through a replay and compares the copy with the
 * original. SpawnOnline makes the game client 1 of a scripted host and gives it a creature that is
 * either its own or the host's; HostUpdate builds the state frames that drive the host's. The
 * replay tests record scripted input, store and load it, and play it on a fresh creature step by
 * step.
 */
#include "battle/battle_manager.h"
#include "framework/match/player_info.h"
#include "net/network_platform_identity.h"
#include "net/records/network_record_player.h"
#include "net/records/replay_player.h"
#include "tests/creatures/creature_fixture.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

class Records : public CreatureTest {
protected:
    Ref<SceneObject> SpawnCreature() {
        const Fighter fighter = Enter(eCreatureType::Zwi);
        // Kept so that a test can steer the creature after it has been spawned.
        input = fighter.input;
        return fighter.body->object();
    }

    /// Joins as client 1, with the creature of the player that has this network id.
    Ref<NetworkRecordPlayer> SpawnOnline(int networkId) {
        BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Battle);
        JoinInPlace();

        const Ref<SceneObject> creature = SpawnCreature();
        const auto identity = creature->AddComponent<NetworkPlatformIdentity>();
        const auto player = creature->AddComponent<NetworkRecordPlayer>();
        identity->AddBehaviour(player);
        identity->SetNetworkId(networkId);
        // Player ids start at 1 and count through the clients first, so 1 is the host's first
        // player and 2 is the first player of client 1, which this game is. Id 2 therefore gives
        // an owner and id 1 a replica.
        identity->SetLocal(networkId == 2);
        RunSeconds(1);
        transport().sent.clear();
        return player;
    }

    static NetworkManager& session() { return *NetworkManager::Instance(); }
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }

    Ref<ScriptedInput> input;
};

/// A state update for the host's creature, whose left arm, body stamina and damage all hold `value`.
Bytes HostUpdate(float value, Vector3 position) {
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVelquor::UpdateVars);
    writer.WriteInt16(1);
    writer.WriteByte(3);  // the record player, and the two claws that add themselves
    // Part 0 is the record player. What follows up to the closing 255 is its data, in the order in
    // which it is read; the two claws are counted above but send nothing here.
    writer.WriteByte(0);
    NetworkRecord{.armLeft = {value, 0, 0}, ._bodyStamina = value}.Write(writer);
    writer.WriteByte(0);
    writer.WriteVector3(position);
    writer.WriteQuaternion({});
    writer.WriteFloat(value);
    writer.WriteFloat(0);
    writer.WriteByte(255);
    return writer.bytes();
}

TEST_F(Records, AnOwnerSendsRecordsAtIntervalsAndFlagsWhenTheyChange) {
    SpawnOnline(2);
    input->arms[1].bites = true;
    RunSeconds(0.5f);

    int updates = 0;
    std::vector<std::uint32_t> flags;
    for (const Bytes& frame : transport().FramesTo(ScriptedTransport::kEveryone)) {
        NetworkMessage message(frame, 1);
        if (message.msgType() == ToInt(eMsgTypeVelquor::UpdateVars)) {
            // Object id, part count and part index make 4 bytes, the record 92, a byte with
            // position and rotation 1 + 12 + 16 = 29, two floats 8, and the closing 255 one more.
            EXPECT_EQ(message.remaining(), 4 + 92 + 29 + 8 + 1U);
            ++updates;
        } else {
            // Whatever is not a state update is taken for a message with flags. Object id, send
            // count and part index in two bytes each and the message id in one make the 7 bytes
            // before them.
            message.ReadBytes(7);
            flags.push_back(message.ReadUInt32());
        }
    }
    EXPECT_NEAR(updates, 3, 1);
    ASSERT_FALSE(flags.empty());
    EXPECT_TRUE(HasFlag(static_cast<ActionFlags>(flags.back()), ActionFlags::RightCraw));
    // No two neighbours are equal, which shows that flags are sent when they change and not at
    // intervals.
    EXPECT_EQ(std::ranges::adjacent_find(flags), flags.end());
}

TEST_F(Records, AReplicasArmsRunAheadOfItsOwnersRecordsWhileTheRestHolds) {
    const Ref<NetworkRecordPlayer> player = SpawnOnline(1);
    const Vector3 place = player->transform().position();

    transport().Deliver(0, HostUpdate(0.2f, place));
    RunFrames(12);
    // One record gives a value but no speed, so the replica is not ready until the second one has
    // come.
    EXPECT_FALSE(player->syncReady());
    transport().Deliver(0, HostUpdate(0.4f, place));
    RunFrames(1);

    // Neither this frame, which is two bytes short, nor the next, which comes from client 2 and
    // not from the owner, may be applied. Both carry 0.9, far from the values expected below.
    Bytes cutShort = HostUpdate(0.9f, place);
    cutShort.resize(cutShort.size() - 2);
    transport().Deliver(0, cutShort);
    transport().Deliver(2, HostUpdate(0.9f, place));
    // A message with flags from the owner: the value 2 closes the left claw, as the last check
    // shows.
    transport().Deliver(0, Frame(eMsgTypeVelquor::Message, {1, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0}));
    RunFrames(12);

    // The arm went from 0.2 to 0.4 in about 12 frames, so 12 frames later it should be near 0.6.
    // Stamina is not carried on and stays at the last record's 0.4.
    EXPECT_NEAR(player->currentRecord().armLeft.x, 0.6f, 0.025f);
    EXPECT_FLOAT_EQ(player->currentRecord()._bodyStamina, 0.4f);
    EXPECT_NEAR(player->GetComponent<CreatureBody>()->damageCount(), 0.4f, 0.1f);
    EXPECT_TRUE(player->GetCrawRatio(0) && !player->GetCrawRatio(1));
}

TEST_F(Records, ARecordedMotionReplays) {
    constexpr int kSteps = 300;
    PlayerInfo slot;
    slot.gadGet = {eGadgetType::Katana, eGadgetType::Shield};

    const Ref<SceneObject> original = SpawnCreature();
    const auto recorder = original->AddComponent<ReplayRecorder>();
    recorder->Initialize(slot);
    std::vector<Vector3> path;
    for (int step = 0; step < kSteps; ++step) {
        // The turn halfway makes the path depend on when the input changes, and not just on its
        // total length.
        input->walk = step < kSteps / 2 ? Vector3::right : Vector3::forward;
        input->arms[1].bites = step >= 200;
        RunSteps(1);
        path.push_back(original->GetComponent<RigidBody>()->position());
    }
    // The recording goes through its stored bytes and is loaded again below, so the format is
    // tested along with the motion.
    const Bytes stored = ReplayData{._replayStreams = {recorder->SaveStream()}}.Write();
    // The original goes before the replay starts, so that the two creatures cannot meet.
    DestroyNow(original);
    ASSERT_GT(Distance(path.front(), path.back()), 5) << "the original did not walk";

    const ReplayStream stream = ReplayManager::Load(stored).value()._replayStreams.at(0);
    const auto player = SpawnCreature()->AddComponent<ReplayPlayer>();
    player->Initialize(stream);
    float widestGap = 0;
    for (int step = 0; step < kSteps; ++step) {
        RunSteps(1);
        widestGap = std::max(widestGap, Distance(player->GetComponent<RigidBody>()->position(), path[step]));
        // The claw may change a few steps early or late, so steps 195 to 205 are not checked.
        if (std::abs(step - 200) > 5) {
            ASSERT_EQ(player->GetCrawRatio(1), step > 200) << "at step " << step;
        }
    }
    RecordProperty("gap", Format("{0:F2} at most over {1:F1}", widestGap, Distance(path.front(), path.back())));
    EXPECT_LT(widestGap, 3);
    // The gap above must come from the replayed motion itself, without the creature being warped
    // back onto its path.
    EXPECT_EQ(CountLogged("SyncError WarpPos"), 0);
    EXPECT_TRUE(player->isFinished());
    EXPECT_FALSE(player->GetComponent<CreatureBody>()->isLocal());

    PlayerInfo replayed;
    stream.GetInfo(replayed);
    EXPECT_EQ(replayed.gadGet, slot.gadGet);
    EXPECT_EQ(replayed.screenIndex, -1);
    EXPECT_EQ(replayed.inputType, eInputType::Replay);
}

TEST_F(Records, ADamagedReplayIsRefusedOrEndsEarly) {
    // Claims 1000 flags with 8 bytes to hold them, and one serialized entry with no data.
    const ReplayStream boastful{.flagCount = 1000, .flagStream = Bytes(8), .serializeCount = 1};
    const Bytes stored = ReplayData{._replayStreams = {boastful}}.Write();
    // Tries each cut from an empty file to one byte short of the whole.
    for (std::size_t length = 0; length < stored.size(); ++length) {
        EXPECT_FALSE(ReplayManager::Load(ByteView(stored).first(length))) << length;
    }
    EXPECT_FALSE(ReplayManager::Load(ReplayData{._replayStreams = {{.creature = 200}}}.Write()));

    const auto player = SpawnCreature()->AddComponent<ReplayPlayer>();
    // Handed over directly, without Load, so the player itself has to notice the damage and end.
    player->Initialize(boastful);
    RunSteps(5);
    EXPECT_TRUE(player->isFinished());
    EXPECT_EQ(CountLogged("is damaged"), 2);
}

}  // namespace
}  // namespace zentrox
