#include "online/transport/network_transport_photon.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/settings/builtin_settings.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "screens/lobby/ui_dialog_network.h"

namespace zentrox {

using enum LocalizedTextKey;
namespace {

/// The one transport that the account client names the player to.
NetworkTransportPhoton* current = nullptr;

std::string Flag(bool value) { return value ? "True" : "False"; }

/// The host part of "http://HOST:PORT/...".
std::string HostOf(const std::string& url) {
    std::string rest = url;
    if (const auto scheme = rest.find("://"); scheme != std::string::npos) {
        rest = rest.substr(scheme + 3);
    }
    rest = rest.substr(0, rest.find('/'));
    if (rest.starts_with('[')) {
        return rest.substr(0, rest.find(']') + 1);
    }
    return rest.substr(0, rest.rfind(':'));
}

RelayCredentials AccountCredentials() {
    RelayCredentials credentials{.userId = Accounts::OnileUserId(), .nickname = Accounts::UserName()};
    if (PlayfabAccount* account = Accounts::client()) {
        credentials.token = account->photonAuthToken();
    }
    return credentials;
}

/// What a refusal of the relay's means to the player: the key of its text, which for some refusals depends on the
/// request refused (a null key is the `otherwise` one).
struct RefusalText {
    relay::Failure failure;
    const char* otherwise;
    const char* atLogin = nullptr;
    const char* atJoin = nullptr;
    const char* atCreate = nullptr;
};

constexpr RefusalText kRefusalTexts[] = {
    {.failure = relay::Failure::NotAuthorized, .otherwise = "ONLINE_RELAY_SESSION"},
    {.failure = relay::Failure::WrongVersion, .otherwise = "ONLINE_RELAY_VERSION"},
    // At the login the one request that the relay may not take is the region.
    {.failure = relay::Failure::BadMessage, .otherwise = "ONLINE_RELAY_REQUEST", .atLogin = "ONLINE_RELAY_REGION"},
    {.failure = relay::Failure::NameTaken, .otherwise = "ONLINE_RELAY_REQUEST", .atCreate = "ONLINE_ROOM_NAME_TAKEN"},
    {.failure = relay::Failure::NotFound, .otherwise = "ONLINE_ROOM_UNREACHABLE", .atJoin = "ONLINE_ROOM_GONE"},
    {.failure = relay::Failure::Full, .otherwise = "ONLINE_ROOM_FULL"},
    {.failure = relay::Failure::Closed, .otherwise = "ONLINE_ROOM_CLOSED"},
    // Told as a refusal, it ends the link of a player who guessed too often.
    {.failure = relay::Failure::WrongPassword, .otherwise = "ONLINE_RELAY_PASSWORDS", .atJoin = "ONLINE_JOINFAILED"},
    {.failure = relay::Failure::TooMany,
     .otherwise = "ONLINE_ROOM_LIMIT",
     .atLogin = "ONLINE_RELAY_FULL",
     .atJoin = "ONLINE_RELAY_PASSWORDS"},
    {.failure = relay::Failure::Unavailable, .otherwise = "ONLINE_RELAY_DIRECTORY", .atLogin = "ONLINE_RELAY_ACCOUNTS"},
};

/// The key of the text that tells what the relay's refusal of `request` means to the player; a refusal that the
/// player cannot act on reads as a request that went wrong.
const char* FailureKey(relay::Request request, relay::Failure failure) {
    const auto text = std::ranges::find(kRefusalTexts, failure, &RefusalText::failure);
    if (text == std::end(kRefusalTexts)) {
        return "ONLINE_RELAY_REQUEST";
    }
    const char* particular = request == relay::Request::Hello        ? text->atLogin
                             : request == relay::Request::JoinRoom   ? text->atJoin
                             : request == relay::Request::CreateRoom ? text->atCreate
                                                                     : nullptr;
    return particular != nullptr ? particular : text->otherwise;
}

}  // namespace

NetworkTransportPhoton::NetworkTransportPhoton(std::string relayAddress, CredentialSource credentials)
    : _relayAddress(std::move(relayAddress)),
      _credentials(credentials ? std::move(credentials) : CredentialSource(AccountCredentials)) {
    current = this;
}

NetworkTransportPhoton::~NetworkTransportPhoton() {
    if (current == this) {
        current = nullptr;
    }
}

void NetworkTransportPhoton::SetUerName(const std::string& name) {
    if (current) {
        current->_client.SetNickname(name);
    }
}

std::string NetworkTransportPhoton::UserId() { return Accounts::OnileUserId(); }

int32_t NetworkTransportPhoton::GameVersion() {
    // Builds of other versions never meet in a lobby or a room.
    return BuiltinSettings::BuildVersionCheck(7) ? BuiltinSettings::BuildVersion() : 0;
}

std::string NetworkTransportPhoton::RelayAddress() const {
    if (!_relayAddress.empty()) {
        return _relayAddress;
    }
    if (!commandLineRelay.empty()) {
        return commandLineRelay;
    }
    if (const std::string setting = PlayerPrefsWrapper::GetString(kRelaySetting); !setting.empty()) {
        return setting;
    }
    PlayfabAccount* account = Accounts::client();
    if (const std::string local = account ? account->service().localRelayAddress() : ""; !local.empty()) {
        return local;
    }
    const std::string host = account ? HostOf(account->service().serverUrl()) : "";
    const std::string told = account && account->service().session() ? account->service().session()->relayAddress : "";
    if (told.starts_with(':')) {
        return (host.empty() ? std::string("127.0.0.1") : host) + told;
    }
    if (!told.empty()) {
        return told;
    }
    return (host.empty() ? std::string("127.0.0.1") : host) + ":" + std::to_string(relay::kDefaultPort);
}

void NetworkTransportPhoton::Login(std::function<void(bool)> result) { TryLogin(std::move(result)); }

bool NetworkTransportPhoton::TryLogin(std::function<void(bool)> result) {
    Log::Info("Photon Login:{0}", Flag(isConnectedMaster()));
    if (isConnectedMaster()) {
        if (result) {
            result(true);
        }
        return true;
    }
    if (PlayerPrefsWrapper::HasKey(prefsReagion)) {
        _prefferedRegion = PlayerPrefsWrapper::GetString(prefsReagion);
    }
    RelayCredentials credentials = _credentials();
    Log::Info("Photon UserId:{0}", credentials.userId);
    if (credentials.userId.empty()) {
        if (result) {
            result(false);
        }
        return false;
    }
    if (_client.isDisconnecting()) {
        // The link that is closing cannot carry the login: it starts once the relay has let that link go.
        reLogin = std::move(result);
        return true;
    }
    credentials.region = _prefferedRegion;
    credentials.gameVersion = GameVersion();
    _loginCallback = std::move(result);
    if (!_client.isConnected() && !_client.Connect(RelayAddress(), credentials)) {
        Log::Warning("The relay's address {0} is not HOST:PORT", RelayAddress());
        UnreachableDialog();
        std::function<void(bool)> failed = std::exchange(_loginCallback, nullptr);
        if (failed) {
            failed(false);
        }
        return false;
    }
    return true;
}

bool NetworkTransportPhoton::isConnectedMaster() const {
    return _client.isConnectedAndReady() && !_client.isDisconnecting();
}

std::string NetworkTransportPhoton::cloudRegion() const {
    // Between the links of a lobby, a room or a fetch of the followed players, the region is the last one's.
    const std::string& region = _client.region().empty() ? _client.lastRegion() : _client.region();
    return _prefferedRegion.empty() ? Format("Auto({0})", region) : region;
}

void NetworkTransportPhoton::SetRegion(const std::string& region, std::function<void(bool)> result) {
    const std::string connectedTo = _client.region();
    if (region != _prefferedRegion) {
        _prefferedRegion = region;
        PlayerPrefsWrapper::SetString(prefsReagion, region);
        PlayerPrefsWrapper::Save();
    }
    if (connectedTo.empty() && !_client.isConnected()) {
        TryLogin(std::move(result));
        return;
    }
    reLogin = std::move(result);
    Dispose();
}

void NetworkTransportPhoton::Dispose() {
    if (_client.isConnected()) {
        if (_inRoom) {
            // Leaving by the disconnect is reported here, once; the disconnect that follows reports nothing more.
            _inRoom = false;
            if (infraActive()) {
                RaiseDisconnect(0, eDisconnectReason::SelfLeftRoom);
            }
        }
        _client.Disconnect();
    }
    SetMatchVisibility(eVisibilty::Public);
    clientIdToPlayer.clear();
    _filled = false;
    _isHost = false;
    _isConnecting = false;
    if (startHostCallback) {
        StartHostCallback(false);
    }
}

bool NetworkTransportPhoton::Close(int client) {
    if (client == 0) {
        Dispose();
        return true;
    }
    return false;
}

void NetworkTransportPhoton::SetInfraActive(bool active) {
    if (!active) {
        Dispose();
    }
    NetworkTransportBase::SetInfraActive(active);
}

void NetworkTransportPhoton::Update() {
    _client.Service();
    if (const bool linked = _client.isConnected(); linked != _linkedHold.isHeld()) {
        _linkedHold = linked ? RealTimeHold::Begin() : RealTimeHold{};
    }
    if (_listDeadline >= 0 && Time::unscaledNow() >= _listDeadline) {
        _listDeadline = -1;
        if (roomListUpdateCount == 0 && _actionGetMatches) {
            _actionGetMatches->Do(std::nullopt);
        }
    }
}

void NetworkTransportPhoton::ErrorDialog(const std::string& message) {
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(Format(Localization::Get(ERROR_NETWORK), message), {});
    }
}

