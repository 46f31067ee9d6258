#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "online/relay/relay_client.h"
#include "online/transport/network_transport_base.h"
#include "online/transport/network_users.h"

namespace zentrox {

/// The transport of the online game, over the room relay: it logs in with the account's session, lists, opens and
/// joins rooms, and moves the session's blocks between the actors of a room as events. Client indices are the actor
/// numbers less one, except on the host, which numbers the players it accepted itself. Everything, the relay's
/// answers included, happens on the main thread, from `Update`.
class NetworkTransportPhoton : public NetworkTransportBase, private RelayListener {
public:
    /// Where the relay is: the command line's `--relay`, else the global entry `kRelaySetting`, else the relay that
    /// the account service told of at the login, else the account server's host on the relay's default port.
    static inline std::string commandLineRelay;
    static constexpr std::string_view kRelaySetting = "relayServer";

    static constexpr const char* prefsReagion = "phRegion";
    static constexpr const char* friendKey = "PhotonFollowee";
    static constexpr const char* RANK_PROP_KEY = "C0";
    static constexpr const char* MODE_PROP_KEY = "C1";
    static constexpr uint8_t kEventCode = 199;
    /// The room property in which the host lists "ACTOR:INDEX,..." for the clients it accepted.
    static constexpr const char* kClientIndicesKey = "clients";
    /// Seconds that a room search waits for a list before it answers none.
    static constexpr float kListWait = 5;

    /// Who logs in; by default the account's online user id and its live session token.
    using CredentialSource = std::function<RelayCredentials()>;

    /// `relayAddress` "HOST:PORT" overrides where the relay is found.
    explicit NetworkTransportPhoton(std::string relayAddress = {}, CredentialSource credentials = {});
    ~NetworkTransportPhoton() override;

    /// The name that other players of the relay see.
    static void SetUerName(const std::string& name);
    /// The account's online user id.
    static std::string UserId();
    /// What the relay keeps players of other builds apart by.
    static int32_t GameVersion();
    /// The filter text of a rank search without the account's filter record.
    static std::string GetRankRangeFilter(int score, int range);

    // --- Connection and regions --------------------------------------------------------------------------------
    void Login(std::function<void(bool)> result) override;
    /// Starts a login; false when there is no user id to log in with.
    bool TryLogin(std::function<void(bool)> result);
    void CancelLogin() override {
        _loginCallback = nullptr;
        reLogin = nullptr;
    }
    std::string cloudRegion() const override;
    void SetRegion(const std::string& region, std::function<void(bool)> result) override;
    /// Logged in on a link that is not closing.
    bool isConnectedMaster() const;
    bool isBusy() const override { return _client.isDisconnecting(); }
    bool isNetworkAlive() const override { return _client.isConnected(); }
    void Dispose() override;
    bool Close(int client) override;
    void SetInfraActive(bool active) override;
    void Update() override;
    bool needForwardSend() const override { return false; }
    bool needTimeoutCheck() const override { return false; }

    // --- Rooms ---------------------------------------------------------------------------------------------------
    eSessionType StartHost(const std::string& name, BehaviorAction<bool> result, const std::string& password,
                           bool lobby) override;
    void StartClient(int index, BehaviorAction<bool> result) override;
    void StartClient(const MatchUser& user, BehaviorAction<bool> result) override;
    void StartAuto(BehaviorAction<bool> result) override;
    bool GetMatches(BehaviorAction<MatchList> callback, bool friendsOnly) override;
    void StopGetMatches() override;
    void SetFilter(const std::optional<RoomFilter>& filter) override;
    void SetMatchMode(eGameMode mode);
    bool SetMatchOpened(bool open) override;
    bool filledRoom() const override { return _filled; }
    void SetFilledRoom(bool filled) override;
    bool isMatchmaking() const override;
    bool isConnected() const override;
    bool isConnecting() const override { return _isConnecting; }
    bool isHost() const override { return _isHost; }
    /// The name up to its last "@", or the whole name without one.
    static std::string GetDisplayName(const std::string& roomName);
    /// The room's properties as this side publishes them.
    relay::Properties GetCustomProp(bool lobby) const;
    std::vector<std::string> customRoomPropForLobby() const;

    // --- Data ----------------------------------------------------------------------------------------------------
    void Send(ByteView block, eNetworkChannels channel) override;
    bool Send(int client, ByteView block, eNetworkChannels channel) override;

