#include "arena/duel_session.h"
#include "battle/battle_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/input/input_queue.h"
#include "framework/match/match_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "gadgets/breakables/breakable.h"
#include "gadgets/gadget.h"
#include "net/network_platform_identity.h"
#include "online/socket/network_transport_socket.h"
#include "online/transport/lossy_transport.h"
#include "tests/support/peer_group.h"

namespace zentrox {
namespace {

using testing::Each;

constexpr int kHost = 0;
constexpr int kGuest = 1;
constexpr int kRight = 1;
constexpr int kLooseGadgetId = 100;
constexpr int kPropId = 300;
constexpr int kNobody = -1;
constexpr int kSettleFrames = Time::kFramesPerSecond / 4;  ///< a replica at rest for this long stays so
constexpr float kSettleSeconds = 12;                       ///< the longest wait for that

// These run inside a peer.

DuelSession& Session() { return *Ref<NetworkManager>(NetworkManager::Instance()).As<DuelSession>(); }

template <class T>
Ref<T> Networked(int networkId) {
    const Ref<NetworkPlatformIdentity> identity = Session().GetObject(networkId);
    return identity ? identity->object().GetComponentInChildren<T>() : nullptr;
}

eTEAM_ID decision = eTEAM_ID::UNDEF;

void AwaitDecision() {
    BattleManager::Instance()->onDecision.Subscribe([](eTEAM_ID winner) { decision = winner; });
}

CreatureBody& CreatureOf(int client) { return *Networked<CreatureBody>(client + 1); }
ArmController& OwnArms() { return *CreatureOf(Session().clientId()).armController(); }
Ref<Gadget> LooseGadget() { return Networked<Gadget>(kLooseGadgetId); }

/// The client whose creature holds the gadget that lay on the stage.
int Holder() {
    for (const int client : {kHost, kGuest}) {
        if (CreatureOf(client).armController()->GetGadget(kRight) == LooseGadget()) {
            return client;
        }
    }
    return kNobody;
}

/// The gadget that a creature has thrown, as this side shows it.
Ref<Gadget> thrown;

int HolderOf(const Ref<Gadget>& gadget, int claw) {
    for (const int client : {kHost, kGuest}) {
        if (gadget && CreatureOf(client).armController()->GetGadget(claw) == gadget) {
            return client;
        }
    }
    return kNobody;
}

/// Throws what the own claw holds at the other's body.
void ThrowAtOther(int claw) {
    const Ref<Gadget> gadget = OwnArms().GetGadget(claw);
    const Vector3 aim = CreatureOf(Session().opponentId()).centerPos() - gadget->position();
    gadget->equipRigidbody()->SetVelocity(aim.normalized());
    gadget->SetPurgedVelocityDirection(aim);
    OwnArms().Purge(claw, true, true);
}

/// Brings the gadget, which the host simulates, near a creature.
void LayGadgetBy(int client) {
    LooseGadget()->transform().SetPosition(CreatureOf(client).centerPos() + Vector3{5, 0, 0});
}

FLAGS_ENUM(Deeds, int, None = 0, Punch = 1, Catch = 2, Hyper = 4, Hurt = 8, All = 15);

Deeds DeedsOf(int client) {
    const CreatureBody& creature = CreatureOf(client);
    const ArmController& arms = *creature.armController();
    Deeds deeds = Deeds::None;
    SetFlag(deeds, Deeds::Punch, arms.IsPunchingState(0) || arms.IsPunchingState(1));
    SetFlag(deeds, Deeds::Catch,
            arms.GetAttackSensorScissor(0)->catching() || arms.GetAttackSensorScissor(1)->catching());
    SetFlag(deeds, Deeds::Hyper, creature.isHyper());
    SetFlag(deeds, Deeds::Hurt, creature.damageCount() > 0);
    return deeds;
}

// A player's keyboard and mouse, through the queue that real devices fill.

void Press(Key key, bool down) { QueueInput(input_events::KeyChanged{key, down}); }

void Click(MouseButton button, bool down) { QueueInput(input_events::MouseButtonChanged{button, down}); }

/// Where the creatures began, as this peer saw them.
std::array<Vector3, 2> homes;

void NoteHomes() {
    for (const int client : {kHost, kGuest}) {
        homes[client] = CreatureOf(client).transform().position();
    }
}

/// The way from the other's starting point to the creature's own, on the ground.
Vector3 AwayFromOther(int client) {
    Vector3 away = homes[client] - homes[1 - client];
    away.y = 0;
    return away.normalized();
}

/// Sets the own creature back on its starting point, or, when it is to strike, just within a claw's reach of the
/// other where this side shows it; facing the other.
void TakePlace(bool strikes) {
    constexpr float kReach = 3.5f;  // units between the bodies
    const int own = Session().clientId();
    const Vector3 away = AwayFromOther(own);
    const Vector3 shown = CreatureOf(Session().opponentId()).transform().position();
    const Vector3 place = strikes ? Vector3{shown.x, homes[own].y, shown.z} + away * kReach : homes[own];
    CreatureOf(own).transform().SetPose(place, Quaternion::Look(-away, Vector3::up));
}

/// This side shows the creature at rest on its starting point.
bool RestsAtHome(int client) {
    constexpr float kNear = 0.5f;    // units
    constexpr float kAtRest = 0.2f;  // units per second
    const CreatureBody& creature = CreatureOf(client);
    return Distance(creature.transform().position(), homes[client]) < kNear &&
           creature.mainRigidbody()->velocity().magnitude() < kAtRest;
}

/// The own right claw, as this side shows it, has the other's body between its jaws.
bool ClawHoldsOther() {
    return OwnArms().GetAttackSensorScissor(kRight)->castHit == AttackSensorScissor::eScissorHit::Body;
}

/// Two processes in a real battle on the ring, a tenth of a second apart.
class Duel : public PeerGroupTest {
protected:
    void Begin(eInputType input, const char* fighter, int seconds = 0) {
        peers.resize(2);
        OnBoth([] {
            Initializer::OverrideFirstScene("");
            Scenes::LoadNow("boot", LoadMode::Single);
        });
        ASSERT_TRUE(UntilBoth([] { return Initializer::isReady() && !SceneManager::IsSceneChanging(); }));

        const int port = peers[kHost].Run([] {
            DuelSession::Install(Link(0))->Host();
            return static_cast<NetworkTransportSocket&>(Session().network()).portNum();
        });
        peers[kGuest].Run([port] { DuelSession::Install(Link(port))->Join(); });
        ASSERT_TRUE(UntilBoth([] { return Session().hasOpponent(); }));
        OnBoth([fighter] { Session().Announce(FighterChoice::Parse(fighter), "stage_ring"); });
        ASSERT_TRUE(UntilBoth([] { return Session().isAgreed(); }));

        OnBoth([input, seconds] {
            Session().TakeSeats(input);
            MatchInfos::SetMatchTime(seconds);
            SceneManager::LoadWithFade(Session().stage());
        });
        ASSERT_TRUE(UntilBoth([] { return Session().GetObject(1) && Session().GetObject(2); }));
        spawnGap = peers[kHost].Run(HostPosition) - peers[kGuest].Run(HostPosition);
        ASSERT_TRUE(UntilBoth([] { return VoskGameSystem::isFighting(); }));
    }

