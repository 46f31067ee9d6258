#pragma once

#include <array>
#include <functional>
#include <map>
#include <mutex>

#include "net/message_writer.h"

namespace zentrox {

class INetworkTransport;

/// Gathers a frame's messages into one batch per channel and target, so that the transport sends few blocks.
/// Safe from any thread, because pings are answered where they arrive.
class NetworkSendBuffer {
public:
    /// A batch that a frame would grow to this many bytes leaves early.
    static constexpr std::size_t kBatchLimit = 1024;

    /// Appends a frame for all peers and returns the length of its batch.
    std::size_t Send(ByteView data, eNetworkChannels channel, INetworkTransport& transport);

    /// Appends a frame for one client.
    void Send(int client, ByteView data, eNetworkChannels channel, INetworkTransport& transport);

    /// Hands every batch to the transport, those for all peers first.
    void Update(INetworkTransport& transport);

    /// Drops what has not been sent.
    void Clear();

    /// Splits a received batch into its frames. Throws a MessageError where the batch is cut short.
    static void Receive(ByteView batch, const std::function<void(ByteView frame)>& callback);

private:
    using TargetBuffers = std::map<int, MessageWriter>;

    void SendAllReflesh(INetworkTransport& transport, eNetworkChannels channel);
    MessageWriter& GetSendAllBuffer(eNetworkChannels channel);
    TargetBuffers& GetSendTargetBuffer(eNetworkChannels channel);

    std::mutex _mutex;
    std::array<MessageWriter, static_cast<std::size_t>(eNetworkChannels::Count)> _sendAllBuffers;
    TargetBuffers sendTargetBuufer0;  ///< reliable
    TargetBuffers sendTargetBuufer1;  ///< every other channel
};

}  // namespace zentrox