    // --- Followed users and players met ------------------------------------------------------------------------
    NetworkUsers& followFriends();
    void SaveFollow();
    void AddFriends(const std::vector<NetworkUser>& users) override;
    void RemoveFriend(const NetworkUser& user) override;
    void GetFriends(BehaviorAction<MatchList> callback) override;
    void CloseFriendList() override;
    void GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> callback) override;
    void DisconnectedPostProcess() override;
    /// The players met in rooms since the last offer.
    const std::vector<NetworkUser>& metPlayers() const { return cachedlayers; }

    const RelayClient& client() const { return _client; }
    std::string debugString() const override;

private:
    // The relay's answers.
    void OnConnectedToMaster() override;
    void OnDisconnected(RelayDisconnectCause cause) override;
    void OnAuthenticationFailed(relay::Failure failure, const std::string& message) override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<relay::RoomListing>& rooms) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(relay::Failure failure, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(relay::Failure failure, const std::string& message) override;
    void OnJoinRandomFailed(relay::Failure failure, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const relay::Actor& actor) override;
    void OnPlayerLeftRoom(const relay::Actor& actor) override;
    void OnMasterClientSwitched(const relay::Actor& master) override;
    void OnRoomPropertiesUpdate(const relay::Properties& changed) override;
    void OnFriendListUpdate(const std::vector<relay::FriendInfo>& friends) override;
    void OnEvent(uint8_t code, int32_t senderActor, std::span<const uint8_t> content) override;

    std::string RelayAddress() const;
    void ErrorDialog(const std::string& message);
    /// What happened, and what the player can do, in the player's language, when the relay turns `request` down.
    /// `Request::Hello` stands for a refusal of the link itself.
    static std::string FailureText(relay::Request request, relay::Failure failure);
    /// Says that the relay could not be reached and what to try, unless the network dialog already says something.
    void UnreachableDialog();
    void StartHostCallback(bool result);
    void JoinRoomCallback(bool result);
    void SetupRoomCustomProperties();
    void JoinLobby();
    bool RoomListToMatch(const std::vector<relay::RoomListing>& rooms, bool onlyActive);
    void DisconnectZero(eDisconnectReason reason);
    int GetClientId(int32_t actor) const;
    int CalcNewClientId() const;
    /// Host side: tells the room under which index each actor was accepted.
    void PublishClientIndices();
    void ReadClientIndices();
    /// The client index of what an actor sends.
    int SenderIndex(int32_t actor) const;
    bool AddPlayerCache(const relay::Actor& actor);
    NetworkUser PlayerToNetworkUser(const relay::Actor& actor) const;
    void OnUpdateMatchUser();

    RelayClient _client{*this};
    /// A headless game keeps real time while it is linked to the relay, whose peers all do.
    RealTimeHold _linkedHold;
    std::string _relayAddress;
    CredentialSource _credentials;

    bool _isConnecting = false;
    std::string _prefferedRegion;
    std::optional<RoomFilter> _filters;
    std::string _pass;
    std::optional<BehaviorAction<MatchList>> findFriendCallback;
    std::function<void(bool)> _loginCallback;
    std::string hostWaitArg;
    bool hostWaitLobby = false;
    bool _hostWaiting = false;  ///< a host request waits for the lobby to be left, whatever its name
    std::optional<BehaviorAction<bool>> startHostCallback;
    std::optional<BehaviorAction<MatchList>> _actionGetMatches;
    std::optional<BehaviorAction<bool>> joinRoomCallback;
    bool _isHost = false;
    std::optional<std::vector<MatchInfo>> _matchInfos;
    /// Host side: the actor number of each client index it accepted.
    std::map<int, int32_t> clientIdToPlayer;
    /// Client side: the index under which the host accepted each actor, as the host publishes it.
    std::map<int32_t, int> _hostsIndices;
    bool _filled = false;
    std::optional<NetworkUsers> _followFriends;
    std::vector<NetworkUser> cachedlayers;
    std::optional<BehaviorAction<std::vector<MatchUser>>> getSameMatchUsersCallback;
    int roomListUpdateCount = 0;
    std::optional<std::vector<relay::RoomListing>> rawRoomList;
    bool _inRoom = false;
    std::function<void(bool)> reLogin;
    /// When a search that found no list gives up; negative while none waits.
    float _listDeadline = -1;
};

}  // namespace zentrox
