#pragma once

#include <optional>

#include "battle/campaign/stage_type.h"
#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/session/sender_rule.h"
#include "net/session_types.h"
#include "online/unit_param_for_network.h"

namespace zentrox {

class TextLocalizerBase;

/// What the host has decided after a level.
NAMED_ENUM(ContinueState, int, None, Continue, Retreat);

/// The co-op messages, each the first byte of one `UpdateCoop`.
NAMED_ENUM(eMsgTypeCoop, std::uint8_t, Unit, ClientReady, Spawn, Level, Continue, Retreat, LevelTime);

/// Leads two players through the campaign together: the host chooses the level, each brings a unit of its own, and
/// both fight the same waves. The host alone decides the level and whether a result goes on or leaves.
class NetworkCoop : public SingletonBehaviourDontDestroy<NetworkCoop> {
public:
    /// Online, in a session of the campaign.
    static bool IsCoop();
    static eGameMode gameMode() { return eGameMode::Campaign; }

    /// The partner's unit can be fielded now: it has arrived, on the host; always on a client, whose partner is the
    /// host that is already in the battle.
    static bool buddyIsReady();
    static bool isContinue() { return continueState() == ContinueState::Continue; }
    static bool isRetreat() { return continueState() == ContinueState::Retreat; }
    static ContinueState continueState();
    void SetContinueState(ContinueState state);

    static void SendUnit(const UnitParamForNetwork& unit);
    static void SendMyUnit();
    /// The host tells the client which level they play, and from which wave.
    static void SendLevel();
    /// The client is ready for the level that the host has chosen.
    static void SendClientReady();
    /// This side's level has started.
    static void SendSpawn();
    static void SendContinue();
    static void SendRetread();
    /// The host tells its partner the level's time at the round's decision, as its count of physics steps.
    static void SendLevelTime(std::uint32_t steps);
    /// The players go on to the next level together, from its start.
    static void OnContinue();

    /// The partner's match slot, made from its unit.
    static PlayerInfo GetReceivedPlayerInfo();

    void SetTimeCountActive(bool active, bool destination);
    /// Shows whole seconds, rounded up.
    void SetTimeCount(float seconds);
    void UpdateDestinationText();

    /// The session ended or the partner left.
    void OnDisconnected(int client, eDisconnectReason reason);

    std::optional<UnitParamForNetwork> receivedUnit;
    bool clientReady = false;
    bool hostReady = false;
    int levelSpawnIndex = 0;        ///< the wave at which the level starts, from the host
    int levelEnemiesDeadFlags = 0;  ///< the host's enemies that are dead already

    Event<> onBothReady;
    Event<> onRecvReady;
    Event<> onRecvSpawn;

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    static MessageWriter StartMessage(eMsgTypeCoop type);
    static void Send(const MessageWriter& writer);
    static eVerdict JudgeSender(NetworkMessage message);

    Routine Register();
    void ReadCoop(NetworkMessage& message);
    void RecvUnit(NetworkMessage& message);
    void RecvLevel(MessageReader& reader);
    static void RecvLevelTime(MessageReader& reader);
    void RecvClientReady();
    void OnBothReady();
    void OnAccepted(int client);
    Routine SendLevelTo(int client);
    void OnSceneChange();
    void ClearReady() { clientReady = hostReady = false; }
    static std::string DestinationOf(eStages stage, int level);

    Ref<TextLocalizerBase> _timeCount;    ///< optional
    Ref<TextLocalizerBase> _destination;  ///< optional
    ContinueState _continueState = ContinueState::None;
    UnitParamForNetwork _myUnit;
    bool _registered = false;
};

}  // namespace zentrox
