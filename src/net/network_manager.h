#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "framework/util/behavior_action.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/network_ids.h"
#include "net/session/basic_profile.h"
#include "net/session/network_send_buffer.h"
#include "net/session/peer_roster.h"
#include "net/session/peer_warnings.h"
#include "net/session/send_data_log.h"
#include "net/session/sender_rule.h"
#include "net/session/session_messages.h"
#include "net/session_types.h"
#include "online/transport/match_info.h"

namespace zentrox {

class INetworkTransport;

/// The one session of the program: hosts, joins and closes rooms through a transport, knows the peers and their
/// profiles, and routes messages to their handlers. Client 0 is always the host.
class NetworkManager : public SingletonBehaviourDontDestroy<NetworkManager> {
public:
    NetworkManager();
    ~NetworkManager() override;

    /// These three answer false while there is no session object.
    static bool isOnline();
    static bool isOnlineClient();
    static bool IsHost();

    static int GetPlayerNetworkId(int client, int localIndex);
    int GetPlayerNetworkId(int localIndex) const { return GetPlayerNetworkId(_clientId, localIndex); }

    /// Ids that are no player's belong to the host's first player.
    static ClientAndLocalId NetworkIdToClientAndLocalId(int networkId);

    bool isHost() const;

    /// A host has a client, or a client has been given its id.
    virtual bool IsConnected() const;
    virtual bool IsConnecting() const;
    virtual bool isMatchmaking() const;
    virtual bool isBusy() const;
    virtual bool isFilledOnce() const { return _filledOnce; }
    virtual bool IsWatchingCamera() const { return IsWatching(); }
    virtual int matchingVersion() const { return 0; }
    bool IsWatching() const { return _clientId == kSpectatorClientId; }
    bool IsConnectedActualy() const;
    bool isMatchReady() const;
    bool isCrossPlatform() const;
    bool safeClosing() const;

    int clientId() const { return _clientId; }
    eGameMode gameMode() const { return _gameMode; }
    void SetGameMode(eGameMode mode) { _gameMode = mode; }
    eSessionType sessionType() const { return _sessionType; }
    void SetSessionType(eSessionType type) { _sessionType = type; }

    /// The players that this peer brings; all peers of a session must bring the same number.
    int LocalPlayerCount() const { return _localPlayerCount; }
    void SetLocalPlayerCount(int count) { _localPlayerCount = count; }
    virtual int MaximumPlayerCount() const { return _maximumPlayerCount; }
    virtual void SetMaximumPlayerCount(int count) { _maximumPlayerCount = count; }
    virtual int MaximumClientCount() const { return MAX_CLIENT; }
    int TeamPlayerCount() const { return MaximumPlayerCount() / 2; }
    int CurrentPlayerCount() const;
    int CurrentClientCount() const { return static_cast<int>(basicProfiles.size()); }

    /// Null for a client that is not known. Good until the session's next update.
    BasicProfile* GetProfile(int id);
    bool IsClientExists(int id) const;
    /// The names of the room's players, joined by ","; with `elsemine`, this device's own left out.
    std::string GetMembersNames(bool elsemine) const;
    int GetPlatformMask() const;
    static std::string UserName(int localIndex);
    static std::string MaskProfanityWords(std::string text) { return text; }

    virtual void StartHost(const std::string& name, BehaviorAction<bool> result, eGameMode mode, bool restartEnable,
                           bool lobby, const std::string& password);
    virtual void StartHostFriends(const std::string& name);

    /// Ranked matchmaking.
    virtual void StartAuto(eGameMode mode, BehaviorAction<bool> result);

    /// Joins an entry of the last room list.
    virtual void StartClient(int serverIndex, BehaviorAction<bool> result);
    virtual void StartClient(const MatchUser& match, BehaviorAction<bool> result);

    /// Leaves the session and tells the peers. `intended` means that this side's player asked for it.
    virtual void Close(bool intended);

    /// Closes as soon as the transport is no longer busy.
    void SafeClose();

    /// Resets the session but stays connected where the transport can, and closes where it cannot.
    virtual void ClearSession();
    virtual void CloseAllClient();

    /// Drops one peer. A host that sends the notice leaves it to the client to go.
    void CloseIndex(int index, bool sendNotice);
    void EraseClientId();

    /// Registers the handler of a message id, and who may send it.
    /// The first registration of an id stays for as long as its owner lives.
    void RegisterHandler(MessageId msgType, SenderRule senders, MessageHandler handler);

