/*
 * Runs the session's lifetime: it picks a transport, opens or joins a room through it, drives it
 * once per frame and tears everything down again. Transports report back through the callbacks
 * that Wire binds, while frames to send gather in the send buffer until OnFrame or Close flushes
 * them. Each start method begins with Clear, so that no id, profile or queued frame of the
 * previous session leaks into the next. Initialize must run before anything that uses network().
 */
#include "net/network_manager.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "online/transport/network_transport_photon.h"

namespace zentrox {

namespace {

// The order here is the cycle of SwitchInfraNext.
constexpr std::array availableInfra{eNetworkInfra::Photon};

}  // namespace

REGISTER_COMPONENT(NetworkManager);

NetworkManager::NetworkManager() = default;
// Defined here because the header only forward-declares INetworkTransport, and destroying the map
// of unique_ptr needs the complete type.
NetworkManager::~NetworkManager() = default;

void NetworkManager::Initialize() {
    // Handlers come first, so that they are in place once the transport becomes active.
    RegisterSessionHandlers();
    SwitchInfra(eNetworkInfra::Photon);
}

void NetworkManager::OnFrame() {
    // Comes before the rest because LogAbout measures a peer's allowance against this time.
    _peers.SetTime(Time::unscaledNow());

    for (const PendingRemoval removal : _peers.TakeRemovals()) {
        RemoveClient(removal);
    }
    for (const AcceptId joiner : _peers.TakeAccepted()) {
        StartRoutine(SendOnAccept(joiner));
    }

    // Hands the queued frames over before the transports update. Whatever the message handlers
    // below queue has missed this flush.
    networkSendBuffer.Update(network());
    // Updates each transport created so far, also those that SwitchInfra has made inactive.
    for (const auto& [infra, transport] : networkInfras) {
        transport->Update();
    }

    CheckTimeouts();
    ProcessInternalMessages();
    onUpdate.Raise();
}

void NetworkManager::OnDestroy() {
    // A duplicate is destroyed before it has a transport.
    if (_network != nullptr) {
        _network->OnDestroy();
    }
    SingletonBehaviourDontDestroy::OnDestroy();
}

void NetworkManager::OnApplicationPause(bool paused) {
    if (paused && isOnline()) {
        Log::Info("OnApplicationPause");
        network().Dispose();
    }
}

void NetworkManager::OnApplicationQuit() {
    SingletonBehaviourDontDestroy::OnApplicationQuit();
    for (const auto& [infra, transport] : networkInfras) {
        transport->OnApplicationQuit();
    }
}

void NetworkManager::OnChangeScene() {
    if (isExists()) {
        Instance()->onChangeScene();
    }
}

void NetworkManager::OnChangeHost(bool host) {
    if (host) {
        // A peer that takes over as host must carry the host's id. From then on IsConnected
        // depends on whether it has clients.
        _clientId = kHostClientId;
    }
}

bool NetworkManager::isOnline() {
    // isExists() has to stay in front, since the later terms reach into the instance.
    return isExists() && (IsHost() || Instance()->IsConnected() || Instance()->IsConnecting());
}

bool NetworkManager::isOnlineClient() { return isOnline() && !IsHost(); }

bool NetworkManager::IsHost() { return isExists() && Instance()->isHost(); }

bool NetworkManager::isHost() const { return network().isHost(); }

// 0 is both the host's id and the value before an id arrives, so it proves nothing by itself: a
// peer with id 0 counts as connected only as a host with clients. Any other id, the spectator's
// 255 included, was assigned.
bool NetworkManager::IsConnected() const { return _clientId != kHostClientId || (isHost() && _peers.hasClients()); }

bool NetworkManager::IsConnecting() const { return network().isConnecting(); }

bool NetworkManager::IsConnectedActualy() const { return network().isConnected(); }

bool NetworkManager::isMatchmaking() const { return network().isMatchmaking() && !network().filledRoom(); }

bool NetworkManager::isMatchReady() const {
    // Outside matchmaking a connection is enough; during it the room must also have its full
    // number of players.
    return IsConnected() && (!isMatchmaking() || CurrentPlayerCount() >= MaximumPlayerCount());
}

bool NetworkManager::isBusy() const { return network().isBusy() || safeClosing(); }

bool NetworkManager::isCrossPlatform() const { return isOnline() && _currentNetworkInfra == eNetworkInfra::Photon; }

bool NetworkManager::safeClosing() const { return static_cast<bool>(safeClose); }

// Interleaves the clients, so ids stay unique while client is below MAX_CLIENT. Client 2 with
// local index 1 gets 2 + 1 * 4 + 1 = 7; the final 1 keeps 0 from being a player's id.
int NetworkManager::GetPlayerNetworkId(int client, int localIndex) { return client + localIndex * MAX_CLIENT + 1; }

ClientAndLocalId NetworkManager::NetworkIdToClientAndLocalId(int networkId) {
    if (networkId < 1 || networkId >= NETWORK_ID_ENEMY) {
        return {};
    }
    // Inverts GetPlayerNetworkId: 7 gives (7 - 1) % 4 = 2 for the client and 6 / 4 = 1 for the
    // local index.
    return {.client = (networkId - 1) % MAX_CLIENT, .localIndex = (networkId - 1) / MAX_CLIENT};
}

INetworkTransport& NetworkManager::SwitchInfra(eNetworkInfra infra) {
    // The first call gets past this test because the current value starts as Invarid; network()
    // would have nothing to return then.
    if (infra == _currentNetworkInfra) {
        return network();
    }
    Log::Info("SetInfra:{0}", infra);
    _currentNetworkInfra = infra;

    INetworkTransport& next = GetInfra(infra);
    // The previous transport is only deactivated. It stays in networkInfras and is reused when its
    // turn comes again.
    if (_network != nullptr) {
        _network->SetInfraActive(false);
    }
    _network = &next;
    next.SetInfraActive(true);
    return next;
}

void NetworkManager::SwitchInfraNext() {
    const auto position = std::ranges::find(availableInfra, _currentNetworkInfra) - availableInfra.begin();
    // The remainder wraps from the last entry to the first. With one entry the index is always 0,
    // so once that network is current the call changes nothing.
    SwitchInfra(availableInfra[static_cast<std::size_t>(position + 1) % availableInfra.size()]);
}

int NetworkManager::infraCount() { return static_cast<int>(availableInfra.size()); }

INetworkTransport& NetworkManager::GetInfra(eNetworkInfra infra) {
    std::unique_ptr<INetworkTransport>& transport = networkInfras[infra];
    if (!transport) {
        transport = std::make_unique<NetworkTransportPhoton>();
        Wire(*transport);
    }
    return *transport;
}

void NetworkManager::UseTransport(std::unique_ptr<INetworkTransport> transport) {
    network().SetInfraActive(false);
    network().Dispose();

    Wire(*transport);
    // Taken before the move below empties the pointer. The assignment after it destroys the
    // replaced transport, which _network must no longer point to by then.
    _network = transport.get();
    networkInfras[_currentNetworkInfra] = std::move(transport);
    network().SetInfraActive(true);
}

void NetworkManager::Wire(INetworkTransport& transport) {
    transport.callbacks() = {
        .receivedCallback = std::bind_front(&NetworkManager::OnReceive, this),
        .acceptCallback = std::bind_front(&NetworkManager::OnAccept, this),
        .disconnectCallback = std::bind_front(&NetworkManager::Disconnect, this),
        .onChangeHost = std::bind_front(&NetworkManager::OnChangeHost, this),
        .invitedCallback = std::bind_front(&NetworkManager::OnInvited, this),
        .inviteSccessCallback = std::bind_front(&NetworkManager::OnInviteSccess, this),
    };
}

void NetworkManager::StartHost(const std::string& name, BehaviorAction<bool> result, eGameMode mode, bool restartEnable,
                               bool lobby, const std::string& password) {
    Clear();
    Log::Info("StartHost:{0}:lobby={1}", name, lobby);
    hostName = name;
    restartHostName = restartEnable ? name : std::string();
    // Set after Clear, which turns the mode of a former spectator into Watching.
    _gameMode = mode;
    _sessionType = network().StartHost(name, std::move(result), password, lobby);
}

void NetworkManager::StartHostFriends(const std::string& name) {
    // Only prepares the state for a friend match; no room is opened on the transport here.
    Clear();
    hostName = name;
    _sessionType = eSessionType::FriendMatch;
}

void NetworkManager::StartAuto(eGameMode mode, BehaviorAction<bool> result) {
    Clear();
    // Must precede StartAuto below, so that network() already is the ranked transport.
    SwitchInfra(rankMatchInfra());
    _sessionType = eSessionType::RankMatch;
    _gameMode = mode;
    network().StartAuto(std::move(result));
}

void NetworkManager::StartClient(int serverIndex, BehaviorAction<bool> result) {
    Clear();
    _sessionType = eSessionType::FreeMatch;
    Log::Info("StartClient:{0}", serverIndex);
    network().StartClient(serverIndex, std::move(result));
}

void NetworkManager::StartClient(const MatchUser& match, BehaviorAction<bool> result) {
    Clear();
    _sessionType = eSessionType::FriendMatch;
    Log::Info("StartClient:{0}", match.displayName);
    network().StartClient(match, std::move(result));
}

void NetworkManager::Close(bool /*intended*/) {
    Log::Info("CloseNetwork");
    if (IsConnected()) {
        // The notice carries this peer's own id, so it has to be written before EraseClientId
        // resets it.
        MessageWriter notice = StartMessage(kMsgDisconnectNotice);
        notice.WriteInt16(static_cast<std::int16_t>(_clientId));
        Send(notice, eNetworkChannels::Reliable);
        // Flushes now, because DropQueuedFrames below would discard a notice still waiting for the
        // next OnFrame.
        networkSendBuffer.Update(network());
    }

    for (const int index : _peers.clients()) {
        // Removing the host closes the session from within, which leaves nobody to remove.
        if (_peers.IsClient(index)) {
            RemoveClient({index, eDisconnectReason::General});
        }
    }

    // Needs the old id too: after EraseClientId this would look up client 0 instead.
    basicProfiles.erase(_clientId);
    EraseClientId();
    network().Dispose();
    _peers.Clear();
    DropQueuedFrames();
    hostName.clear();
}

void NetworkManager::SafeClose() {
    // While a close is pending, further calls do nothing.
    if (!safeClosing()) {
        safeClose = StartRoutine(CloseWhenIdle());
    }
}

Routine NetworkManager::CloseWhenIdle() {
    // Asks the transport and not isBusy(), which also counts a pending safe close and would make
    // this routine wait for itself.
    while (network().isBusy()) {
        co_await NextFrame{};
    }
    Close(true);
}

void NetworkManager::ClearSession() {
    if (network().ClearSession()) {
        Clear();
    } else {
        Close(true);
    }
}

void NetworkManager::CloseAllClient() {
    for (const int index : _peers.clients()) {
        CloseIndex(index, true);
    }
    _peers.ClearClients();
}

// Resets what belongs to one session but leaves the transport, the registered handlers and
// hostName alone.
void NetworkManager::Clear() {
    Log::Info("Clear");
    EraseClientId();
    _peers.Clear();
    _warnings.Clear();
    _notes.Clear();
    DropQueuedFrames();
    basicProfiles.clear();
    _filledOnce = false;
}

void NetworkManager::EraseClientId() {
    // Has to look before the id is reset, since IsWatching compares the id with 255. The mode then
    // keeps the fact that this peer was a spectator.
    if (IsWatching()) {
        _gameMode = eGameMode::Watching;
    }
    _clientId = kHostClientId;
}

void NetworkManager::DropQueuedFrames() {
    networkSendBuffer.Clear();
    // The receiving side fills this queue from another thread, so it is touched only under the
    // lock.
    const std::scoped_lock lock(_receivedMutex);
    _receivedData.clear();
}

}  // namespace zentrox
