/*
 * Runs a host or a client over the TCP socket classes and carries what their threads see over to
 * the thread that calls Update. The handlers OnAccept, OnReceive and OnDisconnect only write to a
 * connection's Inbox, under _queueMutex. Update collects a limited share through TakeThisUpdate,
 * which releases the lock, and passes the items to Report, which raises the session's events.
 * Opening goes through TryOpen, which closes the previous session first; _openings lets a running
 * Update notice that its session has ended.
 */
#include "online/socket/network_transport_socket.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "net/network_ids.h"
#include "online/socket/socket_server.h"

namespace zentrox {

namespace {

constexpr std::size_t kListedMatchCount = 50;

}  // namespace

NetworkTransportSocket::NetworkTransportSocket(int port, std::string address)
    : _portNum(port), _address(std::move(address)) {}

NetworkTransportSocket::~NetworkTransportSocket() { CloseSockets(); }

// With port 0, _portNum stays 0 and only the server's end point knows the port that was really
// taken.
int NetworkTransportSocket::portNum() const { return _server ? _server->LocalEndPoint().port : _portNum; }

eSessionType NetworkTransportSocket::StartHost(const std::string& /*name*/, BehaviorAction<bool> result,
                                               const std::string& /*password*/, bool /*lobby*/) {
    // The result is reported before StartHost returns. A failure to listen shows only there, since
    // the return value is the same either way.
    result.Do(TryOpen(&NetworkTransportSocket::OpenServer));
    return eSessionType::FreeMatch;
}

void NetworkTransportSocket::StartClient(int /*index*/, BehaviorAction<bool> result) {
    result.Do(TryOpen(&NetworkTransportSocket::OpenClient));
}

void NetworkTransportSocket::StartClient(const MatchUser& /*user*/, BehaviorAction<bool> result) { result.Do(false); }

// Closes whatever was open, then runs the given opener. Only a SocketError counts as a failed
// opening; the second CloseSockets then removes what the opener had already set up, such as a
// client's inbox.
bool NetworkTransportSocket::TryOpen(void (NetworkTransportSocket::*open)()) {
    CloseSockets();
    try {
        (this->*open)();
        return true;
    } catch (const SocketError& error) {
        Log::Warning("{0}", error.what());
        CloseSockets();
        return false;
    }
}

void NetworkTransportSocket::OpenServer() {
    _matchOpened = true;
    _server = std::make_unique<SocketServer>();
    // The handlers have to be in place before Listen, which starts the thread that calls them.
    _server->AcceptedClient = std::bind_front(&NetworkTransportSocket::OnAccept, this);
    _server->ReceivedData = std::bind_front(&NetworkTransportSocket::OnReceive, this);
    _server->DisconnectedClient = std::bind_front(&NetworkTransportSocket::OnDisconnect, this);
    _server->Listen(_address, _portNum);
}

void NetworkTransportSocket::OpenClient() {
    // The end of this connection goes unreported: the session's time-out finds a host that has vanished.
    _client = std::make_shared<SocketClient>();
    // A client's handler gets only the block, so the host's index is bound in front of it.
    _client->ReceivedData = std::bind_front(&NetworkTransportSocket::OnReceive, this, kHostClientId);
    {
        // The inbox must exist before Connect starts the receiving thread, since OnReceive drops
        // blocks that have no inbox. It counts as announced, so no Accepted item is made for the
        // host.
        const std::scoped_lock lock(_queueMutex);
        _inboxes.push_back({.index = kHostClientId, .connection = _client, .announced = true});
    }
    _client->Connect(_address.empty() ? MachineHostName() : _address, _portNum);
}

bool NetworkTransportSocket::GetMatches(BehaviorAction<MatchList> callback, bool /*friendsOnly*/) {
    // Nothing is searched for: the list holds the machine's name with 0 to 49 behind it. Whichever
    // entry is picked, StartClient ignores the index and connects to the configured address.
    const std::string machine = MachineHostName();
    std::vector<MatchInfo> matches(kListedMatchCount);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        matches[i].displayName = machine + std::to_string(i);
    }
    callback.Do(std::move(matches));
    return true;
}