    /// `RegisterHandler(eMsgTypeVosk::Winner, senders::Host, this, &BattleManager::RecvWinner)`
    template <class Owner, class Function>
    void RegisterHandler(MessageId msgType, SenderRule senders, Owner* owner, Function function) {
        RegisterHandler(msgType, std::move(senders), MessageHandler(owner, std::move(function)));
    }

    /// The id's sender rule stays, so that a host goes on relaying it.
    void RemoveHandler(MessageId msgType);

    /// Lets a host relay an id whose handler is registered only at times. An id without a rule is never relayed.
    void DeclareSenders(MessageId msgType, SenderRule senders);

    /// A new frame with its header written.
    static MessageWriter StartMessage(MessageId msgType);

    /// Sends a frame to all peers with this frame's batch. A spectator sends nothing.
    void Send(const MessageWriter& writer, eNetworkChannels channel);
    void Send(int client, const MessageWriter& writer, eNetworkChannels channel);

    INetworkTransport& network() const { return *_network; }
    eNetworkInfra currentNetworkInfra() const { return _currentNetworkInfra; }
    INetworkTransport& SwitchInfra(eNetworkInfra infra);
    void SwitchInfraNext();
    /// How many networks there are to switch between.
    static int infraCount();

    /// Puts a transport of the caller's choice in the place of the active one. Call it outside a session.
    void UseTransport(std::unique_ptr<INetworkTransport> transport);

    /// Logs in behind the waiting sign, once the account service allows matches of that mode (-1 for any).
    virtual void TryLogin(int mode, std::function<void(bool)> callback, eNetworkType type);
    void Login(std::function<void(bool)> callback);
    eNetworkType networkType() const;
    void SetNetworkType(eNetworkType type);
    std::string cloudRegion() const;
    void SetRegion(const std::string& region, std::function<void(bool)> result);

    bool GetMatches(BehaviorAction<MatchList> callback, eGameMode mode, bool friendsOnly);
    void StopGetMatches();
    virtual void StopMatchMaker();
    int getMatchIndex() const;
    void SetGetMatchIndex(int page);
    bool canNextGetMach() const;
    bool SetMatchOpened(bool open);
    eVisibilty matchVisibilty() const;
    void UpdateHostAttribute(const std::string& name, const RoomFilter& filter);

    void GetFriends(BehaviorAction<MatchList> callback);
    void GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> callback);
    void AddFriends(const std::vector<NetworkUser>& users);
    void AddFriend(const NetworkUser& user) { AddFriends({user}); }
    void RemoveFriend(const NetworkUser& user);
    void CloseFriendList();
    bool InviteFriend(const MatchInfo& match, std::function<void()> success);

    static eNetworkInfra rankMatchInfra();
    static bool rankMatchExists() { return true; }
    static eNetworkInfra coopInfra() { return eNetworkInfra::Photon; }
    static std::string hostNameForUI();
    static void OnChangeScene();

    std::string debugString() const;
    void StoreSendLog(ByteView frame, eNetworkChannels channel);
    void StoreRecvLog(int client, ByteView frame, eNetworkChannels channel);
    virtual bool MsgStorable(std::int16_t msgType) const;

    static inline std::string hostName;         ///< the room that this peer hosts
    static inline std::string restartHostName;  ///< the room to host again after a restart, or empty
    static inline std::string joinPassword;     ///< what the player typed to enter a protected room

    Event<int, eDisconnectReason> onDisconnected;  ///< a peer has been removed
    Event<int> onAccepted;                         ///< the host has sent a joiner its id and the profiles
    Event<int> onReceiveId;                        ///< the host has given this client its id
    Event<> onReceiveProfile;
    Event<> onUpdate;
    Event<const MessageLog&> onStoreSendLog;
    Event<const MessageLog&> onStoreRecvLog;

    /// A line about something that a peer sent, within what that peer may cause, so that a peer who sends nothing but
    /// such messages cannot fill the log. Warnings and the plainer lines have a spell each, so that the lines of an
    /// honest peer's joining never hide a warning about it.
    template <class... Args>
    void LogAbout(int peer, LogLevel level, std::string_view pattern, const Args&... arguments) {
        if ((level >= LogLevel::Warning ? _warnings : _notes).Admit(peer, _peers.now())) {
            Log::Write(level, Format(pattern, arguments...));
        }
    }

protected:
    void Initialize() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    virtual Routine SendOnAccept(AcceptId accept);
    virtual void SendId(int index, int id);
    virtual void RecvId(MessageReader& reader);
    virtual void OnRecvProfile(const BasicProfile& /*profile*/) {}
    virtual void FilledPlayers();

