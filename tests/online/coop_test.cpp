/*
 * Plays co-op campaign sessions in which the test is the other player: it delivers hand-built
 * frames through a scripted transport and reads back what the game sent. The helpers at the top
 * build the bodies and wrap them as co-op messages, and CoopTest brings the session up as host or
 * as client. Most of what is checked lives in singletons, such as the chosen level, the ready
 * flags and the received unit. CoopBattleTest goes further and loads real levels, so that enemy
 * ids, waves and step counts come from a running battle. A session has to be up, with the
 * partner's profile received, before the partner's messages count.
 */
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "framework/settings/builtin_settings.h"
#include "net/network_platform_identity.h"
#include "online/match_messages.h"
#include "online/network_coop.h"
#include "online/network_manager_vosk.h"
#include "tests/net/session_fixture.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using enum eMsgTypeCoop;

/// A partner's unit as it travels: owner, creature, two gadgets, skills, five growth values and the colour.
Bytes UnitBody(std::uint8_t owner, std::uint8_t creature = ToInt(eCreatureType::Lobster),
               std::uint8_t gadget = ToInt(eGadgetType::Katana), std::int32_t skills = ToInt(eSkillFlags::HYPER),
               float growth = 2.5f) {
    // The record is 4 single bytes, a 4-byte integer, 5 floats and a colour byte: 4 + 4 + 20 + 1 =
    // 29 bytes. The second gadget is left at 0. Only the third growth value takes the argument, so
    // a test can spoil one value among four good ones.
    MessageWriter writer;
    for (const std::uint8_t byte : {owner, creature, gadget, std::uint8_t{0}}) {
        writer.WriteByte(byte);
    }
    writer.WriteInt32(skills);
    for (int value = 0; value < 5; ++value) {
        writer.WriteFloat(value == 2 ? growth : 1.5f);
    }
    writer.WriteByte(3);
    return writer.bytes();
}

Bytes Coop(eMsgTypeCoop type, const Bytes& body = {}) {
    // The kind comes first in the payload and its body follows; SentCoop takes frames apart in the
    // same order.
    Bytes payload{static_cast<std::uint8_t>(ToInt(type))};
    payload.insert(payload.end(), body.begin(), body.end());
    return Frame(eMsgTypeVosk::UpdateCoop, payload);
}

/// Stage, level, difficulty, wave and four bytes of dead enemies.
Bytes LevelFrame(std::uint8_t stage, std::uint8_t level, std::uint8_t difficulty = 0, std::uint8_t wave = 0) {
    // The flags travel low byte first, so the client reads them as 0b101, with the first and the
    // third bit set.
    return Coop(eMsgTypeCoop::Level, {stage, level, difficulty, wave, 0b101, 0, 0, 0});
}

