#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/lists/ui_scroll_list.h"
#include "online/transport/match_info.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class Button;
class Control;
class Graphic;
class SceneObject;
class Text;
class UiRect;
class UIFollowList;
class UIFollowListElement;
class UINameInput;
class UIVersusSettings;
class uGuiPadSelection;

/// What a line of the follow list shows: a name, a state and a dot that is lit while the player is online.
class UIFollowListElementBase : public Component {
protected:
    void ListFields(FieldList& fields) override;

    Ref<Text> _name;
    Ref<Text> _followstate;
    Ref<Button> _selectable;
    Ref<Graphic> _sprite;
};

/// The actions on one player of the list: follow or unfollow, and join the room the player is in.
class UIFollowMenu : public Component {
public:
    void SetUser(const MatchUser& user, Ref<UIFollowListElement> line);
    void FollowOrUnfollow();
    void JoinRoom();
    void StopConnect();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnDisable() override;

private:
    void Hide();
    /// Logs in and joins the room, with the code in the session's join code.
    void Join();
    void OnJoined(bool success);

    Ref<UIFollowListElement> _follow;
    Ref<Text> _followButton;
    Ref<UIVersusSettings> _uiVersus;  ///< optional
    Ref<Button> _joinRoomButton;
    Ref<Text> _userName;
    Ref<UIFollowList> _followList;
    MatchUser _info;
    UINetworkWaiting::CancelAction _waiting;
};

/// One player of the list, or the line that says there is nobody.
class UIFollowListElement : public UIFollowListElementBase {
public:
    void SetInfo(const MatchUser& user);
    void SetEmpty();
    void SetEmptyText();
    void Decide();
    std::string Name() const;

    const std::optional<MatchUser>& info() const { return _info; }
    /// The list and the menu that its lines belong to, unless the scene says.
    void Attach(Ref<UIFollowList> list, Ref<UIFollowMenu> menu);
    /// The state text as it reads now, for what shows it.
    std::string stateText() const;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;

private:
    friend class UIFollowMenu;

    Ref<SceneObject> _beacon;
    Ref<UIFollowMenu> _menu;
    Ref<UIFollowList> _followList;
    std::optional<MatchUser> _info;
    eFollowState _followee = eFollowState::None;
};

/// The player's own line, named once the account is ready.
class UIFollowMyProfile : public UIFollowListElementBase {
protected:
    Routine OnStartRoutine() override;
};

/// The players of the room this one is in and the players this one follows, with where they are; a player is
/// followed by id from here, and a followed player's room is joined from its line.
class UIFollowList : public UIScrollList<UIFollowListElement> {
public:
    static constexpr float kRefreshSeconds = 15;
    static constexpr float kLineHeight = 77.1f;

    void Switch();
    void Deactivate();
    /// Asks where the followed players are; with `force` the waiting sign shows even while the list is open.
    void GetFriends(bool force);
    void UpdateFriends(const MatchList& friends);
    void OnUpdateMatchUser(const std::vector<MatchUser>& users);
    void Reflesh() override;
    int listCount() const override { return static_cast<int>(entries().size()); }
    void UpdateRegion();
    /// Opens the choice of the relay's region, which cannot change while this device is online.
    void SelectRegion();
    /// "us", "jp" or "eu"; empty lets the relay choose.
    void SetRegion(const std::string& region);
    void SetAutoRegion() { SetRegion(""); }
    void FindUser() { FindUser(true); }
    void FindUser(bool firstTry);
    void CancelGetFriend() { getFriending = false; }
    /// Puts this player's online id on the clipboard, for telling it to others.
    void CopyPlayerIdToClipBoard();

    /// An id to follow is being typed.
    bool isNameInputing() const;
    void NameInputEnd();

    bool isShown() const;
    /// The last look-up of the followed players did not get through, so the list cannot say where they are.
    bool isFriendFetchFailed() const { return _friendFetchFailed; }
    /// The room's players, then the followed players.
    std::vector<MatchUser> entries() const;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void OnFoundUser(const std::optional<NetworkUser>& user, bool answered);

    Ref<uGuiPadSelection> _parentSelection;  ///< optional
    Ref<UINameInput> _userName;
    Ref<SceneObject> _wrongText;
    Ref<Text> _region;
    Ref<Control> _regionButton;
    Ref<uGuiPadSelection> _reagionSel;
    Ref<Text> _listName;
    Ref<SceneObject> _myName;
    Ref<SceneObject> _friendAdd;
    Ref<UiRect> _verticalRect;  ///< optional
    Ref<UIFollowMenu> _menu;
    /// Optional: opens and closes the list for a finger or the mouse, as the pad's top face button does.
    Ref<SceneObject> _switchButton;

    bool getFriending = false;
    float _updateTimer = 0;
    std::vector<MatchUser> _matchUsers;
    std::vector<MatchInfo> _friends;
    bool _friendFetchFailed = false;
    UINetworkWaiting::CancelAction _waiting = std::make_shared<const std::function<void()>>();
    UINetworkWaiting::CancelAction _friendWaiting;
};

}  // namespace zentrox
