// Followed users, the friend lookup, and the players met in rooms.

#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "net/network_manager.h"
#include "online/transport/network_transport_photon.h"
#include "screens/lobby/ui_friend_add.h"

namespace zentrox {

// Loads the list on first use and keeps it, so later calls return the same object and changes to
// it reach the preferences only through SaveFollow.
NetworkUsers& NetworkTransportPhoton::followFriends() {
    if (_followFriends) {
        return *_followFriends;
    }
    const std::string stored = PlayerPrefsWrapper::GetString(friendKey);
    if (!stored.empty()) {
        _followFriends = NetworkUsers::FromJson(stored);
        if (_followFriends) {
            _followFriends->RemoveDeplicate(UserId());
        } else {
            Log::Warning("The followed users do not read; the list starts empty");
        }
    }
    if (!_followFriends) {
        // Nothing stored and text that does not read both end in an empty list, so the reference
        // returned is valid in each case.
        _followFriends.emplace();
    }
    return *_followFriends;
}

void NetworkTransportPhoton::SaveFollow() {
    PlayerPrefsWrapper::SetString(friendKey, followFriends().ToJson());
    PlayerPrefsWrapper::Save();
}

void NetworkTransportPhoton::AddFriends(const std::vector<NetworkUser>& users) {
    // Users who are now followed leave the list of players met, so DisconnectedPostProcess does
    // not offer them again.
    std::erase_if(cachedlayers, [&](const NetworkUser& met) {
        return std::ranges::find(users, met.userId, &NetworkUser::userId) != users.end();
    });
    followFriends().AddUsers(users);
    SaveFollow();
}

void NetworkTransportPhoton::RemoveFriend(const NetworkUser& user) {
    // Matches by user id alone; the nickname may have changed since the user was followed.
    std::erase_if(followFriends().users, [&](const NetworkUser& followed) { return followed.userId == user.userId; });
    SaveFollow();
}

// Answers with none when the login or the request fails, and with an empty list when nobody is
// followed, so the caller can tell the two apart. While not logged in it logs in first and then
// calls itself again.
void NetworkTransportPhoton::GetFriends(BehaviorAction<MatchList> callback) {
    if (!isConnectedMaster()) {
        TryLogin([this, callback](bool success) {
            if (success) {
                GetFriends(callback);
            } else {
                callback.Do(std::nullopt);
            }
        });
        return;
    }
    if (followFriends().users.empty()) {
        callback.Do(std::vector<MatchInfo>{});
        return;
    }
    std::vector<std::string> ids;
    for (const NetworkUser& user : followFriends().users) {
        ids.push_back(user.userId);
    }
    if (ids.size() > relay::kMaxFriendQuery) {
        // Followed users beyond the relay's limit for one query are left out, in list order, and
        // get no record in the answer.
        ids.resize(relay::kMaxFriendQuery);
    }
    if (_client.FindFriends(ids)) {
        Log::Info("FindFriends...{0}", ids.size());
        findFriendCallback = callback;
    } else {
        Log::Info("FindFriends Failed{0}", ids.size());
        callback.Do(std::nullopt);
    }
}

void NetworkTransportPhoton::OnFriendListUpdate(const std::vector<relay::FriendInfo>& friends) {
    if (!findFriendCallback) {
        return;
    }
    // Kept as text so that the loop can recognise friends who sit in the same room; it is empty
    // outside a room.
    const std::string ownRoom = _client.room() ? _client.room()->name : "";
    std::vector<MatchInfo> records;
    for (const relay::FriendInfo& info : friends) {
        MatchInfo record;
        if (!info.userId.empty()) {
            record.follow = eFollowState::Follow;
            record.user = {info.userId, followFriends().GetNickName(info.userId)};
            if (info.inRoom) {
                if (!ownRoom.empty() && info.roomName == ownRoom) {
                    // A friend in the player's own room gets no record at all, since there is
                    // nothing to join.
                    continue;
                }
                record.lobbyId = info.roomName;
                record.hasPassword = info.roomHasPassword;
                if (!info.roomName.empty() && info.roomName.back() >= '0' &&
                    info.roomName.back() < '0' + static_cast<int>(eGameMode::Num)) {
                    // StartHost ends a room name with the mode's digit, so a name such as
                    // "Arena@1234:1" gives mode 1. Any other ending leaves the record's default
                    // mode.
                    record.gameMode = static_cast<eGameMode>(info.roomName.back() - '0');
                }
            }
            record.state = info.inRoom   ? eNetworkUserState::InRoom
                           : info.online ? eNetworkUserState::Online
                                         : eNetworkUserState::Offline;
        }
        records.push_back(std::move(record));
    }
    findFriendCallback->Do(records);
    // Outside a room the link served only this lookup and is dropped, so the next GetFriends has
    // to log in again.
    if (!_client.inRoom()) {
        _client.Disconnect();
    }
}

void NetworkTransportPhoton::CloseFriendList() {
    // The link stays up while the room list or a room still uses it.
    if (!_client.inLobby() && !_client.inRoom()) {
        _client.Disconnect();
    }
}

NetworkUser NetworkTransportPhoton::PlayerToNetworkUser(const relay::Actor& actor) const {
    return {actor.userId, NetworkManager::MaskProfanityWords(actor.nickname)};
}

// Remembers a player met in a room; true only when the player was not in the list yet. Actors
// without a user id are ignored, as the id is the key of both lists.
bool NetworkTransportPhoton::AddPlayerCache(const relay::Actor& actor) {
    if (actor.userId.empty()) {
        return false;
    }
    NetworkUsers& followed = followFriends();
    const auto known = std::ranges::find(followed.users, actor.userId, &NetworkUser::userId);
    const bool isFollowed = known != followed.users.end();
    if (isFollowed && !actor.nickname.empty() && actor.nickname != known->nickName) {
        // The refresh of a followed user's name comes before the duplicate check, so it also
        // happens for players met earlier.
        known->nickName = actor.nickname;
        SaveFollow();
    }
    if (std::ranges::find(cachedlayers, actor.userId, &NetworkUser::userId) != cachedlayers.end()) {
        return false;
    }
    NetworkUser met = PlayerToNetworkUser(actor);
    // Records whether the player was followed at the time of meeting; DisconnectedPostProcess
    // drops the entries marked here.
    met.isFriend = isFollowed;
    cachedlayers.push_back(std::move(met));
    return true;
}

void NetworkTransportPhoton::GetSameMatchUsers(BehaviorAction<std::vector<MatchUser>> callback) {
    // The callback stays registered: it is answered at once and again from OnUpdateMatchUser
    // whenever the room's players change, until another one replaces it.
    getSameMatchUsersCallback = callback;
    OnUpdateMatchUser();
}

void NetworkTransportPhoton::OnUpdateMatchUser() {
    if (!getSameMatchUsersCallback) {
        return;
    }
    const relay::RoomState* room = _client.room();
    std::vector<MatchUser> users;
    if (room) {
        for (const relay::Actor& actor : room->actors) {
            // The local player is recognised by user id and left out of the list.
            if (actor.userId == _client.userId()) {
                continue;
            }
            MatchUser user;
            user.state = eNetworkUserState::SameRoom;
            user.user = PlayerToNetworkUser(actor);
            user.follow = followFriends().Contains(actor.userId) ? eFollowState::Follow : eFollowState::None;
            users.push_back(std::move(user));
        }
    }
    // Outside a room the callback hears an empty list: it takes no "none".
    getSameMatchUsersCallback->Do(users);
}

void NetworkTransportPhoton::DisconnectedPostProcess() {
    if (cachedlayers.empty()) {
        return;
    }
    std::erase_if(cachedlayers, [](const NetworkUser& met) { return met.isFriend; });
    // The list is emptied only when the offer was taken; otherwise the players stay for the next
    // call.
    if (!cachedlayers.empty() && UIFriendAdd::SetFriends(cachedlayers)) {
        cachedlayers.clear();
    }
}

}  // namespace zentrox
