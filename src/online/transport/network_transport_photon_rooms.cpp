// Hosting, joining, the room list and rank matching.

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/localization/localization.h"
#include "framework/match/match_rule.h"
#include "framework/settings/builtin_settings.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/transport/network_transport_photon.h"
#include "online/transport/photon_filter.h"
#include "screens/lobby/ui_dialog_network.h"

namespace zentrox {

using enum LocalizedTextKey;
namespace {

/// Where rank rooms wait, apart from the rooms of the list; its filter sees only the rank properties.
const relay::Lobby sqlLobby{"customSqlLobby", relay::LobbyType::SqlFilter};
// StartAuto has to publish the score and the mode under exactly these keys, because its filter
// text compares them by name.
const std::vector<std::string> rankPropertiesForLobby{NetworkTransportPhoton::RANK_PROP_KEY,
                                                      NetworkTransportPhoton::MODE_PROP_KEY};

// The running session's mode, or Versus while there is no session, so rooms can be listed and made
// before one exists.
eGameMode SessionMode() {
    const Ref<NetworkManager> session = NetworkManager::Instance();
    return session ? session->gameMode() : eGameMode::Versus;
}

/// A property's value as an integer; none for text that is not a decimal int32.
std::optional<int32_t> AsInt(const relay::PropertyValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        return *number;
    }
    const std::string& text = std::get<std::string>(value);
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to be consumed: "12" gives 12, while "12a", an empty text and a number
    // beyond int32 give none.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return parsed;
}

/// The game mode that a room name ends with, when its last character is a digit.
std::optional<eGameMode> GameModeOfName(const std::string& name) {
    if (name.empty() || name.back() < '0' || name.back() > '9') {
        return std::nullopt;
    }
    // A digit at or above eGameMode::Num is refused before the cast, so the result is a mode below
    // that bound.
    const int mode = name.back() - '0';
    if (mode >= static_cast<int>(eGameMode::Num)) {
        return std::nullopt;
    }
    return static_cast<eGameMode>(mode);
}

}  // namespace

std::string NetworkTransportPhoton::GetDisplayName(const std::string& roomName) {
    // Searching from the end keeps an "@" that the player typed: "a@b@1234:0" shows as "a@b".
    const auto at = roomName.rfind('@');
    return at == std::string::npos ? roomName : roomName.substr(0, at);
}

std::string NetworkTransportPhoton::GetRankRangeFilter(int score, int range) {
    PhotonFilter fixed;
    return fixed.GetFilter(3, score, range);
}

// Builds what RoomListToMatch reads on the searching side, so keys and value formats have to agree
// in both. A filter of key 0 and value 3 travels as the texts "0" and "3".
relay::Properties NetworkTransportPhoton::GetCustomProp(bool lobby) const {
    relay::Properties properties;
    const bool current = BuiltinSettings::BuildVersionCheck(9);
    if (current) {
        properties.emplace_back("mode", static_cast<int32_t>(SessionMode()));
    }
    if (_filters) {
        for (const auto& [key, value] : *_filters) {
            // With the version check passed, a filter of value 0 is not published; a searcher
            // treats the missing key as a fit.
            if (!current || value != 0) {
                properties.emplace_back(std::to_string(key), std::to_string(value));
            }
        }
    }
    if (!lobby) {
        // A room that is not public carries its owner's user id, by which RoomListToMatch shows it
        // only to those who follow the owner.
        properties.emplace_back("private", _client.userId());
    }
    // The password stays on the relay, which lists only that there is one.
    return properties;
}

// Names the properties that the room list carries. All filter keys are named, even those whose
// value 0 keeps them out of GetCustomProp, and "private" is named for public rooms too.
std::vector<std::string> NetworkTransportPhoton::customRoomPropForLobby() const {
    std::vector<std::string> names;
    if (_filters) {
        for (const auto& [key, value] : *_filters) {
            names.push_back(std::to_string(key));
        }
    }
    if (BuiltinSettings::BuildVersionCheck(9)) {
        names.insert(names.end(), {"mode", "private"});
    }
    return names;
}

void NetworkTransportPhoton::SetupRoomCustomProperties() {
    // Only the master of a room publishes. At other times the filter just stays in _filters and
    // goes out with the next room that StartHost makes.
    if (_client.inRoom() && _client.isMaster()) {
        _client.SetRoomProperties(GetCustomProp(matchVisibility() == eVisibilty::Public));
    }
}

