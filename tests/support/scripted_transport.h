#pragma once

#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/session/network_send_buffer.h"
#include "online/transport/offline_transport.h"

namespace zentrox {

/// A transport whose peers are played by its user, and which keeps what the session sends.
class ScriptedTransport : public OfflineTransport {
public:
    static constexpr int kEveryone = -1;

    struct Batch {
        int target;
        eNetworkChannels channel;
        Bytes bytes;
    };

    using OfflineTransport::RaiseAccept;
    using OfflineTransport::RaiseDisconnect;
    using OfflineTransport::RaiseReceived;

    /// Hands the session a batch of one frame.
    void Deliver(int sender, ByteView frame) {
        MessageWriter batch;
        batch.WriteBytesAndSize(frame);
        RaiseReceived(sender, batch.bytes());
    }

    /// The frames that have been sent to a client, or to `kEveryone`.
    std::vector<Bytes> FramesTo(int target) const {
        std::vector<Bytes> frames;
        for (const Batch& batch : sent) {
            if (batch.target == target) {
                NetworkSendBuffer::Receive(batch.bytes,
                                           [&](ByteView frame) { frames.emplace_back(frame.begin(), frame.end()); });
            }
        }
        return frames;
    }

    eSessionType StartHost(const std::string&, BehaviorAction<bool> result, const std::string&, bool) override {
        _hosting = true;
        result.Do(true);
        return eSessionType::FreeMatch;
    }

    void StartClient(int, BehaviorAction<bool> result) override { result.Do(true); }
    void StartClient(const MatchUser&, BehaviorAction<bool> result) override { result.Do(true); }
    void Login(std::function<void(bool)> result) override { result(true); }
    void Dispose() override { _hosting = false; }

    void Send(ByteView block, eNetworkChannels channel) override { Send(kEveryone, block, channel); }

    bool Send(int client, ByteView block, eNetworkChannels channel) override {
        sent.push_back({client, channel, {block.begin(), block.end()}});
        return true;
    }

    /// Leaves it to the session to report the loss.
    bool Close(int client) override {
        closed.push_back(client);
        return false;
    }

    bool isHost() const override { return _hosting; }
    bool isConnected() const override { return true; }
    bool isBusy() const override { return busy; }
    bool needForwardSend() const override { return relays; }
    bool needTimeoutCheck() const override { return timesOut; }

    std::vector<Batch> sent;
    std::vector<int> closed;  ///< the clients that the session has closed
    bool relays = true;
    bool timesOut = false;
    bool busy = false;

private:
    bool _hosting = false;
};

}  // namespace zentrox
