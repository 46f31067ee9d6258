#pragma once

#include <array>

#include "battle/team.h"
#include "net/network_manager_for_objects.h"
#include "online/network_teams.h"

namespace zentrox {

class SearchSetting;

/// The session as a match sees it: the room's rules, who is on which side, the start of a round on all peers at once,
/// and what happens when somebody gives up or leaves.
class NetworkManagerVosk : public NetworkManagerForObjects {
public:
    /// Where to go when the room has filled. `VersusOff` is for a player who went to practise from a local set-up.
    enum class WaitingMode { None, Versus, VersusOff };

    static Ref<NetworkManagerVosk> InstanceVosk() { return Instance().As<NetworkManagerVosk>(); }
    static bool IsOnlineCoop();

    int MaximumPlayerCount() const override;
    void SetMaximumPlayerCount(int count) override;
    int MaximumClientCount() const override;
    bool is4Match() const { return MaximumClientCount() >= MAX_CLIENT; }
    /// The same, and connected.
    static bool Is4Match();

    bool isMatchmaking() const override;
    bool isBusy() const override;
    bool isFilledOnce() const override { return NetworkManager::isFilledOnce() || IsVariable(); }
    bool IsWatchingCamera() const override { return IsWatching() || !CheckPlayerVariableJoin(0); }
    int matchingVersion() const override;
    bool MsgStorable(std::int16_t msgType) const override;

    void StartHost(const std::string& name, BehaviorAction<bool> result, eGameMode mode, bool restartEnable, bool lobby,
                   const std::string& password) override;
    void StartHostFriends(const std::string& name) override;
    void StartAuto(eGameMode mode, BehaviorAction<bool> result) override;
    void StartClient(int serverIndex, BehaviorAction<bool> result) override;
    void StartClient(const MatchUser& match, BehaviorAction<bool> result) override;
    void Close(bool intended) override;
    void ClearSession() override;
    void CloseAllClient() override;
    /// Null for no filter.
    void SetSearchFilter(const SearchSetting* setting);

    /// These answer false when the scene is open already.
    bool TransitionToVersus() { return StartTransition("selector_vs"); }
    bool TransitionToCampaign();
    bool StartTransition(const std::string& scene);

    void SendRoomInfo();

    /// Those named `Base` leave the host's rota out. In a duel a client's team is its id.
    static TeamSeat ClientIdToNetworkTeamBase(int client);
    static TeamSeat ClientIdToNetworkTeam(int client);
    /// As among four clients, however many there are.
    static TeamSeat ClientIdToNetworkTeam4(int client);
    static int MyNetworkTeamBase();
    static int MyNetworkTeam();
    /// Team 0 starts on the even positions.
    static int NetworkIdToPositionId(int networkId);
    /// The slot of a client's first player in this device's own list, which starts with its own side.
    int ClientIdToPlayerIndex(int client) const;

    /// Moves the rota on. False for a client, and in a room that has none.
    bool ChangeTeam() { return SetChangeTeam((teamChangeIndex + 1) % kRotaLength); }
    bool SetChangeTeam(int index);

    /// Players may sit a match out.
    static bool IsVariable();
    /// False for a slot that does.
    static bool CheckPlayerVariableJoin(int slot) { return !IsVariable() || !playerDisaleFilter.at(slot); }
    static void TogglePlayerVariableJoin(int slot);
    static void ClearVariable() { playerDisaleFilter = {}; }
    void SendVariable();

    /// A round starts when every player has said that it is ready, or the host that it has started.
    void SendBattleReady();
    bool isBattleReady() const;
    void ClearBattleReady();
    void SendBattleReadyStarted();

    /// Gives the match up, and returns to the selection.
    void SendSurrender();
    static std::string GetDisconnectMessage(eDisconnectReason reason);

    static inline WaitingMode waitingMode = WaitingMode::None;
    static inline int teamChangeIndex = 0;          ///< the steps that the rota has taken
    static inline bool variableMode = false;        ///< the host lets players sit out
    static inline bool battleReadyStarted = false;  ///< the host has started the round
    static inline bool Rematch = false;             ///< the session is an attempt to meet the same opponent again

    Event<> onRecvRules;
    Event<> onRecvTeamChange;
    BehaviorAction<WaitingMode> filledPlayers;  ///< called once, when the room has filled

protected:
    void Initialize() override;
    void SendId(int index, int id) override;
    void RecvId(MessageReader& reader) override;
    void OnRecvProfile(const BasicProfile& profile) override;
    void FilledPlayers() override;
    void OnDisconnected(int client, eDisconnectReason reason) override;
    std::string GetLogString(const SendDataLog& log, MessageReader& payload) const override;

private:
    static constexpr int kRotaLength = 3;
    static constexpr float kNewsSeconds = 3;

    static bool IsDuel();
    static bool HasOwnTeam();
    bool isCoop() const { return gameMode() == eGameMode::Campaign; }
    bool isCoopHost() const { return isCoop() && isHost(); }
    bool isRankMatch() const { return sessionType() == eSessionType::RankMatch; }
    static void ForgetRoom();
    Routine Transition(std::string scene);
    Routine SendVariableSoon();

    void RecvRoomRules(MessageReader& reader);
    void SendTeamChange();
    void RecvTeamChange(MessageReader& reader);
    void RecvVariable(MessageReader& reader);
    static void RecvEffect(MessageReader& reader);
    static void RecvTimeUpdate(MessageReader& reader);

    void RecvBattleReady(MessageReader& reader);
    static void RecvBattleReadyStarted(MessageReader& reader);
    void RecvBattleTime(MessageReader& reader);
    void SendBattleTimeRes(float time);
    static void RecvBattleTimeRes(MessageReader& reader);

    void RecvSurrender(MessageReader& reader);
    void RemoveFighterOf(int client);
    bool LeavesASideEmpty(int client) const;
    void EndMatch(int client, eDisconnectReason reason);
    /// Adds to `text` a line that tells whether the player's own link to the service went or `client` left.
    std::string WithCause(std::string text, int client, eDisconnectReason reason);
    /// Records what a broken ranked match counts as, and returns what to tell the player.
    std::string SettleRankMatch(eDisconnectReason reason);
    void EndSession(int client, eDisconnectReason reason);
    void ReportDeparture(int client, bool inBattle);
    void LeaveForSelector();

    static inline std::array<bool, MAX_CLIENT> playerDisaleFilter{};  ///< by slot: it sits out
    bool closingSelf = false;  ///< this side asked to close, so it needs no dialog about it
    bool isClosing = false;    ///< letting go of the peers that are left, none of whom has left
};

}  // namespace zentrox
