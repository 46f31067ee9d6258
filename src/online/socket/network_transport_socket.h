#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "online/transport/network_transport_base.h"

namespace zentrox {

class SocketClient;
class SocketServer;

/// A transport over plain TCP, with no service behind it: clients connect to the host, which relays for them.
/// Whatever the socket threads see of a connection reaches the session from Update, in the order it happened.
/// Each connection has a queue of its own, so that no peer's traffic can hold up another's.
class NetworkTransportSocket : public NetworkTransportBase {
public:
    static constexpr int kDefaultPort = 9090;
    static constexpr const char* kLoopback = "127.0.0.1";

    /// What a queued block costs besides its bytes, so that empty blocks are not free.
    static constexpr std::size_t kBlockOverhead = 64;  ///< bytes
    /// A connection that has more than this waiting for the session is cut off: it sends faster than it is heard.
    static constexpr std::size_t kMostQueuedBytes = 1024 * 1024;  ///< bytes, with kBlockOverhead for each block
    /// What one update hands on from one connection, the first block always included; the rest waits.
    static constexpr std::size_t kBytesPerUpdate = 16 * 1024;  ///< bytes, with kBlockOverhead for each block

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

    /// A host that listens takes joiners until the session closes the room.
    bool isMatchmaking() const override;
    bool SetMatchOpened(bool open) override;

    bool isConnecting() const override { return false; }
    bool isBusy() const override { return false; }
    bool isNetworkAlive() const override { return false; }
    void StartAuto(BehaviorAction<bool> /*result*/) override {}
    void StopGetMatches() override {}
    void GetFriends(BehaviorAction<MatchList> /*callback*/) override {}
    void SetFilter(const std::optional<RoomFilter>& /*filter*/) override {}

private:
    /// Something that a socket thread saw.
    struct ReceivedData {
        enum class Kind { Accepted, Block, Disconnected, CutOff };

        Kind kind;
        int index;
        Bytes data{};
        std::weak_ptr<SocketClient> connection{};
    };

    /// One connection, from its arrival until the session has heard of its end.
    struct Inbox {
        int index;
        std::weak_ptr<SocketClient> connection;
        std::deque<Bytes> blocks{};
        std::size_t queuedBytes = 0;  ///< with kBlockOverhead for each block
        bool announced = false;       ///< the session knows of it
        bool ended = false;
        bool cutOff = false;
    };

    bool TryOpen(void (NetworkTransportSocket::*open)());
    void OpenServer();
    void OpenClient();
    void CloseSockets();

    void OnAccept(int index, const std::shared_ptr<SocketClient>& connection);
    void OnReceive(int index, ByteView block);
    void OnDisconnect(int index);
    /// The newest connection with that index, which is the one that its socket thread speaks of.
    Inbox* FindInbox(int index);
    /// What this update hands on, within each connection's share.
    std::vector<ReceivedData> TakeThisUpdate();
    void Report(const ReceivedData& item);

    int _portNum;
    std::string _address;
    std::shared_ptr<SocketClient> _client;
    std::unique_ptr<SocketServer> _server;
    bool _filledRoom = false;
    bool _matchOpened = false;
    int _openings = 0;  ///< counts the sessions, so that nothing of one is reported in the next

    /// The connection that the session means by each index; the server may have given the index away since.
    std::map<int, std::weak_ptr<SocketClient>> _reportedClients;

    std::mutex _queueMutex;
    std::deque<Inbox> _inboxes;  ///< by arrival
};

}  // namespace zentrox