void NetworkTransportSocket::Login(std::function<void(bool)> result) { result(true); }

void NetworkTransportSocket::Send(ByteView block, eNetworkChannels channel) {
    // The qualified name calls this class's own Send, even if a subclass overrides it.
    NetworkTransportSocket::Send(kHostClientId, block, channel);
}

bool NetworkTransportSocket::Send(int client, ByteView block, eNetworkChannels /*channel*/) {
    if (_server) {
        _server->SendToClient(client, block);
    } else if (_client) {
        _client->Send(block);
    }
    return true;
}

bool NetworkTransportSocket::Close(int client) {
    if (_server) {
        // An index that was never reported yields an empty entry, whose lock() gives null, so
        // nothing is closed for it.
        if (const std::shared_ptr<SocketClient> connection = _reportedClients[client].lock()) {
            // This waits for the receiving thread, which may itself be waiting for _queueMutex, so
            // that mutex must not be held here.
            connection->Close();
        }
    } else if (client == kHostClientId) {
        // A client's only connection leads to the host, and has to outlast any other client.
        Dispose();
    }
    RaiseDisconnect(client, eDisconnectReason::General);
    return true;
}

void NetworkTransportSocket::Dispose() { CloseSockets(); }

void NetworkTransportSocket::CloseSockets() {
    // Counted first, so that an Update further up the call stack stops handing on items of the old
    // session.
    ++_openings;
    _client.reset();
    _server.reset();
    _reportedClients.clear();
    _filledRoom = false;
    _matchOpened = false;

    // Locked only now: destroying the sockets waits for their threads, and one of those may need
    // this mutex to finish. With the threads gone, nothing can refill the queues after the clear.
    const std::scoped_lock lock(_queueMutex);
    _inboxes.clear();
}

bool NetworkTransportSocket::isConnected() const {
    return _server ? _server->isConnected() : _client && _client->IsConnected();
}

bool NetworkTransportSocket::isMatchmaking() const {
    return _matchOpened && _server && _server->serverState() == ServerState::Listening;
}

bool NetworkTransportSocket::SetMatchOpened(bool open) {
    if (!_server) {
        return false;
    }
    // Only the flag behind isMatchmaking changes; the server's accept loop does not read it.
    _matchOpened = open;
    return true;
}

void NetworkTransportSocket::OnAccept(int index, const std::shared_ptr<SocketClient>& connection) {
    const std::scoped_lock lock(_queueMutex);
    // The inbox refers to the connection weakly, so a waiting queue does not keep a closed
    // connection alive.
    _inboxes.push_back({.index = index, .connection = connection});
}

void NetworkTransportSocket::OnReceive(int index, ByteView block) {
    const std::scoped_lock lock(_queueMutex);
    Inbox* const inbox = FindInbox(index);
    if (inbox == nullptr || inbox->cutOff) {
        return;
    }
    const std::size_t cost = block.size() + kBlockOverhead;
    // The overhead bounds the number of blocks as well: empty ones cost 64 each, so 16384 of them
    // fill the 1048576 bytes exactly and the next one cuts the connection off.
    if (inbox->queuedBytes + cost > kMostQueuedBytes) {
        // Only the main thread may close a connection, so until it does, what still comes is thrown away.
        inbox->cutOff = true;
        inbox->blocks.clear();
        inbox->queuedBytes = 0;
        return;
    }
    inbox->blocks.emplace_back(block.begin(), block.end());
    inbox->queuedBytes += cost;
}

void NetworkTransportSocket::OnDisconnect(int index) {
    const std::scoped_lock lock(_queueMutex);
    if (Inbox* const inbox = FindInbox(index)) {
        // Only marked, so that blocks still waiting are handed on first. From here FindInbox
        // passes over this inbox, and a newcomer with the same index gets its own.
        inbox->ended = true;
    }
}

NetworkTransportSocket::Inbox* NetworkTransportSocket::FindInbox(int index) {
    // Searches from the back, where the latest arrivals are. The caller must hold _queueMutex for
    // as long as it uses the returned pointer.
    const auto newest = std::ranges::find_if(_inboxes.rbegin(), _inboxes.rend(), [index](const Inbox& inbox) {
        return inbox.index == index && !inbox.ended;
    });
    return newest == _inboxes.rend() ? nullptr : &*newest;
}