/// The whole game in a co-op session, whose partner the test plays.
class CoopTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The transport is exchanged before a session starts, so no test opens a real connection.
        session().UseTransport(std::make_unique<ScriptedTransport>());
        // The known starting point: tests of refused messages check that the level is still this
        // one.
        CampaignManager::SetLevel(eStages::City, 0);
        CampaignManager::SetDifficulty(0);
        // Counts how often both sides were found ready, which is when a battle would begin.
        coop().onBothReady.Subscribe([this] { ++battlesStarted; });
    }

    static NetworkManagerVosk& session() { return *NetworkManagerVosk::InstanceVosk(); }
    // The cast holds because SetUp put a ScriptedTransport in; it would be undefined with another
    // one.
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }
    static NetworkCoop& coop() { return *NetworkCoop::Instance(); }

    // Delivering only hands the frame to the transport. The frames run afterwards give the session
    // time to take it in and act on it.
    void Receive(int sender, const Bytes& frame) {
        transport().Deliver(sender, frame);
        RunFrames(2);
    }

    // Starts a session for two and brings in connection 1. The profile comes last and completes
    // the join, as the host holds back the level until it has arrived.
    void Host() {
        session().SetMaximumPlayerCount(2);
        session().StartHost("Ridgeback|", {}, eGameMode::Campaign, false, true, "");
        transport().RaiseAccept(1);
        RunFrames(3);
        Receive(1, ProfileFrame(1, {"Tidepool"}));
    }

    /// As client 1, in place.
    void Join() {
        // Only the name is set and no scene is loaded, which is enough for the game to count as
        // being in the home menu.
        SceneManager::SetLevelName("selector_home");
        session().StartClient(MatchUser{}, {});
        session().SetGameMode(eGameMode::Campaign);
        // The host gives the client its id, here 1, together with the mode of the session.
        Receive(0, Frame(eMsgTypeVelquor::AssinId, {1, ToInt(eGameMode::Campaign)}));
        Receive(0, ProfileFrame(0, {"Ridgeback"}));
    }

    /// The co-op messages that this side has sent, by their kind.
    std::vector<Bytes> SentCoop(eMsgTypeCoop type) const {
        // Looks at every frame sent since the start of the test or the last time the list was
        // cleared, so a count covers that whole stretch.
        std::vector<Bytes> bodies;
        for (const Bytes& frame : transport().FramesTo(ScriptedTransport::kEveryone)) {
            NetworkMessage message(frame, 0);
            // The kind is read only from frames of the co-op type. Reading it moves the message on
            // by one byte, so what remains is the body alone.
            if (message.msgType() == ToInt(eMsgTypeVosk::UpdateCoop) && message.ReadByte() == ToInt(type)) {
                const ByteView rest = message.ReadBytes(message.remaining());
                bodies.emplace_back(rest.begin(), rest.end());
            }
        }
        return bodies;
    }

    int battlesStarted = 0;
};

TEST_F(CoopTest, ARecordIsSentWhenItsCreatureOrGadgetsChangeAndArrivesWhole) {
    // The size and the colour checked below hold only for a build that writes the colour.
    ASSERT_TRUE(BuiltinSettings::BuildVersionCheck(UnitParamForNetwork::kColorVersion));
    UnitParamForNetwork unit;
    unit.SetCreatureType(eCreatureType::Zwi);
    EXPECT_TRUE(unit.isDirty);
    // Cleared by hand, as if the record had been sent, so that the next calls show which of them
    // mark it again.
    unit.isDirty = false;
    unit.SetCreatureType(eCreatureType::Zwi);
    unit.SetGadgetType(eGadgetType::None, 1);
    unit.SetUnitParam(UnitParam{3, 1, 1, 1, 1});
    EXPECT_FALSE(unit.isDirty) << "the same creature, an empty hand kept empty and growth alone send nothing";
    unit.SetGadgetType(eGadgetType::Sword, 1);
    EXPECT_TRUE(unit.isDirty);

    unit.networkId = 2;
    unit.color = 4;
    unit.SetSkills(eSkillFlags::DAMA);
    MessageWriter writer;
    unit.Write(writer);
    EXPECT_EQ(writer.bytes().size(), 29u);
    UnitParamForNetwork received;
    MessageReader reader(writer.bytes());
    received.Read(reader);
    // The slot built from a received record is marked as played over the network, whatever the
    // sender's own input was.
    const PlayerInfo slot = received.CloneNetworkPlayerInfo();
    EXPECT_EQ(slot.creatureType, eCreatureType::Zwi);
    EXPECT_EQ(slot.GetGadget(1), eGadgetType::Sword);
    EXPECT_EQ(slot.inputType, eInputType::Netw);
    EXPECT_EQ(slot.skillFlags(), eSkillFlags::DAMA);
    EXPECT_EQ(slot.networkId, 2);
    EXPECT_EQ(slot.color, 4);
    ASSERT_TRUE(slot.unitParam());
    EXPECT_FLOAT_EQ(slot.unitParam()->_strengce, 3);
}