void NetworkTransportPhoton::SetFilter(const std::optional<RoomFilter>& filter) {
    _filters = filter;
    SetupRoomCustomProperties();
}

void NetworkTransportPhoton::SetMatchMode(eGameMode mode) {
    if (_client.inRoom() && _client.isMaster()) {
        _client.SetRoomProperties({{"mode", static_cast<int32_t>(mode)}});
    }
}

void NetworkTransportPhoton::SetFilledRoom(bool filled) {
    // An unchanged state publishes nothing.
    if (filled == _filled) {
        return;
    }
    _filled = filled;
    Log::Info("OnFilled");
    // A filled room is announced as Watching, so searchers of another mode drop it at the "mode"
    // comparison in RoomListToMatch; the session's own mode brings it back.
    SetMatchMode(filled ? eGameMode::Watching : SessionMode());
}

bool NetworkTransportPhoton::SetMatchOpened(bool open) {
    if (!_isHost || !_client.inRoom()) {
        return false;
    }
    Log::Info("SetMatchOpened:{0}", open ? "True" : "False");
    _client.SetRoomOpen(open);
    return true;
}

bool NetworkTransportPhoton::isMatchmaking() const { return _isHost && _client.inRoom() && _client.room()->open; }

bool NetworkTransportPhoton::isConnected() const { return _client.inRoom() && _client.room()->actors.size() > 1; }

void NetworkTransportPhoton::StartHostCallback(bool result) {
    // Takes the callback out before running it, so it is answered at most once and may itself
    // start a new request that stores another.
    if (auto callback = std::exchange(startHostCallback, std::nullopt)) {
        callback->Do(result);
    }
}

void NetworkTransportPhoton::JoinRoomCallback(bool result) {
    if (auto callback = std::exchange(joinRoomCallback, std::nullopt)) {
        callback->Do(result);
    }
}

// Runs in up to three passes: it logs in, leaves the lobby, and then creates the room, each
// earlier pass calling it again when its step is done. The return value is the same in every case;
// success or failure arrives only through result.
eSessionType NetworkTransportPhoton::StartHost(const std::string& name, BehaviorAction<bool> result,
                                               const std::string& password, bool lobby) {
    // A flag left from an earlier room would make SetFilledRoom(true) look like no change in the
    // new one.
    _filled = false;
    if (!isConnectedMaster()) {
        const bool started = TryLogin([this, name, result, password, lobby](bool success) {
            if (success) {
                StartHost(name, result, password, lobby);
            } else {
                result.Do(false);
            }
        });
        (void)started;  // a failure has already answered
        return eSessionType::FreeMatch;
    }
    if (_client.inLobby()) {
        // The request resumes once the relay reports the lobby left; an empty name is kept as a request too.
        hostWaitArg = name;
        hostWaitLobby = lobby;
        startHostCallback = result;
        _pass = password;
        _hostWaiting = true;
        // Asked for last, because OnLeftLobby picks up the name, visibility, password and callback
        // stored above.
        _client.LeaveLobby();
        return eSessionType::FreeMatch;
    }
    _pass = password;
    // Set before the room exists, since SetupRoomCustomProperties later derives the "private"
    // property from this visibility.
    SetMatchVisibility(lobby ? eVisibilty::Public : eVisibilty::Friend);
    const eGameMode mode = SessionMode();
    const Ref<NetworkManager> session = NetworkManager::Instance();
    // A player limit of 0 stands for no limit, which is how RoomListToMatch reads it when it drops
    // full rooms.
    relay::RoomOptions options{
        .maxPlayers = mode == eGameMode::Versus ? 0 : (session ? session->MaximumClientCount() : 0),
        .properties = GetCustomProp(lobby),
        .lobbyProperties = customRoomPropForLobby(),
        .password = password,
    };
    const std::string& userId = _client.userId();
    // Name "Arena", user id "abcd1234" and mode 1 give "Arena@1234:1". GetDisplayName cuts at the
    // last "@" and GameModeOfName reads the last digit, so this format must keep both, with modes
    // of one digit.
    const std::string roomName = Format(
        "{0}@{1}:{2}", name, userId.size() > 4 ? userId.substr(userId.size() - 4) : userId, static_cast<int>(mode));
    if (_client.CreateRoom(roomName, options)) {
        // Stored only when the request went out; a request refused on the spot answers here and
        // leaves no callback behind. OnCreatedRoom or OnCreateRoomFailed gives the later answer.
        startHostCallback = result;
        _isHost = true;
    } else {
        result.Do(false);
    }
    return eSessionType::FreeMatch;
}