std::vector<NetworkTransportSocket::ReceivedData> NetworkTransportSocket::TakeThisUpdate() {
    using enum ReceivedData::Kind;
    // Held only while items are collected. The session's handlers run later without it, so they
    // are free to close connections, whose threads need this mutex.
    const std::scoped_lock lock(_queueMutex);
    std::vector<ReceivedData> items;
    std::set<int> served;

    for (auto inbox = _inboxes.begin(); inbox != _inboxes.end();) {
        // A connection that came and went before the session heard of it need never be reported.
        if (!inbox->announced && inbox->ended) {
            inbox = _inboxes.erase(inbox);
            continue;
        }
        // The session needs an update to remove a peer before it can hear of the next holder of that index.
        if (!served.insert(inbox->index).second) {
            ++inbox;
            continue;
        }

        // Comes before the announcement: a connection cut off before the session knew of it is
        // closed without ever being reported as accepted.
        if (inbox->cutOff) {
            items.push_back({.kind = CutOff, .index = inbox->index, .connection = inbox->connection});
        } else if (!inbox->announced) {
            items.push_back({.kind = Accepted, .index = inbox->index, .connection = inbox->connection});
            inbox->announced = true;
        }
        for (std::size_t handed = 0; !inbox->blocks.empty();) {
            const std::size_t cost = inbox->blocks.front().size() + kBlockOverhead;
            // Blocks of 10000 bytes cost 10064 each, so a second would make 20128, above 16384,
            // and waits. The test for `handed` lets a first block of 65536 bytes through; without
            // it, such a block would stay in the queue forever.
            if (handed > 0 && handed + cost > kBytesPerUpdate) {
                break;
            }
            handed += cost;
            inbox->queuedBytes -= cost;
            items.push_back({.kind = Block, .index = inbox->index, .data = std::move(inbox->blocks.front())});
            inbox->blocks.pop_front();
        }

        // The end is reported only behind the last block; if some had to wait, a later update
        // reports it. `served` still holds the index, so its next holder is not touched in this
        // pass.
        if (inbox->ended && inbox->blocks.empty()) {
            items.push_back({.kind = Disconnected, .index = inbox->index});
            inbox = _inboxes.erase(inbox);
        } else {
            ++inbox;
        }
    }
    return items;
}

void NetworkTransportSocket::Update() {
    // A handler may close the transport or open it anew while the items are being reported; either
    // changes _openings.
    const int opening = _openings;
    for (const ReceivedData& item : TakeThisUpdate()) {
        // A session that the report has ended hears nothing more of it.
        if (_openings != opening) {
            break;
        }
        // Caught for each item, because the rest have already left their queues and would be lost
        // if one handler's exception ended the loop.
        try {
            Report(item);
        } catch (const std::exception& error) {
            Log::Error("{0}", error.what());
        }
    }
}

void NetworkTransportSocket::Report(const ReceivedData& item) {
    switch (item.kind) {
        case ReceivedData::Kind::Accepted:
            // Stored before the event is raised, so that a handler can already close the client by
            // its index.
            _reportedClients[item.index] = item.connection;
            RaiseAccept(item.index);
            break;
        case ReceivedData::Kind::Block:
            RaiseReceived(item.index, item.data);
            break;
        case ReceivedData::Kind::Disconnected:
            RaiseDisconnect(item.index, eDisconnectReason::General);
            break;
        case ReceivedData::Kind::CutOff:
            // The item comes again with each update while the inbox remains, so the check for
            // IsClosed keeps the warning and the closing from being repeated.
            if (const std::shared_ptr<SocketClient> connection = item.connection.lock();
                connection && !connection->IsClosed()) {
                Log::Warning("Cut off client {0}, which sent more than {1} bytes that had yet to be handled",
                             item.index, kMostQueuedBytes);
                connection->Close();
            }
            break;
    }
}

}  // namespace zentrox
