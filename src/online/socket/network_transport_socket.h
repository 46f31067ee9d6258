#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "online/transport/network_transport_base.h"

namespace zentrox {

class SocketClient;
class SocketServer;

/// A transport over plain TCP, with no service behind it: clients connect to the host, which relays for them.
/// Whatever the socket threads see reaches the session from Update, in the order it happened.
class NetworkTransportSocket : public NetworkTransportBase {
public:
    static constexpr int kDefaultPort = 9090;
    static constexpr const char* kLoopback = "127.0.0.1";

    /// Without an address, a host listens on every local one and a client connects to this machine's name.
    /// A host that is given port 0 takes any free port.
    explicit NetworkTransportSocket(int port = kDefaultPort, std::string address = {});
    ~NetworkTransportSocket() override;

    /// The port to connect to; while hosting, the one that is listened on.
    int portNum() const;

    eSessionType StartHost(const std::string& name, BehaviorAction<bool> result, const std::string& password,
                           bool lobby) override;
    void StartClient(int index, BehaviorAction<bool> result) override;
    void StartClient(const MatchUser& user, BehaviorAction<bool> result) override;
    bool GetMatches(BehaviorAction<MatchList> callback, bool friendsOnly) override;
    void Login(std::function<void(bool)> result) override;

    void Send(ByteView block, eNetworkChannels channel) override;
    bool Send(int client, ByteView block, eNetworkChannels channel) override;
    void Update() override;
    bool Close(int client) override;
    void Dispose() override;

    bool isConnected() const override;
    bool isHost() const override { return _server != nullptr; }
    bool filledRoom() const override { return _filledRoom; }
    void SetFilledRoom(bool filled) override { _filledRoom = filled; }

    bool isConnecting() const override { return false; }
    bool isBusy() const override { return false; }
    bool isMatchmaking() const override { return false; }
    bool isNetworkAlive() const override { return false; }
    bool SetMatchOpened(bool /*open*/) override { return false; }
    void StartAuto(BehaviorAction<bool> /*result*/) override {}
    void StopGetMatches() override {}
    void GetFriends(BehaviorAction<MatchList> /*callback*/) override {}
    void SetFilter(const std::optional<RoomFilter>& /*filter*/) override {}

private:
    /// Something that a socket thread saw.
    struct ReceivedData {
        enum class Kind { Accepted, Block, Disconnected };

        Kind kind;
        int index;
        Bytes data{};
        std::weak_ptr<SocketClient> connection{};
    };

    bool TryOpen(void (NetworkTransportSocket::*open)());
    void OpenServer();
    void OpenClient();
    void CloseSockets();

    void OnAccept(int index, const std::shared_ptr<SocketClient>& connection);
    void OnReceive(int index, ByteView block);
    void OnDisconnect(int index);
    void Enqueue(ReceivedData item);
    std::optional<ReceivedData> Dequeue();
    void Report(const ReceivedData& item);

    int _portNum;
    std::string _address;
    std::unique_ptr<SocketClient> _client;
    std::unique_ptr<SocketServer> _server;
    bool _filledRoom = false;

    /// The connection that the session means by each index; the server may have given the index away since.
    std::map<int, std::weak_ptr<SocketClient>> _reportedClients;

    std::mutex _queueMutex;
    std::deque<ReceivedData> _receivedQueue;
};

}  // namespace zentrox