TEST_F(CoopTest, AUnitThatNoUpgradeOrCatalogueAllowsIsRefusedWhole) {
    const float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    // Each body has one fault: an owner out of range, a creature or gadget that does not exist,
    // skill bits that are not accepted, or a growth below or above its limits. NaN needs its own
    // case because every ordered comparison with it is false, so a check that only looks for too
    // low or too high would let it pass.
    for (const Bytes& bad : {UnitBody(0), UnitBody(50), UnitBody(2, 250), UnitBody(2, ToInt(eCreatureType::Num)),
                             UnitBody(2, 0, 250), UnitBody(2, 0, 0, 1), UnitBody(2, 0, 0, 128),
                             UnitBody(2, 0, 0, 0, 0.5f), UnitBody(2, 0, 0, 0, 40), UnitBody(2, 0, 0, 0, kNotANumber)}) {
        UnitParamForNetwork unit;
        MessageReader reader(bad);
        EXPECT_THROW(unit.Read(reader), MessageError) << testing::PrintToString(bad);
        EXPECT_FALSE(unit.isReady());
        // The owner is the first byte of the record and is 2 in most cases. It is still 0 here, so
        // nothing may be stored until the whole record has been checked.
        EXPECT_EQ(unit.networkId, 0);
    }
}

// A unit's owner is the player's id plus one: the host's is 1 and that of partner 1 is 2. A
// partner that sends a unit for owner 1 is therefore trying to replace the host's.
TEST_F(CoopTest, TheHostTakesNoLevelNoDecisionAndNoOtherPlayersUnitFromItsPartner) {
    Host();
    Receive(1, LevelFrame(0, 1));
    Receive(1, Coop(Continue));
    Receive(1, Coop(Unit, UnitBody(1)));
    Receive(1, Coop(Unit, UnitBody(2, 250)));
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    EXPECT_EQ(CampaignManager::levelIndex(), 0);
    EXPECT_FALSE(coop().hostReady);
    EXPECT_FALSE(NetworkCoop::isContinue());
    EXPECT_FALSE(coop().receivedUnit);

    // Its own unit and its ready are the partner's to send.
    Receive(1, Coop(Unit, UnitBody(2)));
    ASSERT_TRUE(coop().receivedUnit);
    EXPECT_EQ(coop().receivedUnit->GetCreatureType(), eCreatureType::Lobster);
    EXPECT_TRUE(NetworkCoop::buddyIsReady());

    // A host away from home is in a battle: it answers a partner who is ready with the level, which carries the wave
    // that it has reached, here none, for no spawner runs.
    CampaignManager::SetLevel(eStages::Ring, 2);
    Receive(1, Coop(ClientReady));
    // SentCoop has taken the kind off, so the body is stage, level 2, difficulty 0, wave 0 and
    // four empty bytes of flags.
    EXPECT_THAT(SentCoop(Level), testing::ElementsAre(Bytes{ToInt(eStages::Ring), 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(battlesStarted, 1);
    // Both flags are cleared again once the battle has started, so the next level needs a new
    // ready from each side.
    EXPECT_FALSE(coop().clientReady || coop().hostReady);
}

TEST_F(CoopTest, AClientTakesTheHostsLevelOnlyWhenThisGameHasIt) {
    Join();
    const int stages = LevelDictionary::Instance()->stageCount();
    const int levels = LevelDictionary::Instance()->GetStage(eStages::Ring)->levelCount();
    // In order: a stage past the last one, a level past the stage's end, a difficulty that is too
    // high anywhere, one that this stage does not offer, a wave the level does not reach, and a
    // body that is cut short. Difficulty 3 is taken for the Ring further down, so the limit
    // depends on the stage.
    for (const Bytes& bad :
         {LevelFrame(static_cast<std::uint8_t>(stages), 0), LevelFrame(0, static_cast<std::uint8_t>(levels + 1)),
          LevelFrame(0, 0, 8), LevelFrame(0, 0, 2), LevelFrame(ToInt(eStages::City), 0, 0, 3), Coop(Level, {0, 0})}) {
        Receive(0, bad);
        EXPECT_FALSE(coop().hostReady);
        EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    }
    // Nothing from a client other than the host counts, and a kind of a later build is passed over. Nor does a ready,
    // which a client would answer with a level of its own.
    Receive(0, Coop(static_cast<eMsgTypeCoop>(9)));
    Receive(0, Coop(ClientReady));
    EXPECT_FALSE(coop().clientReady);
    EXPECT_THAT(SentCoop(Level), testing::IsEmpty());

    // Either side may be ready first. The client's ready is remembered, and the host's level then
    // completes the pair and starts the battle.
    NetworkCoop::SendClientReady();
    EXPECT_EQ(battlesStarted, 0) << "readied first, it waits for the level";
    Receive(0, LevelFrame(ToInt(eStages::Ring), 1, 3, 4));
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::Ring);
    EXPECT_EQ(CampaignManager::levelIndex(), 1);
    EXPECT_EQ(CampaignManager::difficulty(), 3);
    EXPECT_EQ(coop().levelSpawnIndex, 4);
    EXPECT_EQ(coop().levelEnemiesDeadFlags, 0b101);
    EXPECT_EQ(battlesStarted, 1);

    Receive(0, Coop(Retreat));
    EXPECT_TRUE(NetworkCoop::isRetreat());
    // Uses the decision up: the state returns to none and the wave from 4 to 0, so neither carries
    // over into the next level.
    NetworkCoop::OnContinue();
    EXPECT_EQ(NetworkCoop::continueState(), ContinueState::None);
    EXPECT_EQ(coop().levelSpawnIndex, 0);
}

// The frames are well formed and come from the host, and a campaign session would take them. Only
// the mode given along with the id makes them void.
TEST_F(CoopTest, NoCoopMessageCountsInASessionOfVersus) {
    SceneManager::SetLevelName("selector_home");
    session().StartClient(MatchUser{}, {});
    Receive(0, Frame(eMsgTypeVelquor::AssinId, {1, ToInt(eGameMode::Versus)}));
    Receive(0, ProfileFrame(0, {"Ridgeback"}));
    Receive(0, LevelFrame(ToInt(eStages::Ring), 1));
    Receive(0, Coop(Unit, UnitBody(1)));
    Receive(0, Coop(Retreat));
    EXPECT_FALSE(coop().hostReady);
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    EXPECT_FALSE(coop().receivedUnit);
    EXPECT_FALSE(NetworkCoop::isRetreat());
}

TEST_F(CoopTest, APartnerWhoJoinsAfterTheChoiceHearsTheLevelOnceItHasItsId) {
    session().SetMaximumPlayerCount(2);
    session().StartHost("Ridgeback|", {}, eGameMode::Campaign, false, true, "");
    // The host chooses while nobody else is there, which marks it as ready and leaves the level to
    // be told later.
    NetworkCoop::SendLevel();
    ASSERT_TRUE(coop().hostReady);
    RunFrames(2);
    // Forgets what the choice itself sent, so the counts below cover only what the joiner causes.
    transport().sent.clear();

    transport().RaiseAccept(1);
    RunFrames(3);
    EXPECT_THAT(SentCoop(Level), testing::IsEmpty()) << "it might overtake the joiner's id";
    // The profile shows that the joiner has its id. Only now does the host send the level, and it
    // sends it once.
    Receive(1, ProfileFrame(1, {"Tidepool"}));
    EXPECT_THAT(SentCoop(Level), testing::SizeIs(1));
}

TEST_F(CoopTest, APartnerWhoLeavesTakesItsUnitAlongAndTheNextOneIsSentOursAgain) {
    Host();
    Receive(1, Coop(Unit, UnitBody(2)));
    // Set by hand, as if the host had already chosen a level.
    coop().hostReady = true;
    transport().RaiseDisconnect(1, eDisconnectReason::OpponentLeftRoom);
    RunFrames(3);
    EXPECT_FALSE(coop().receivedUnit);
    EXPECT_FALSE(coop().hostReady);
    // The host's session outlives its partner and stays open for another one.
    EXPECT_TRUE(session().isHost());
}

// The enemies fight as team P1 and the players as P0. Returns a copy, which is empty as long as
// the team has no list, so callers may ask before the battle is set up.
std::vector<Ref<CreatureBody>> Enemies() {
    const BattleManager::Members* members = BattleManager::Instance()->GetMembers(eTEAM_ID::P1);
    return members ? *members : std::vector<Ref<CreatureBody>>{};
}

/// The network ids of the enemies on the field, in the order they came.
std::vector<int> EnemyIds() {
    std::vector<int> ids;
    for (const Ref<CreatureBody>& enemy : Enemies()) {
        // An entry may be empty, for instance when its creature is gone, and has no id then.
        if (enemy) {
            ids.push_back(enemy->object().GetComponent<NetworkPlatformIdentity>()->networkId());
        }
    }
    return ids;
}

/// A co-op battle of the square, on the side that the test plays.
class CoopBattleTest : public CoopTest {
protected:
    void Enter(int level) {
        LevelDictionary::Instance()->LoadLevel(eStages::City, level, SceneManager::kNoTips);
        FinishSceneChange();
        // The level is ready only when its spawner and the campaign manager both exist. The tests
        // use the manager's instance without checking it again.
        ASSERT_TRUE(RunUntil([] { return Scenes::Find<CreatureSpawnerLevel>() && CampaignManager::Instance(); }));
    }

    // Beats the first enemy that is still alive and waits for one if none has come yet. Dead ones
    // stay in the list and are passed over, so two calls in a row beat two different enemies.
    void BeatOne() {
        const auto standing = [] {
            const std::vector<Ref<CreatureBody>> enemies = Enemies();
            const auto found =
                std::ranges::find_if(enemies, [](const auto& enemy) { return enemy && !enemy->isDead(); });
            return found == enemies.end() ? nullptr : *found;
        };
        ASSERT_TRUE(RunUntil([&standing] { return standing() != nullptr; }));
        // No frame runs between the wait and this second lookup, so it finds the same enemy and is
        // not null.
        standing()->KillSilent();
    }

    static std::uint32_t steps() { return CampaignManager::Instance()->battleResult().steps(); }
};

// The square's first level has two enemies; its second one at the start and one more once that is beaten.
TEST_F(CoopBattleTest, AnEnemyHasOneIdForTheHostWhoWentOnToItsLevelAndThePartnerWhoCameDownIntoIt) {
    Host();
    Enter(0);
    ASSERT_TRUE(RunUntil([] { return EnemyIds().size() == 2; }));
    // The first level takes 50 and 51. The second level goes on at 52, and a client that never
    // played the first has to arrive at the same numbers.
    EXPECT_THAT(EnemyIds(), testing::ElementsAre(50, 51));
    BeatOne();
    BeatOne();
    ASSERT_TRUE(RunUntil([] { return BattleManager::Instance()->isFinished(); }));
    CampaignManager::Instance()->Continue(false);
    // The enemies of the old level are dead, so this waits for the first one of the new level.
    // Beating it brings the second.
    BeatOne();
    // The list of the level before also has two entries, so the first id is checked to be sure
    // that the new level is meant.
    ASSERT_TRUE(RunUntil([] { return EnemyIds().size() == 2 && EnemyIds().front() != 50; }));
    const std::vector<int> wentOn = EnemyIds();
    EXPECT_THAT(wentOn, testing::ElementsAre(52, 53)) << "none takes the id of an enemy of the level before";

    session().SafeClose();
    RunFrames(3);
    Join();
    // Set before the level is loaded, because the spawner uses it to decide how many enemies a
    // late arrival already finds.
    coop().levelSpawnIndex = 2;  // the host has beaten the first, and the second is on the field
    Enter(1);
    ASSERT_TRUE(RunUntil([] { return EnemyIds().size() == 2; }));
    EXPECT_EQ(EnemyIds(), wentOn);
}

// A wave that a host once told this player is no part of any level that it plays after that host has gone.
TEST_F(CoopBattleTest, APartnerWhoCameDownIntoALevelStartsItsOwnFromTheFirstWaveOnceTheSessionHasEnded) {
    Join();
    Receive(0, LevelFrame(ToInt(eStages::City), 1, 0, 2));
    // Makes sure that the wave has been stored; without it the rest would pass with nothing to
    // forget.
    ASSERT_EQ(coop().levelSpawnIndex, 2);
    session().SafeClose();
    RunFrames(3);

    Host();
    Enter(1);
    ASSERT_TRUE(RunUntil([] { return !EnemyIds().empty(); }));
    // Gives a second enemy time to come. With wave 2 still in force both would be on the field.
    RunFrames(120);
    EXPECT_THAT(EnemyIds(), testing::SizeIs(1)) << "the second enemy comes only once the first is beaten";
}

// The destination is for the home menu, where the level is chosen; over a fight it would outlast the level it names.
TEST_F(CoopBattleTest, AHostInABattleTellsAPartnerWhoJoinsLateItsLevelButShowsNoDestinationOverTheFight) {
    Host();
    Enter(0);
    ASSERT_TRUE(RunUntil([] { return !EnemyIds().empty(); }));
    Receive(1, Coop(Unit, UnitBody(2)));
    // A partner who reports ready during the battle gets the level at once, and the host does not
    // go through its home menu for that.
    Receive(1, Coop(ClientReady));
    EXPECT_THAT(SentCoop(Level), testing::SizeIs(1));
    const Ref<Transform> destination = coop().transform().Find("Plate/Destination");
    // The element has to exist, so that being hidden is not mistaken for having been renamed or
    // removed.
    ASSERT_TRUE(destination);
    EXPECT_FALSE(destination->object().activeSelf());
}

// The living creatures of the players' side. Dead and empty entries are left out, so the size is
// the number still fighting.
std::vector<Ref<CreatureBody>> Party() {
    const BattleManager::Members* members = BattleManager::Instance()->GetMembers(eTEAM_ID::P0);
    std::vector<Ref<CreatureBody>> party;
    for (const Ref<CreatureBody>& member : members ? *members : std::vector<Ref<CreatureBody>>{}) {
        if (member && !member->isDead()) {
            party.push_back(member);
        }
    }
    return party;
}

TEST_F(CoopBattleTest, APartnerWhoLeavesWhileItsCreatureIsBeingMadeLeavesNoneBehind) {
    Host();
    Enter(0);
    ASSERT_TRUE(RunUntil([] { return !EnemyIds().empty() && Party().size() == 1; }));
    Receive(1, Coop(Unit, UnitBody(2, ToInt(eCreatureType::Zwi))));
    // Delivered directly and not through Receive, which would run two frames. After a single frame
    // the creature is still being made when the partner leaves.
    transport().Deliver(1, Coop(eMsgTypeCoop::Spawn));
    RunFrames(1);
    transport().RaiseDisconnect(1, eDisconnectReason::OpponentLeftRoom);
    // Long enough for a creature that was still on its way to appear. The one that remains is the
    // host's own.
    RunFrames(180);
    EXPECT_THAT(Party(), testing::SizeIs(1));
}

Bytes StepsBody(std::uint32_t steps) {
    MessageWriter writer;
    writer.WriteUInt32(steps);
    return writer.bytes();
}

// Two games need not step at one pace, so the host's count from the start to its decision is the one both are shown.
TEST_F(CoopBattleTest, BothPlayersAreShownTheHostsStepsUpToItsDecision) {
    Host();
    Enter(0);
    Receive(1, Coop(LevelTime, StepsBody(1'000'000)));
    // The host's own count is still far below a million right after the start, so a larger one
    // could only have come from the partner.
    EXPECT_LT(steps(), 1'000'000u) << "the time is the host's to tell";
    BeatOne();
    BeatOne();
    ASSERT_TRUE(RunUntil([] { return BattleManager::Instance()->isFinished(); }));
    // Read at the moment the battle is decided. From here the count stands still, and the same
    // number is sent to the partner once.
    const std::uint32_t atDecision = steps();
    EXPECT_GT(atDecision, 0u);
    RunFrames(60);
    EXPECT_EQ(steps(), atDecision) << "the banner and the reward's claim are no part of the level";
    EXPECT_THAT(SentCoop(LevelTime), testing::ElementsAre(StepsBody(atDecision)));

    session().SafeClose();
    RunFrames(3);
    Join();
    Enter(0);
    RunFrames(30);
    Receive(0, Coop(LevelTime, StepsBody(1234)));
    Receive(0, Coop(LevelTime, StepsBody(CampaignManager::kMostSteps + 1)));
    RunFrames(30);
    // The first count replaces the client's own and stays, though thirty more frames have run. The
    // second is one above the limit and is dropped, so it does not disturb the first.
    EXPECT_EQ(steps(), 1234u) << "held, and no count beyond any level's length taken";
}

}  // namespace
}  // namespace zentrox