void NetworkTransportPhoton::OnLeftLobby() {
    if (std::exchange(_hostWaiting, false)) {
        // The waiting callback is taken out first, because StartHost either stores it again or
        // answers it itself.
        std::optional<BehaviorAction<bool>> callback = std::exchange(startHostCallback, std::nullopt);
        StartHost(std::exchange(hostWaitArg, {}), callback.value_or(BehaviorAction<bool>{}), _pass, hostWaitLobby);
    }
    // The indices that StartClient takes refer to this list, so it goes with the lobby and a join
    // by index fails until a new list arrives.
    _matchInfos.reset();
}

void NetworkTransportPhoton::OnCreatedRoom() {
    _inRoom = true;
    Log::Info("OnCreatedRoom");
    StartHostCallback(true);
    // Publishes once more, because a filter set between the request and this answer was only
    // stored: SetupRoomCustomProperties does nothing outside a room.
    SetupRoomCustomProperties();
}

void NetworkTransportPhoton::OnCreateRoomFailed(relay::Failure failure, const std::string& message) {
    Log::Info("OnCreateRoomFailed:{0}", message);
    StartHostCallback(false);
    _isHost = false;
    ErrorDialog(FailureText(relay::Request::CreateRoom, failure));
}

void NetworkTransportPhoton::JoinLobby() {
    Log::Info("JoinLobby");
    _client.JoinLobby();
}

bool NetworkTransportPhoton::GetMatches(BehaviorAction<MatchList> callback, bool /*friendsOnly*/) {
    // Stored before the login, as both the failure below and the first room list answer through
    // it.
    _actionGetMatches = callback;
    if (!isConnectedMaster()) {
        return TryLogin([this](bool success) {
            if (success) {
                JoinLobby();
            } else if (_actionGetMatches) {
                _actionGetMatches->Do(std::nullopt);
            }
        });
    }
    if (_client.inLobby()) {
        // The last list is filtered again with the present filters and answers at once, but only
        // if a room is left; otherwise the search waits for the next list.
        if (rawRoomList && RoomListToMatch(*rawRoomList, true)) {
            return true;
        }
        roomListUpdateCount = 0;
        // Unscaled time keeps the wait independent of the game's time scale. With kListWait at 5,
        // a search begun at 100 runs out at 105.
        _listDeadline = Time::unscaledNow() + kListWait;
        return true;
    }
    JoinLobby();
    return true;
}

void NetworkTransportPhoton::OnRoomListUpdate(const std::vector<relay::RoomListing>& rooms) {
    Log::Info("OnRoomListUpdate");
    // The unfiltered list is kept so that a later GetMatches can apply other filters to it.
    rawRoomList = rooms;
    RoomListToMatch(rooms, false);
}

