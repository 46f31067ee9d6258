#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/behavior_action.h"
#include "net/message_types.h"
#include "net/session_types.h"
#include "online/transport/match_info.h"

namespace zentrox {

/// How a transport reports to its session. It may call these from a thread of its own.
struct TransportCallbacks {
    std::function<void(int sender, ByteView block)> receivedCallback;

    /// The host has accepted a new peer.
    std::function<void(int index)> acceptCallback;

    /// A peer is gone; index 0 is the host or this side's own connection.
    std::function<void(int index, eDisconnectReason reason)> disconnectCallback;

    std::function<void(bool host)> onChangeHost;
    std::function<void(const MatchUser& user, eNetworkInfra infra)> invitedCallback;
    std::function<void()> inviteSccessCallback;
};

/// Finds rooms and moves opaque blocks between the peers of one, which it numbers with client indices: the host is 0.
class INetworkTransport {
public:
    virtual ~INetworkTransport() = default;

    virtual TransportCallbacks& callbacks() = 0;

    /// Called once a frame, whether or not this is the session's active transport.
    virtual void Update() = 0;
    virtual bool infraActive() const = 0;
    virtual void SetInfraActive(bool active) = 0;
    virtual void OnApplicationQuit() = 0;
    virtual void OnDestroy() = 0;

    virtual void Login(std::function<void(bool)> result) = 0;
    virtual void CancelLogin() = 0;
    virtual eNetworkType networkType() const = 0;
    virtual void SetNetworkType(eNetworkType type) = 0;
    virtual std::string cloudRegion() const = 0;
    virtual void SetRegion(const std::string& region, std::function<void(bool)> result) = 0;

    /// The connection to the service itself still stands.
    virtual bool isNetworkAlive() const = 0;

    /// Joins the room of a fitting ranked opponent or opens one. Only the first result counts.
    virtual void StartAuto(BehaviorAction<bool> result) = 0;

    /// Opens a room: for everybody when `lobby` is set, else for followers. An empty password means none.
    virtual eSessionType StartHost(const std::string& name, BehaviorAction<bool> result, const std::string& password,
                                   bool lobby) = 0;

    /// Joins an entry of the list that GetMatches delivered last.
    virtual void StartClient(int index, BehaviorAction<bool> result) = 0;
    virtual void StartClient(const MatchUser& user, BehaviorAction<bool> result) = 0;
    virtual bool Invite(const MatchInfo& match) = 0;
    virtual void StopMatchMaker() = 0;

    /// Sends a block to every other peer.
    virtual void Send(ByteView block, eNetworkChannels channel) = 0;

    /// Sends a block to one peer; false when nothing could be sent.
    virtual bool Send(int client, ByteView block, eNetworkChannels channel) = 0;

    /// Closes the link to one peer. After false, the session reports the loss itself.
    virtual bool Close(int client) = 0;

    /// Resets the room but stays connected. After false, the session closes instead.
    virtual bool ClearSession() = 0;

    /// Drops every connection and forgets the room. The transport can be started again.
    virtual void Dispose() = 0;

    /// There is a link to at least one other peer.
    virtual bool isConnected() const = 0;
    virtual bool isConnecting() const = 0;
    virtual bool isHost() const = 0;

    /// A connection is being shut down.
    virtual bool isBusy() const = 0;

    /// This side hosts a room that is open to joiners.
    virtual bool isMatchmaking() const = 0;

    /// Clients reach only the host, which must pass their messages on.
    virtual bool needForwardSend() const = 0;

    /// The session has to find out for itself when a peer has vanished.
    virtual bool needTimeoutCheck() const = 0;

    /// Seconds between two state updates of an object, before the session's own factors.
    virtual float networkSendInterval() const = 0;

    virtual bool SetMatchOpened(bool open) = 0;
    virtual bool filledRoom() const = 0;
    virtual void SetFilledRoom(bool filled) = 0;
    virtual eVisibilty matchVisibility() const = 0;
    virtual void UpdateHostAttribute(const std::string& name, const RoomFilter& filter) = 0;

    /// Describes the room that this side hosts, and narrows the room search.
    virtual void SetFilter(const std::optional<RoomFilter>& filter) = 0;

    /// Starts listing joinable rooms; false when the search did not start.
    virtual bool GetMatches(BehaviorAction<MatchList> callback, bool friendsOnly) = 0;
    virtual void StopGetMatches() = 0;

    /// The page of a paged room list.
    virtual int getMatchIndex() const = 0;
    virtual void SetGetMatchIndex(int page) = 0;
    virtual bool canNextGetMach() const = 0;

    virtual void GetFriends(BehaviorAction<MatchList> callback) = 0;
    virtual void CloseFriendList() = 0;
    virtual void AddFriends(const std::vector<NetworkUser>& users) = 0;
    virtual void RemoveFriend(const NetworkUser& user) = 0;

    /// Reports the other users of the room, now and whenever they change.
    virtual void GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> callback) = 0;

    /// After a disconnect, offers to follow the players who were met in the room.
    virtual void DisconnectedPostProcess() = 0;

    virtual std::string debugString() const = 0;
};

}  // namespace zentrox