std::string NetworkTransportPhoton::FailureText(relay::Request request, relay::Failure failure) {
    return Localization::Get(FailureKey(request, failure));
}

void NetworkTransportPhoton::OnConnectedToMaster() {
    Log::Info("OnConnectedToMaster:{0}", _client.userId());
    PlayerPrefsWrapper::SetString("PhotonUserId", _client.userId());
    if (std::function<void(bool)> login = std::exchange(_loginCallback, nullptr)) {
        login(true);
    }
}

void NetworkTransportPhoton::UnreachableDialog() {
    if (!UIDialogNetwork::isActive()) {
        ErrorDialog(Localization::Get("ONLINE_RELAY_UNREACHABLE"));
    }
}

void NetworkTransportPhoton::OnDisconnected(RelayDisconnectCause cause) {
    // A login that never reached the relay would otherwise end in silence: the screen that asked only goes back.
    // A refusal has said why already, and a disconnect asked for needs no word.
    const bool isUnreachable = cause == RelayDisconnectCause::CannotConnect ||
                               cause == RelayDisconnectCause::TimedOut ||
                               cause == RelayDisconnectCause::ServerDisconnected;
    std::function<void(bool)> login = std::exchange(_loginCallback, nullptr);
    if (login) {
        if (isUnreachable) {
            UnreachableDialog();
        }
        login(false);
    }
    Log::Info("OnDisconnected:{0}", EnumName(cause));
    // A list that the relay can no longer keep up to date is not shown as if it stood: its screen says that the
    // search lost its connection. A failed login has said so already, and a link closed on purpose has ended the
    // search.
    if (!login && _actionGetMatches && !_inRoom && cause != RelayDisconnectCause::ClientDisconnected) {
        _listDeadline = -1;
        _actionGetMatches->Do(std::nullopt);
    }
    _isHost = false;
    _isConnecting = false;
    _matchInfos.reset();
    DisconnectZero(eDisconnectReason::General);
    if (joinRoomCallback) {
        JoinRoomCallback(false);
    }
    // A room asked for as the link went has not been made; its screen stops waiting.
    if (startHostCallback) {
        StartHostCallback(false);
    }
    // The other causes reach the player through the session's own end of the match.
    if (cause == RelayDisconnectCause::ServerFull) {
        ErrorDialog(FailureText(relay::Request::Hello, relay::Failure::TooMany));
    }
    if (std::function<void(bool)> again = std::exchange(reLogin, nullptr)) {
        TryLogin(std::move(again));
    }
}

void NetworkTransportPhoton::OnAuthenticationFailed(relay::Failure failure, const std::string& message) {
    Log::Warning("Refused:{0}:{1}", relay::FailureName(failure), message);
    ErrorDialog(FailureText(relay::Request::Hello, failure));
}

std::string NetworkTransportPhoton::debugString() const {
    return Format("relay {0} region {1} room {2} host {3} clients {4}", RelayAddress(), _client.region(),
                  _client.room() ? _client.room()->name : "-", Flag(_isHost), clientIdToPlayer.size());
}

}  // namespace zentrox
