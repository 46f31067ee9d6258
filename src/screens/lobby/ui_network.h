#pragma once

#include <array>
#include <string>
#include <vector>

#include "creatures/creature_type.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "framework/match/match_rule.h"
#include "framework/pools/object_array.h"
#include "framework/util/behavior_action.h"
#include "gadgets/gadget_type.h"
#include "net/session_types.h"
#include "online/account/party_data.h"
#include "online/transport/match_info.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class ControlledUI;
class Image;
class Material;
class Text;
class TextLocalizerString;
class uGuiPadSelection;
class UIDialog;
class UINetworkUsers;
class UIVersusSettings;
class VersusSprites;

/// The picture of a creature with its two gadgets.
class UIPlayerIcon : public Component {
public:
    /// Unchanged when the catalogue lacks the type.
    void SetCreature(eCreatureType creature);
    /// `None` hides the slot.
    void SetGadget(eGadgetType gadget, int slot);
    /// The creature in its colour, with the gadgets of its two hands.
    void SetUnit(const PartyData::Unit& unit);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _creature;
    std::array<Ref<Image>, 2> _gadget;  ///< optional
    AssetRef<Material> _iconMat;        ///< the creature picture's own, made when a colour first needs it
};

/// One room of the list: its host, how many are in it of how many, and its rule or that it has a code.
class UINetworkUserElement : public UIPlayerIcon {
public:
    void SetInfo(const MatchInfo& info);
    /// Asks for the code first when the room has one.
    void OnSelected();
    Ref<Control> button() const { return _button; }

    Callback<> onSelected;
    bool usePassword = false;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    Ref<Text> _text;
    Ref<Text> _userCount;
    Ref<Text> _rule;
    Ref<Text> _hyper;  ///< optional
    Ref<Control> _button;
};

/// The room list, ten to a page, and the join of a room from it.
class UINetworkUsers : public Component {
public:
    static constexpr int countInPage = 10;

    /// False when the search could not start.
    bool Search(eGameMode mode, const Callback<>& result = {});
    bool Search() { return Search(gameMode); }
    /// Searches again, for the button of an empty list.
    void Research() { Search(); }
    void GetServerList();
    void Reflesh(const MatchList& list);
    void UpdatePages();
    void NextPage() { TurnPage(1); }
    void PreviousPage() { TurnPage(-1); }
    virtual void OnSelectedServer(int index);
    void ToHost();
    /// Presses the back button.
    void Back();
    void StopConnect();
    void ShowWaitng();
    void HideWaitng();
    virtual void OnReceiveId(int client);

    /// The page count of a list of `rooms` that is paged here.
    static int PageCount(int rooms) { return std::max(rooms - 1, 0) / countInPage + 1; }

    eGameMode gameMode = eGameMode::Versus;
    Callback<int> onReceiveId;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    /// The search starts before the page is first shown.
    void Awaken();
    void Show();
    void TurnPage(int step);

    int _page = 0;
    int _pageCount = 1;
    MatchList _matchInfos;
    Ref<UINetworkUserElement> _userElement;
    ObjectArray<UINetworkUserElement> _elements;
    Ref<uGuiPadSelection> _padSelection;
    Ref<Control> _back;
    Ref<Control> _research;
    Ref<Control> _toHost;
    Ref<SceneObject> _notFound;              ///< optional: says that a search found no room
    Ref<TextLocalizerString> _notFoundText;  ///< optional: its words, or that the rooms could not be listed
    Ref<TextLocalizerString> _title;         ///< optional: names the rooms listed, to play or to watch
    Ref<Text> _pages;
    Ref<SceneObject> _pageTurn;       ///< optional: the page text with the arrows that turn the page by touch
    Ref<SceneObject> _connecting;     ///< optional
    Ref<SceneObject> _hostLostRoot;   ///< optional
    Ref<UIVersusSettings> _settings;  ///< optional: without it no room is offered to host
    UINetworkWaiting::CancelAction stopAct;
    bool _awake = false;
};

/// The lobby of online versus: host a room, search for one, or watch.
class UINetwork : public Component {
public:
    MEMBER_ENUM(eScreen, int, Root, SearchSettings, SearchResult, WatchingSettings);

    static inline eScreen currentScreen = eScreen::Root;

    bool isWatching() const { return _instanceScreen == eScreen::WatchingSettings; }
    void SetScreen(eScreen screen);
    void ToRoot() { SetScreen(eScreen::Root); }
    void ToSearch() { SetScreen(eScreen::SearchSettings); }
    /// To the search for a match to watch.
    void ToView();
    void SearchVersus() { Search(eGameMode::Versus); }
    void Search(eGameMode mode);
    /// False on the root page, from which the set-up steps back instead.
    bool Back();
    virtual void StartServerSettings();
    virtual void StartServer(eMatchRule rule, const BehaviorAction<bool>& result, bool listed,
                             const std::string& password);
    virtual void OnSelectedServer(int index);
    void AskReMatch();
    void NetworkDisconnection();
    static eGameMode gameMode() { return eGameMode::Versus; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Rematch();
    void DeclineRematch();
    /// Stops asking once the answer is given or the room has gone.
    void EndRematchQuestion();
    void OnDisconnectedWhileAsking(int client, eDisconnectReason reason);

    /// The picture beside the lobby's pages: how this side plays, or that it watches.
    void ShowPicture(eScreen screen);

    std::vector<Ref<ControlledUI>> _screens;  ///< by `eScreen`
    Ref<UINetworkUsers> _networkUsers;
    Ref<UIVersusSettings> _versusSettings;
    Ref<Image> _backImage;        ///< optional
    Ref<SceneObject> _backFrame;  ///< optional: what holds the picture, which the room list covers
    AssetRef<VersusSprites> _versusSprites;
    Ref<SceneObject> _hostLostRoot;  ///< optional
    std::optional<eScreen> _instanceScreen;
    Ref<UIDialog> _rematchQuestion;  ///< while the players are asked
};

}  // namespace zentrox