    template <class Function>
    void OnBoth(Function function) {
        for (PeerProcess& peer : peers) {
            peer.Run(function);
        }
    }

    /// The host's answer and the guest's.
    template <class Function>
    auto AskBoth(Function function) {
        return std::array{peers[kHost].Run(function), peers[kGuest].Run(function)};
    }

    template <class Condition>
    [[nodiscard]] bool UntilBoth(Condition condition, float seconds = 15) {
        const auto holds = [condition] { return static_cast<bool>(condition()); };
        return RunUntil([&] { return AskBoth(holds) == std::array{true, true}; }, seconds);
    }

    Vector3 spawnGap;  ///< between the host's creature and its replica, as they appear

private:
    static std::unique_ptr<INetworkTransport> Link(int port) {
        return std::make_unique<LossyTransport<NetworkTransportSocket>>(LinkConditions{.delay = 0.1f}, port,
                                                                        NetworkTransportSocket::kLoopback);
    }

    static constexpr auto HostPosition = [] { return CreatureOf(kHost).transform().position(); };
};

TEST_F(Duel, WhatAFighterDoesShowsOnTheOtherSide) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Lobster"));
    EXPECT_LT(spawnGap.magnitude(), 1);
    OnBoth([] {
        CreatureBody& own = CreatureOf(Session().clientId());
        own.SetKnockDownSystemCount(100);
        own.hyperMode()->AddPrevUsed(-own.hyperMode()->useDamage());
        BattleManager::Instance()->SetMatchSuspended(true);
        NoteHomes();
        // The player takes its creature with the keyboard, and leaves the mouse be: a moved mouse pushes the stick,
        // which stays pushed, and arms driven past their reach turn the creature. The arms rest in front.
        Press(Key::Digit1, true);
    });
    RunFrame();
    OnBoth([] { Press(Key::Digit1, false); });

