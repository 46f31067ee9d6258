#pragma once

#include <string_view>

#include "online/transport/network_transport.h"

namespace zentrox {

/// Holds a transport's callbacks and flags, and answers for the services that a transport may lack.
class NetworkTransportBase : public INetworkTransport {
public:
    /// {0: 1, 2: 0} becomes "0:1,2:0,@".
    static std::string DicToFilterString(const RoomFilter& filter);

    /// Adds the pairs of such a text to the filter, skipping what is no pair and keys that it already has.
    static void StringToDic(std::string_view text, RoomFilter& filter);

    /// The pairs before the first whose value is 0, which stands for "any".
    static std::string DicToSearchString(const std::optional<RoomFilter>& filter);

    TransportCallbacks& callbacks() override { return _callbacks; }
    bool infraActive() const override { return _infraActive; }
    void SetInfraActive(bool active) override { _infraActive = active; }
    eVisibilty matchVisibility() const override { return _matchVisibility; }

    bool needForwardSend() const override { return true; }
    bool needTimeoutCheck() const override { return true; }
    float networkSendInterval() const override { return kSendInterval; }

    eNetworkType networkType() const override { return eNetworkType::Inet; }
    void SetNetworkType(eNetworkType /*type*/) override {}
    void CancelLogin() override {}
    std::string cloudRegion() const override { return {}; }
    void SetRegion(const std::string& /*region*/, std::function<void(bool)> /*result*/) override {}

    bool Invite(const MatchInfo& /*match*/) override { return false; }
    bool ClearSession() override { return false; }
    void StopMatchMaker() override {}
    void UpdateHostAttribute(const std::string& /*name*/, const RoomFilter& /*filter*/) override {}
    int getMatchIndex() const override { return -1; }
    void SetGetMatchIndex(int /*page*/) override {}
    bool canNextGetMach() const override { return false; }

    void CloseFriendList() override {}
    void AddFriends(const std::vector<NetworkUser>& /*users*/) override {}
    void RemoveFriend(const NetworkUser& /*user*/) override {}
    void GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> /*callback*/) override {}
    void DisconnectedPostProcess() override {}

    void OnApplicationQuit() override {}
    void OnDestroy() override {}
    std::string debugString() const override { return {}; }

protected:
    void SetMatchVisibility(eVisibilty visibility) { _matchVisibility = visibility; }

    void RaiseReceived(int sender, ByteView block);
    void RaiseAccept(int index);
    virtual void RaiseDisconnect(int index, eDisconnectReason reason);

private:
    static constexpr float kSendInterval = 0.15f;  ///< seconds

    TransportCallbacks _callbacks;
    eVisibilty _matchVisibility = eVisibilty::Public;
    bool _infraActive = false;
};

}  // namespace zentrox
