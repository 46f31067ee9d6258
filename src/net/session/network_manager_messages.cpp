/*
 * Carries messages between the transport and the handlers. A received batch is split into frames.
 * A frame with a threading handler is answered at once on the receiving thread, while the others
 * wait in _receivedData, under _receivedMutex, until ProcessInternalMessages judges, relays and
 * handles them one by one. Outgoing frames gather in networkSendBuffer. A faulty message costs its
 * sender a warning and does not stop the loop. The same code also keeps short diagnostic logs of
 * sent and received messages.
 */
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "net/message_framing.h"
#include "net/network_manager.h"
#include "online/transport/network_transport.h"

namespace zentrox {

namespace {

// Bounds each log by itself: the send log, and the receive log of each client.
constexpr std::size_t maxLog = 300;  // entries

}  // namespace

void NetworkManager::RegisterSessionHandlers() {
    using enum eMsgTypeVelquor;

    // Each rule is stored with its handler and is consulted by Judge before the handler runs.
    RegisterHandler(AssinId, senders::Host, this, &NetworkManager::RecvId);
    RegisterHandler(kMsgDisconnectNotice, senders::HostOrSubject, this, &NetworkManager::RecvDisconnect);
    RegisterHandler(BasicProfile, std::bind_front(&NetworkManager::JudgeProfiles, this), this,
                    &NetworkManager::RecvBasicProfile);
    RegisterHandler(PlayerHistoryKey, senders::Anyone, &RecvPlayHistoryKey);
    RegisterHandler(Platform, senders::Anyone, &RecvPlatform);

    // These two run inside OnReceiveOne, on whichever thread delivers the batch, and pass neither
    // the queue nor Judge. Anything they touch has to stand being used from that thread.
    RegisterHandlerThreading(Ping, std::bind_front(&NetworkManager::RecvPing, this));
    // Any frame calls off a time-out, so the answer has done its work by arriving.
    RegisterHandlerThreading(PingRes, [](NetworkMessage& /*answer*/) {});
}

// The first registration wins: a later one for the same id is ignored together with its sender
// rule, so a handler is not left paired with another's rule. To replace a handler, call
// RemoveHandler first.
void NetworkManager::RegisterHandler(MessageId msgType, SenderRule senders, MessageHandler handler) {
    if (!handler) {
        Log::Error("RegisterHandlerSafe id:{0} handler is null", msgType.value);
        return;
    }
    // The lookup creates an empty slot for a new id, so an empty handler counts as free here and
    // as unhandled in InvokeHandler.
    if (MessageHandler& registered = m_MsgHandlers[msgType.value]; !registered) {
        registered = std::move(handler);
        DeclareSenders(msgType, std::move(senders));
    }
}

// Unlike RegisterHandler, a duplicate throws here. OnReceiveOne reads this map without a lock, so
// fill it before frames can arrive.
void NetworkManager::RegisterHandlerThreading(MessageId msgType, MessageHandler handler) {
    if (!m_MsgHandlersThreading.try_emplace(msgType.value, std::move(handler)).second) {
        throw std::logic_error(Format("message {0} already has a handler", msgType.value));
    }
}

// The sender rule stays behind, so frames with this id are still judged, and relayed if admitted,
// before InvokeHandler reports them as unhandled.
void NetworkManager::RemoveHandler(MessageId msgType) { m_MsgHandlers.erase(msgType.value); }

void NetworkManager::DeclareSenders(MessageId msgType, SenderRule senders) {
    _senderRules[msgType.value] = std::move(senders);
}

// The message id is written first, where GetLog reads it back; the caller appends the payload
// after it.
MessageWriter NetworkManager::StartMessage(MessageId msgType) {
    MessageWriter writer;
    MirrorExtension::StartMessage(writer, msgType);
    return writer;
}

// While watching, the frame is dropped without a word to the caller.
void NetworkManager::Send(const MessageWriter& writer, eNetworkChannels channel) {
    if (!IsWatching()) {
        networkSendBuffer.Send(writer.bytes(), channel, network());
    }
}

void NetworkManager::Send(int client, const MessageWriter& writer, eNetworkChannels channel) {
    if (!IsWatching()) {
        networkSendBuffer.Send(client, writer.bytes(), channel, network());
    }
}

// Frames are handed on as they are split off, so those ahead of a break in the batch have already
// been handled or queued, and only the remainder is lost.
void NetworkManager::OnReceive(int index, ByteView batch) {
    try {
        NetworkSendBuffer::Receive(batch, std::bind_front(&NetworkManager::OnReceiveOne, this, index));
    } catch (const MessageError& error) {
        WarnAbout(index, "Dropped the rest of a batch from {0}: {1}", index, error.what());
    }
}

void NetworkManager::OnReceiveOne(int index, ByteView frame) {
    // Comes before parsing, so even a malformed frame proves that the peer is alive and calls off
    // its time-out.
    _peers.NoteHeard(index);

    try {
        NetworkMessage message(frame, index);
        if (const auto found = m_MsgHandlersThreading.find(message.msgType()); found != m_MsgHandlersThreading.end()) {
            found->second(message);
            return;
        }
    } catch (const MessageError& error) {
        WarnAbout(index, "Dropped a frame from {0}: {1}", index, error.what());
        return;
    }

    const std::scoped_lock lock(_receivedMutex);
    // The bytes are copied because the frame is only a view into the batch, while the queue is
    // emptied later.
    _receivedData.push_back({index, {frame.begin(), frame.end()}});
}

// Holds the lock only while taking one frame, so handlers run without it and other threads can go
// on queueing.
std::optional<NetworkManager::ReceivedFrame> NetworkManager::TakeReceivedFrame() {
    const std::scoped_lock lock(_receivedMutex);
    if (_receivedData.empty()) {
        return std::nullopt;
    }
    ReceivedFrame frame = std::move(_receivedData.front());
    _receivedData.pop_front();
    return frame;
}

void NetworkManager::ProcessInternalMessages() {
    // One at a time, because a handler that ends the session empties the queue.
    while (const std::optional<ReceivedFrame> frame = TakeReceivedFrame()) {
        // Caught inside the loop, so that one bad frame does not keep the rest of the queue from
        // being handled.
        try {
            ProcessInternalMessage(*frame);
        } catch (const MessageError& error) {
            WarnAbout(frame->sender, "Dropped {0} from {1}: {2}", GetLog(frame->bytes).msg, frame->sender,
                      error.what());
        } catch (const std::exception& error) {
            Log::Error("{0}", error.what());
            Log::Error("with {0}", GetLog(frame->bytes).msg);
        }
    }
}

void NetworkManager::ProcessInternalMessage(const ReceivedFrame& frame) {
    NetworkMessage message(frame.bytes, frame.sender);

    const eVerdict verdict = Judge(message);
    if (verdict == eVerdict::Refused) {
        throw MessageError("that peer may not send it");
    }
    if (verdict == eVerdict::Admitted) {
        // Relays before handling, since Relay checks that the sender is still a client: a handler
        // that removed the sender would otherwise stop its own message from being passed on. An
        // Unvouched message skips this step but is still handled.
        Relay(frame);
    }
    InvokeHandler(message);
}

eVerdict NetworkManager::Judge(const NetworkMessage& message) const {
    // On such a client the rules kept for each message do not apply; the sender must simply be the
    // host.
    if (!isHost() && network().needForwardSend()) {
        // All of it comes from the host, which has judged whatever it passes on.
        return senders::Host(message);
    }

    // A spectator has nothing to say but its platform.
    if (_peers.IsSpectator(message.sender()) && message.msgType() != MessageId(eMsgTypeVelquor::Platform).value) {
        return eVerdict::Refused;
    }

    const auto rule = _senderRules.find(message.msgType());
    return rule == _senderRules.end() ? eVerdict::Unvouched : rule->second(message);
}

void NetworkManager::Relay(const ReceivedFrame& frame) {
    // A spectator's message stops here even when it was admitted, since a spectator is not a
    // client.
    if (!isHost() || !network().needForwardSend() || !_peers.IsClient(frame.sender)) {
        return;
    }
    // The channel that a frame came on is not known, and losing a reliable one would be worse than a late update.
    for (const int index : _peers.audience()) {
        if (index != frame.sender) {
            networkSendBuffer.Send(index, frame.bytes, eNetworkChannels::Reliable, network());
        }
    }
}

void NetworkManager::InvokeHandler(NetworkMessage& message) {
    const auto found = m_MsgHandlers.find(message.msgType());
    // Covers both an id that was never registered and an empty slot.
    if (found == m_MsgHandlers.end() || !found->second) {
        WarnAbout(message.sender(), "UnhandledMsg:{0}", message.msgType());
        return;
    }
    // A copy, because a handler may remove itself.
    const MessageHandler handler = found->second;
    handler(message);
}

SendDataLog NetworkManager::GetLog(ByteView frame) const {
    MessageReader reader(frame);
    SendDataLog log;
    log.msgType = MirrorExtension::ReadMessage(reader);
    log.time = Time::unscaledNow();
    try {
        log.msg = GetLogString(log, reader);
    } catch (const MessageError&) {
        // The qualified call runs this class's own version, which leaves the payload unread and so
        // cannot fail on one that is cut short.
        log.msg = NetworkManager::GetLogString(log, reader);
    }
    return log;
}

std::string NetworkManager::GetLogString(const SendDataLog& log, MessageReader& /*payload*/) const {
    return Format("{0}:{1:F}", static_cast<eMsgTypeVelquor>(log.msgType), log.time);
}

bool NetworkManager::MsgStorable(std::int16_t msgType) const {
    const auto type = static_cast<eMsgTypeVelquor>(msgType);
    return type == eMsgTypeVelquor::AssinId || type == eMsgTypeVelquor::Message;
}

void NetworkManager::StoreLog(ByteView frame, MessageLog& log, eNetworkChannels channel) const {
    SendDataLog entry = GetLog(frame);
    entry.channel = channel;
    // The entry is built before it can be filtered, since Storeble needs the message type that
    // GetLog reads.
    if (!entry.Storeble()) {
        return;
    }
    log.push_back(std::move(entry));
    // One entry goes in and at most one comes out: the 301st pushes out the oldest and leaves 300.
    if (log.size() > maxLog) {
        log.pop_front();
    }
}

void NetworkManager::StoreSendLog(ByteView frame, eNetworkChannels channel) {
    StoreLog(frame, sendLog, channel);
    // Raised even when the frame was filtered out, so listeners may be given an unchanged log.
    onStoreSendLog.Raise(sendLog);
}

void NetworkManager::StoreRecvLog(int client, ByteView frame, eNetworkChannels channel) {
    StoreLog(frame, recvLog[client], channel);
    onStoreRecvLog.Raise(recvLog[client]);
}

}  // namespace zentrox