    // Each in turn steps up to the other, goes hyper, punches, and shuts its claw once it has the other's body between
    // its jaws, which bites. The other is held on its spot, and the striker lets go as soon as all has shown, so that
    // no blow or burst can drive a creature out of the ring. A strike that finds nothing tries again.
    std::array<Deeds, 2> shown{};
    for (const int actor : {kHost, kGuest}) {
        SCOPED_TRACE(actor);
        const int victim = 1 - actor;
        const auto done = [&] {
            constexpr Deeds kOwn = Deeds::Punch | Deeds::Catch | Deeds::Hyper;
            return (shown[victim] & kOwn) == kOwn && HasFlag(shown[actor], Deeds::Hurt);
        };
        // For the frames given, or until the condition holds.
        const auto watch = [&](int frames, const std::function<bool()>& until = nullptr) {
            for (int frame = 0; frame < frames && !done() && !(until && until()); ++frame) {
                peers[victim].Run([] { TakePlace(false); });
                RunFrame();
                for (const int viewer : {kHost, kGuest}) {
                    shown[viewer] |= peers[viewer].Run([] { return DeedsOf(Session().opponentId()); });
                }
            }
        };
        // The last striker has just been sent back across the ring, and its replica swings about the spot for a
        // while: the new one waits until its side shows the other at rest there.
        int restingFrames = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                peers[victim].Run([] { TakePlace(false); });
                restingFrames = peers[actor].Run([victim] { return RestsAtHome(victim); }) ? restingFrames + 1 : 0;
                return restingFrames >= kSettleFrames;
            },
            kSettleSeconds));
        for (int attempt = 0; attempt < 8 && !done(); ++attempt) {
            peers[actor].Run([] { TakePlace(true); });
            watch(Time::kFramesPerSecond / 2);
            peers[actor].Run([] { Press(Key::R, true); });
            watch(3);
            peers[actor].Run([] {
                Press(Key::R, false);
                Click(MouseButton::Right, true);
            });
            watch(Time::kFramesPerSecond, [&] { return peers[actor].Run(&ClawHoldsOther); });
            peers[actor].Run([] { Press(Key::E, true); });
            watch(2 * Time::kFramesPerSecond);
            peers[actor].Run([] {
                Click(MouseButton::Right, false);
                Press(Key::E, false);
            });
        }
        RunSeconds(0.5f);
    }
    EXPECT_THAT(shown, Each(Deeds::All));
}