    /// Called while a peer is being removed; its profile is still known.
    virtual void OnDisconnected(int /*index*/, eDisconnectReason /*reason*/) {}
    virtual void OnChangeHost(bool host);
    virtual void onChangeScene() {}
    virtual std::string GetLogString(const SendDataLog& log, MessageReader& payload) const;

    std::map<int, BasicProfile> basicProfiles;  ///< by client id, this peer's own included

    template <class... Args>
    void WarnAbout(int peer, std::string_view pattern, const Args&... arguments) {
        LogAbout(peer, LogLevel::Warning, pattern, arguments...);
    }

private:
    struct ReceivedFrame {
        int sender;
        Bytes bytes;
    };

    INetworkTransport& GetInfra(eNetworkInfra infra);
    void Wire(INetworkTransport& transport);
    void Clear();
    void DropQueuedFrames();
    Routine CloseWhenIdle();

    void RegisterSessionHandlers();
    void RegisterHandlerThreading(MessageId msgType, MessageHandler handler);
    void OnReceive(int index, ByteView batch);
    void OnReceiveOne(int index, ByteView frame);
    std::optional<ReceivedFrame> TakeReceivedFrame();
    void ProcessInternalMessages();
    void ProcessInternalMessage(const ReceivedFrame& frame);
    eVerdict Judge(const NetworkMessage& message) const;
    void Relay(const ReceivedFrame& frame);
    void InvokeHandler(NetworkMessage& message);

    void CheckTimeouts();
    void SendPing(eMsgTypeVelquor msgType, bool fromHost);
    void RecvPing(NetworkMessage& message);
    void Disconnect(int index, eDisconnectReason reason);
    void RemoveClient(PendingRemoval removal);
    void SendDisconnect(int id);
    void SendDisconnect(int target, int id);
    void RecvDisconnect(MessageReader& reader);

    void OnAccept(int index);
    Routine AnnounceSpectator();
    void WriteMyBasicProfile(MessageWriter& writer, int client);
    static void WriteBasicProfile(MessageWriter& writer, const BasicProfile& profile, int profileId, int client);
    eVerdict JudgeProfiles(NetworkMessage message) const;
    void RecvBasicProfile(NetworkMessage& message);
    void SendPlatform();
    static void RecvPlatform(MessageReader& reader);
    static void RecvPlayHistoryKey(MessageReader& reader);
    void NotFilledPlayers();

    void OnInvited(const MatchUser& info, eNetworkInfra infra);
    void JoinInvitation(const MatchUser& info);
    void OnInviteSccess();
    void HostInvitedFriend();

    SendDataLog GetLog(ByteView frame) const;
    void StoreLog(ByteView frame, MessageLog& log, eNetworkChannels channel) const;

    int _clientId = kHostClientId;
    eGameMode _gameMode = eGameMode::Versus;
    eSessionType _sessionType = eSessionType::FreeMatch;
    int _localPlayerCount = 1;
    int _maximumPlayerCount = 2;
    bool _filledOnce = false;
    RoutineHandle safeClose;
    std::function<void()> onInviteSccess;

    PeerRoster _peers;
    PeerWarnings _warnings;
    PeerWarnings _notes;  ///< the lines below warnings
    NetworkSendBuffer networkSendBuffer;
    std::mutex _receivedMutex;
    std::deque<ReceivedFrame> _receivedData;
    std::map<std::int16_t, SenderRule> _senderRules;
    std::map<std::int16_t, MessageHandler> m_MsgHandlers;
    std::map<std::int16_t, MessageHandler> m_MsgHandlersThreading;  ///< run at once, on the receiving thread
    MessageLog sendLog;
    std::map<int, MessageLog> recvLog;

    eNetworkInfra _currentNetworkInfra = eNetworkInfra::Invarid;
    INetworkTransport* _network = nullptr;  ///< set from creation on

    /// Last, so that the transports' threads end before anything they report to.
    std::map<eNetworkInfra, std::unique_ptr<INetworkTransport>> networkInfras;
};

}  // namespace zentrox