// Turns the relay's listings into the matches this player may see and hands them to the waiting
// search. False means nobody was answered, either because no search waits or because onlyActive is
// set and no room was left.
bool NetworkTransportPhoton::RoomListToMatch(const std::vector<relay::RoomListing>& rooms, bool onlyActive) {
    ++roomListUpdateCount;
    const eGameMode mode = SessionMode();
    const bool current = BuiltinSettings::BuildVersionCheck(9);
    std::vector<MatchInfo> kept;
    for (const relay::RoomListing& room : rooms) {
        // Closed and full rooms go first: 2 players of 2 drop a room, while a limit of 0 never
        // counts as full.
        if (!room.open || (room.maxPlayers != 0 && room.playerCount >= room.maxPlayers)) {
            continue;
        }
        // Properties that other software wrote as something other than a decimal integer drop the room.
        RoomFilter filters;
        bool readable = true;
        for (const auto& [key, value] : room.properties) {
            int32_t number = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
            if (error != std::errc{} || end != key.data() + key.size()) {
                // Only keys that are entirely a number are filters; "mode" and "private" are
                // skipped here and read further down.
                continue;  // not a filter key
            }
            const std::optional<int32_t> parsed = AsInt(value);
            if (!parsed) {
                readable = false;
                break;
            }
            filters.emplace_back(number, *parsed);
        }
        if (!readable) {
            continue;
        }
        bool fits = true;
        if (_filters) {
            for (const auto& [key, wanted] : *_filters) {
                const auto found = std::ranges::find(filters, key, &RoomFilter::value_type::first);
                // A wanted value of 0 accepts anything, and so does a room without the key.
                // Wanting 2 under a key drops a room that has 1 there, but keeps one that has 2 or
                // does not name the key.
                if (wanted != 0 && found != filters.end() && found->second != wanted) {
                    fits = false;
                }
            }
        }
        if (!fits) {
            continue;
        }
        MatchInfo info;
        const std::optional<eGameMode> nameMode = GameModeOfName(room.name);
        if (nameMode) {
            info.gameMode = *nameMode;
        }
        if (current) {
            const relay::PropertyValue* roomMode = relay::FindProperty(room.properties, "mode");
            // A missing "mode" lets the room pass, while one that does not read becomes -1 and
            // drops it.
            const std::optional<int32_t> modeValue = roomMode ? AsInt(*roomMode) : std::optional<int32_t>(0);
            if (roomMode && modeValue.value_or(-1) != static_cast<int32_t>(mode)) {
                continue;
            }
            if (const relay::PropertyValue* owner = relay::FindProperty(room.properties, "private")) {
                const auto* ownerId = std::get_if<std::string>(owner);
                // The owner's id has to be text and belong to a followed user, else the room stays
                // hidden.
                if (!ownerId || !followFriends().Contains(*ownerId)) {
                    continue;
                }
            }
        } else if (nameMode != mode) {
            // Without the version check the digit at the end of the name decides, and a name
            // without a valid one is dropped.
            continue;
        }
        info.hasPassword = room.hasPassword;
        info.lobbyId = room.name;
        info.displayName = NetworkManager::MaskProfanityWords(GetDisplayName(room.name));
        info.memberCount = room.playerCount;
        // Filter key 0 holds the match rule. The count shown follows from that rule and not from
        // the room's own limit; a room without the key shows 2.
        const auto rule = std::ranges::find(filters, 0, &RoomFilter::value_type::first);
        // Open seats take four as a tag match does.
        const bool ofFour = rule != filters.end() &&
                            (rule->second == ToInt(eMatchRule::Vs_Tag) || rule->second == ToInt(eMatchRule::Variable));
        info.maxCount = ofFour ? 4 : 2;
        info.m_Filters = std::move(filters);
        kept.push_back(std::move(info));
    }
    if (!_actionGetMatches) {
        return false;
    }
    if (onlyActive && kept.empty()) {
        return false;
    }
    // Stored before the callback runs, so that a join by index from inside it refers to the same
    // list, in the same order.
    _matchInfos = kept;
    _actionGetMatches->Do(kept);
    return true;
}

void NetworkTransportPhoton::StopGetMatches() {
    if (_client.inLobby()) {
        _client.LeaveLobby();
    }
    // A room being made or joined keeps the connection.
    if (!_client.inRoom() && !_isConnecting && !_hostWaiting && !startHostCallback) {
        // Four things hold the link: a room, a join in progress, a host request waiting for the
        // lobby, and a room creation not yet answered.
        _client.Disconnect();
    }
    // A list that still arrives after this finds no callback, and RoomListToMatch answers nobody.
    _actionGetMatches.reset();
    _listDeadline = -1;
}

// The index counts in the list last handed to the search. Without a list, or with an index outside
// it, the join fails at once.
void NetworkTransportPhoton::StartClient(int index, BehaviorAction<bool> result) {
    _isHost = false;
    if (_matchInfos && index >= 0 && index < std::ssize(*_matchInfos)) {
        // The relay checks the password; a wrong one is refused with the same dialog.
        StartClient(static_cast<const MatchUser&>((*_matchInfos)[static_cast<std::size_t>(index)]), result);
        return;
    }
    result.Do(false);
}

