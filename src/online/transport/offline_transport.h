/*
 * Answers each request at once with failure, without any state or connection behind it. Where a
 * method takes a result callback, the callback mostly runs inside the call, before it returns, so
 * a caller must be ready for re-entry at that point. State queries report false, and the calls
 * that would send or change something drop their arguments.
 */
#pragma once

#include "online/transport/network_transport_base.h"

namespace zentrox {

/// Reaches nobody and fails every request, so that the session always has a transport to ask.
class OfflineTransport : public NetworkTransportBase {
public:
    void Update() override {}
    void Dispose() override {}

    // `result` must hold a callable, since invoking an empty std::function throws
    // std::bad_function_call.
    void Login(std::function<void(bool)> result) override { result(false); }
    void StartAuto(BehaviorAction<bool> result) override { result.Do(false); }
    void StartClient(int /*index*/, BehaviorAction<bool> result) override { result.Do(false); }
    void StartClient(const MatchUser& /*user*/, BehaviorAction<bool> result) override { result.Do(false); }

    // Failure is told through `result` alone; the returned session type is the same fixed value
    // every time.
    eSessionType StartHost(const std::string& /*name*/, BehaviorAction<bool> result, const std::string& /*password*/,
                           bool /*lobby*/) override {
        result.Do(false);
        return eSessionType::FreeMatch;
    }

    void Send(ByteView /*block*/, eNetworkChannels /*channel*/) override {}
    bool Send(int /*client*/, ByteView /*block*/, eNetworkChannels /*channel*/) override { return false; }
    bool Close(int /*client*/) override { return false; }

    bool isNetworkAlive() const override { return false; }
    bool isConnected() const override { return false; }
    bool isConnecting() const override { return false; }
    bool isHost() const override { return false; }
    bool isBusy() const override { return false; }
    bool isMatchmaking() const override { return false; }

    bool SetMatchOpened(bool /*open*/) override { return false; }
    bool filledRoom() const override { return false; }
    void SetFilledRoom(bool /*filled*/) override {}
    void SetFilter(const std::optional<RoomFilter>& /*filter*/) override {}

    // Here the false return is the whole answer and the callback is not run, whereas GetFriends
    // runs its callback with no list.
    bool GetMatches(BehaviorAction<MatchList> /*callback*/, bool /*friendsOnly*/) override { return false; }
    void StopGetMatches() override {}
    void GetFriends(BehaviorAction<MatchList> callback) override { callback.Do(std::nullopt); }
};

}  // namespace zentrox