TEST_F(Duel, BothSidesNameTheWinnerOfAKnockOut) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi::Sword"));
    OnBoth(&AwaitDecision);

    peers[kGuest].Run([] { CreatureOf(kGuest).Kill(); });

    ASSERT_TRUE(UntilBoth([] { return BattleManager::Instance()->isFinished(); }, 5));
    EXPECT_THAT(AskBoth([] { return decision; }), testing::ElementsAre(eTEAM_ID::P0, eTEAM_ID::P1));
    EXPECT_THAT(AskBoth([] { return CreatureOf(kGuest).isDead(); }), Each(true));
    EXPECT_THAT(AskBoth([] { return CreatureOf(kGuest).armController()->GetGadgetType(kRight); }),
                Each(eGadgetType::None));
}

TEST_F(Duel, WhenTimeIsUpTheLessHurtWinsOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi", 4));
    OnBoth(&AwaitDecision);

    peers[kHost].Run([] { CreatureOf(kHost).SetDamageCount(20); });
    peers[kGuest].Run([] { CreatureOf(kGuest).SetDamageCount(10); });

    ASSERT_TRUE(UntilBoth([] { return BattleManager::Instance()->isTimeup() && decision != eTEAM_ID::UNDEF; }));
    EXPECT_THAT(AskBoth([] { return decision; }), testing::ElementsAre(eTEAM_ID::P1, eTEAM_ID::P0));
}

TEST_F(Duel, AFallenCreatureIsRaisedThroughItsReplica) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi"));
    OnBoth([] { BattleManager::Instance()->SetMatchSuspended(true); });
    peers[kGuest].Run([] { CreatureOf(kGuest).Kill(); });
    ASSERT_TRUE(UntilBoth([] { return CreatureOf(kGuest).isDead(); }, 1));

    peers[kHost].Run([] { CreatureOf(kGuest).StartRecover(false); });

    EXPECT_TRUE(UntilBoth([] { return CreatureOf(kGuest).isAliveNormal(); }, 6));
}

TEST_F(Duel, WhatStrikesAReplicasGadgetTiresItsOwnersArm) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi::Sword"));
    const auto stamina = [] { return CreatureOf(kGuest).armController()->GetArmStamina(kRight); };
    const float rested = peers[kGuest].Run(stamina);

    peers[kHost].Run([] { CreatureOf(kGuest).armController()->GetGadget(kRight)->SendStaminaDamage(0.5f); });

    EXPECT_TRUE(UntilBoth([stamina, rested] { return stamina() < rested - 0.1f; }, 1));
}

TEST_F(Duel, AGadgetIsPickedUpThrownAndTakenByTheOther) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi"));

    for (const int taker : {kGuest, kHost}) {
        SCOPED_TRACE(taker);
        OnBoth([taker] { LayGadgetBy(taker); });
        peers[taker].Run([] { LooseGadget()->RequestEquip(OwnArms(), kRight); });
        ASSERT_TRUE(UntilBoth([taker] { return Holder() == taker && LooseGadget()->canPurge(); }, 3));
        EXPECT_THAT(AskBoth([] { return LooseGadget()->isLocal(); }),
                    testing::ElementsAre(taker == kHost, taker == kGuest));

        peers[taker].Run([] {
            LooseGadget()->SetPurgedVelocityDirection(Vector3::up);
            OwnArms().Purge(kRight, true, true);
        });
        ASSERT_TRUE(UntilBoth([] { return Holder() == kNobody && LooseGadget()->isThrowing(); }, 1));
        ASSERT_TRUE(UntilBoth([] { return LooseGadget()->state() == Gadget::eSTATE::Idle; }));
        RunSeconds(6);
        const auto places = AskBoth([] { return LooseGadget()->centerPosition(); });
        EXPECT_THAT(places[kGuest], IsNear(places[kHost], 1));
    }
}

