/*
 * Packs outgoing frames, each with its size in front, into batches, and splits received batches
 * again. Both Send methods append under _mutex, and Update empties everything into the transport.
 * Frames for all peers and frames for one client sit in separate batches, so their order relative
 * to each other is not kept.
 */
#include "net/session/network_send_buffer.h"

#include <utility>

#include "engine/core/log.h"
#include "net/message_reader.h"
#include "online/transport/network_transport.h"

namespace zentrox {

std::size_t NetworkSendBuffer::Send(ByteView data, eNetworkChannels channel, INetworkTransport& transport) {
    const std::scoped_lock lock(_mutex);
    MessageWriter& batch = GetSendAllBuffer(channel);

    // With 1000 bytes waiting, a 24-byte frame reaches 1024, so the old batch leaves and the frame
    // starts a new one. A frame over the limit is not split: it is written whole into an empty
    // batch.
    if (const std::size_t length = batch.position() + data.size(); length >= kBatchLimit) {
        SendAllReflesh(transport, channel);
        Log::Info("OverBuffer SendAll:{0}:{1}", static_cast<int>(channel), length);
    }
    batch.WriteBytesAndSize(data);
    return batch.position();
}

void NetworkSendBuffer::Send(int client, ByteView data, eNetworkChannels channel, INetworkTransport& transport) {
    const std::scoped_lock lock(_mutex);
    MessageWriter& batch = GetSendTargetBuffer(channel)[client];

    if (const std::size_t length = batch.position() + data.size(); length >= kBatchLimit) {
        Log::Info("OverBuffer SendTarget:{0}:{1}", client, length);
        if (batch.position() > 0) {
            // The exchange leaves a fresh writer in the map, while the old one lives until the
            // transport call returns.
            transport.Send(client, std::exchange(batch, {}).bytes(), channel);
        }
    }
    batch.WriteBytesAndSize(data);
}

void NetworkSendBuffer::Update(INetworkTransport& transport) {
    using enum eNetworkChannels;
    const std::scoped_lock lock(_mutex);

    for (const eNetworkChannels channel : {Reliable, Unreliable, PreferReliable}) {
        SendAllReflesh(transport, channel);
    }
    // Two rounds cover both maps, as every channel but Reliable shares the second. A target's
    // batch is created only to be written to, so none needs a test for emptiness.
    for (const eNetworkChannels channel : {Reliable, Unreliable}) {
        for (const auto& [client, batch] : std::exchange(GetSendTargetBuffer(channel), {})) {
            transport.Send(client, batch.bytes(), channel);
        }
    }
}

void NetworkSendBuffer::Clear() {
    const std::scoped_lock lock(_mutex);
    _sendAllBuffers = {};
    sendTargetBuufer0.clear();
    sendTargetBuufer1.clear();
}

void NetworkSendBuffer::Receive(ByteView batch, const std::function<void(ByteView frame)>& callback) {
    MessageReader reader(batch);
    while (!reader.atEnd()) {
        callback(reader.ReadBytesAndSize());
    }
}

void NetworkSendBuffer::SendAllReflesh(INetworkTransport& transport, eNetworkChannels channel) {
    if (MessageWriter& batch = GetSendAllBuffer(channel); batch.position() > 0) {
        transport.Send(std::exchange(batch, {}).bytes(), channel);
    }
}

MessageWriter& NetworkSendBuffer::GetSendAllBuffer(eNetworkChannels channel) {
    // A channel value outside the array throws std::out_of_range.
    return _sendAllBuffers.at(static_cast<std::size_t>(channel));
}

NetworkSendBuffer::TargetBuffers& NetworkSendBuffer::GetSendTargetBuffer(eNetworkChannels channel) {
    return channel == eNetworkChannels::Reliable ? sendTargetBuufer0 : sendTargetBuufer1;
}

}  // namespace zentrox
