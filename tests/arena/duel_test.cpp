#include "arena/duel_session.h"
#include "battle/battle_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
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
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Cpu, "Lobster@5"));
    EXPECT_LT(spawnGap.magnitude(), 1);

    // The computer needs its time to think of everything, and must not win before.
    OnBoth([] {
        CreatureBody& own = CreatureOf(Session().clientId());
        own.SetKnockDownSystemCount(100);
        own.hyperMode()->AddPrevUsed(-own.hyperMode()->useDamage());
        BattleManager::Instance()->SetMatchSuspended(true);
    });
    // How the fight goes depends on when the sockets deliver, and now and then one side never catches. So each side
    // must show all that the other did, and between them the two must have done everything.
    std::array<Deeds, 2> done{};
    std::array<Deeds, 2> shown{};  ///< of the opponent
    const auto showsAll = [&](int viewer) { return (shown[viewer] & done[1 - viewer]) == done[1 - viewer]; };
    const auto isSettled = [&] {
        return (done[kHost] | done[kGuest]) == Deeds::All && showsAll(kHost) && showsAll(kGuest);
    };
    for (int frame = 0; frame < 180 * Time::kFramesPerSecond && !isSettled(); ++frame) {
        RunFrame();
        for (const int viewer : {kHost, kGuest}) {
            done[viewer] |= peers[viewer].Run([] { return DeedsOf(Session().clientId()); });
            shown[viewer] |= peers[viewer].Run([] { return DeedsOf(Session().opponentId()); });
        }
    }
    EXPECT_EQ(done[kHost] | done[kGuest], Deeds::All);
    EXPECT_TRUE(showsAll(kHost)) << static_cast<int>(shown[kHost]) << " of " << static_cast<int>(done[kGuest]);
    EXPECT_TRUE(showsAll(kGuest)) << static_cast<int>(shown[kGuest]) << " of " << static_cast<int>(done[kHost]);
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

TEST_F(Duel, WhenBothReachForAGadgetOneGetsIt) {
    ASSERT_NO_FATAL_FAILURE(Begin(eInputType::Local, "Zwi"));
    const auto reach = [] {
        if (LooseGadget()->CanEquip(OwnArms().GetAttackSensorScissor(kRight))) {
            LooseGadget()->RequestEquip(OwnArms(), kRight);
        }
    };

    // The guest's request arrives just after the host has reached, or just before.
    for (const auto [headStart, winner] : {std::pair{0.05f, kHost}, {0.17f, kGuest}}) {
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