TEST_F(Duel, AWeaponThrownAtTheOtherComesBackIntoItsThrowersClawOnBothSides) {
    constexpr int kLeft = 0;
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi:Boomerang:Javelin"));
    OnBoth([] {
        BattleManager::Instance()->SetMatchSuspended(true);
        NoteHomes();
    });

    for (const int thrower : {kGuest, kHost}) {
        for (const int claw : {kRight, kLeft}) {
            SCOPED_TRACE(Format("thrower {0}, claw {1}", thrower, claw));
            OnBoth([thrower, claw] { thrown = CreatureOf(thrower).armController()->GetGadget(claw); });
            ASSERT_THAT(AskBoth([] { return static_cast<bool>(thrown); }), Each(true));
            peers[thrower].Run([] { TakePlace(true); });
            RunSeconds(0.5f);
            peers[thrower].Run([claw] { ThrowAtOther(claw); });
            ASSERT_TRUE(UntilBoth([claw] { return HolderOf(thrown, claw) == kNobody; }, 1));

            // The thrower's claw takes it as soon as it comes within reach, as a player's would.
            const auto reach = [claw] {
                const Ref<AttackSensorScissor> jaws = OwnArms().GetAttackSensorScissor(claw);
                if (jaws->pickupGadget == thrown && thrown->CanEquip(jaws)) {
                    thrown->RequestEquip(OwnArms(), claw);
                }
            };
            ASSERT_TRUE(RunUntil(
                [&] {
                    peers[thrower].Run(reach);
                    return AskBoth([claw] { return HolderOf(thrown, claw); }) == std::array{thrower, thrower};
                },
                4));
            RunSeconds(0.5f);
            EXPECT_THAT(AskBoth([claw] { return HolderOf(thrown, claw); }), Each(thrower));
            EXPECT_THAT(AskBoth([] { return thrown->isLocal(); }),
                        testing::ElementsAre(thrower == kHost, thrower == kGuest));
            // Each side shows it in the claw, wherever that side shows the claw.
            const auto offClaw = AskBoth([thrower, claw] {
                const Ref<RigidBody> jaws = CreatureOf(thrower).armController()->GetArmPhysics(claw)->lastBody();
                return Distance(thrown->position(), jaws->position());
            });
            EXPECT_THAT(offClaw, Each(testing::Lt(1.5f)));
            OnBoth([] { TakePlace(false); });
            RunSeconds(1);
        }
    }
}

TEST_F(Duel, WhenBothReachForAGadgetOneGetsIt) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi"));
    const auto reach = [] {
        if (LooseGadget()->CanEquip(OwnArms().GetAttackSensorScissor(kRight))) {
            LooseGadget()->RequestEquip(OwnArms(), kRight);
        }
    };

    // The guest's request arrives just after the host has reached, or well before, with room for a late delivery.
    for (const auto [headStart, winner] : {std::pair{0.05f, kHost}, {0.3f, kGuest}}) {
        SCOPED_TRACE(headStart);
        OnBoth([winner] { LayGadgetBy(winner); });
        peers[kGuest].Run(reach);
        RunSeconds(headStart);
        peers[kHost].Run(reach);
        RunSeconds(1.5f);
        ASSERT_THAT(AskBoth([] { return Holder(); }), Each(winner));

        peers[winner].Run([] { OwnArms().Purge(kRight, false, true); });
        ASSERT_TRUE(UntilBoth([] { return LooseGadget()->state() == Gadget::eSTATE::Idle; }));
    }
}

TEST_F(Duel, PropsBreakOnBothSidesWhoeverBreaksThem) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi"));

    for (const int breaker : {kHost, kGuest}) {
        static Ref<Breakable> prop;
        OnBoth([breaker] { prop = Networked<Breakable>(kPropId + breaker); });
        ASSERT_THAT(AskBoth([] { return prop && !prop->isBroken(); }), Each(true));
        peers[breaker].Run([] { prop->Break(true, true); });
        EXPECT_TRUE(UntilBoth([] { return !prop || prop->isBroken(); }, 1));
    }
}

}  // namespace
}  // namespace zentrox