void NetworkTransportPhoton::StartClient(const MatchUser& user, BehaviorAction<bool> result) {
    if (!isConnectedMaster()) {
        // User and result are captured by value, because the login ends after this call has
        // returned.
        TryLogin([this, user, result](bool success) {
            if (success) {
                StartClient(user, result);
            } else {
                result.Do(false);
            }
        });
        return;
    }
    // One join at a time: a second one is refused while the first is pending, and so is one made
    // from a room that has other players.
    if (_isConnecting || isConnected()) {
        result.Do(false);
        return;
    }
    _isHost = false;
    if (_client.inLobby()) {
        _client.LeaveLobby();
    }
    Log::Info("Join:{0}", user.lobbyId);
    // Joining a followed user's room asks for the password as much as joining from the list.
    if (_client.JoinRoom(user.lobbyId, NetworkManager::joinPassword)) {
        SetMatchVisibility(eVisibilty::Public);
        // Holds until the room is joined, the join fails or a room is left; meanwhile
        // StopGetMatches keeps the link.
        _isConnecting = true;
        joinRoomCallback = result;
    } else {
        result.Do(false);
    }
}

void NetworkTransportPhoton::OnJoinedRoom() {
    // Actor numbers belong to one room, so indices from the room before must not survive into this
    // one.
    clientIdToPlayer.clear();
    _inRoom = true;
    _isConnecting = false;
    const relay::RoomState& room = *_client.room();
    for (const relay::Actor& actor : room.actors) {
        // Leaves out the local actor and any other actor under the same user id.
        if (actor.number != room.localActor && actor.userId != _client.userId()) {
            AddPlayerCache(actor);
            Log::Info("RoomUser:{0}:{1}", actor.nickname, actor.userId);
        }
    }
    // Taken from the room and not from the request, because after StartAuto only the relay knows
    // whether this player joined a room or opened one.
    _isHost = room.masterActor == room.localActor;
    // The host may have published its list before this player came in; later changes arrive
    // through OnRoomPropertiesUpdate.
    ReadClientIndices();
    // Answered after the role and the indices are set, so the callback can ask isHost or send at
    // once.
    JoinRoomCallback(true);
    OnUpdateMatchUser();
}

void NetworkTransportPhoton::OnJoinRoomFailed(relay::Failure failure, const std::string& message) {
    JoinRoomCallback(false);
    // A wrong password gets its own confirmation in the network dialog; other failures go through
    // the general error text.
    if (failure == relay::Failure::WrongPassword) {
        if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
            dialog->PutConfirm(Localization::Get(ONLINE_JOINFAILED), {});
        }
    } else {
        ErrorDialog(FailureText(relay::Request::JoinRoom, failure));
    }
    Log::Warning("Join Failed:{0}", message);
    _isConnecting = false;
}

void NetworkTransportPhoton::StartAuto(BehaviorAction<bool> result) {
    if (!isConnectedMaster()) {
        TryLogin([this, result](bool success) {
            if (success) {
                StartAuto(result);
            } else {
                result.Do(false);
            }
        });
        return;
    }
    // The relay either finds a waiting room or makes one, so the same result is stored for both
    // outcomes.
    joinRoomCallback = result;
    startHostCallback = result;
    const std::optional<PhotonFilter> filter = PhotonFilter::FromJson(Accounts::photonFilter());
    const int score = Accounts::rankMatchScore();
    // The room made when none fits has to satisfy other players' searches, so it carries this
    // player's score and mode. Without a filter record the mode is 3, the same value that the
    // fallback text below asks for.
    relay::RoomOptions options{
        .maxPlayers = 2,
        .properties = {{RANK_PROP_KEY, score}, {MODE_PROP_KEY, filter ? filter->gameMode() : 3}},
        .lobbyProperties = rankPropertiesForLobby,
    };
    const std::string text = filter ? filter->GetFilter(score) : GetRankRangeFilter(score, 5000) + ";C1 = 3";
    Log::Info("StartAuto:{0}", text);
    if (_client.inLobby()) {
        _client.LeaveLobby();
    }
    if (!_client.JoinRandomOrCreateRoom(sqlLobby, text, options)) {
        JoinRoomCallback(false);
        // Dropped without an answer, because the result has just been told through the join
        // callback.
        startHostCallback.reset();
    }
}

void NetworkTransportPhoton::OnJoinRandomFailed(relay::Failure failure, const std::string& message) {
    Log::Info("OnJoinRandomFailed:{0}", message);
    _isConnecting = false;
    _isHost = false;
    ErrorDialog(FailureText(relay::Request::JoinRandomOrCreate, failure));
    // Runs after the flags are cleared, so a callback that tries another join is not refused as
    // still connecting.
    JoinRoomCallback(false);
}

}  // namespace zentrox
