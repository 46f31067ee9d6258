#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class ControlledUI;
class PlayerInfo;
class UIBattleLog;
class UIBattleLogDetails;
class UIDialog;
class UIDialogUnlocked;
class UIFollowList;
class UINameInput;
class UINetwork;
class UISelector;
class UIVersusInputSettings;

/// The set-up that lies over the versus selection: local or online, who sits at this device, and the rules. It also
/// decides where play resumes after a battle, and takes every step back from the selection.
class UIVersusSettings : public Component {
public:
    MEMBER_ENUM(eMode, int, Local, Network, Num);
    MEMBER_ENUM(eScreen, int, First, HostRules, Online, OneOrTwo, RankOrFree);

    /// These three outlast the scene, so that it reopens where it was left.
    static inline eMode Mode = eMode::Local;
    static inline eScreen currentScreen = eScreen::First;
    static inline bool showSettings = true;

    static bool isNetworkMode() { return Mode == eMode::Network; }
    static PlayerInfo& GetPlayerInfo(int index);
    static void SetupAutoRule();

    int numUser() const;
    void SetNumUser(int count);
    Ref<UINetwork> uiNetwork() const { return _uiNetwork; }
    Ref<UIDialog> dialog() const { return _dialog; }

    void SetLocal();
    /// Goes online once the service allows it and the player has a name.
    void SetOnline();
    void SetLocalNet();
    void ToOnline();
    /// How many play at this device. The first also moves on to the next screen.
    void SetLocalUser(int count);
    void SetLocalUserSilent(int count);

    /// Looks for a ranked match.
    void AutoMatch();
    void FreeMatch();
    void ToView();
    void SetServerRule() { SetScreen(eScreen::HostRules); }
    void SetScreenOnline() { SetScreen(eScreen::Online); }

    /// Confirms the rules: local play goes on to the selection, and online a room is made.
    void Apply();
    /// Hands over to the selection.
    void Close();
    void Close(eMode mode);
    /// With `skipdialog`, an online selection is left without a question.
    void Back(bool skipdialog);
    /// To the title. False when that has begun already.
    bool BackScene();

    void StopConnect();
    void StopCreating();
    void AfterDisconnected() { object().SetActive(true); }
    /// Announces what has been unlocked since the last time.
    void UnlockDialog();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    static constexpr std::string_view prefsVersusMode = "versusMode";

    static bool OffersRankMatch(int localPlayers);

    void SetScreen(eScreen screen);
    void ArrangeWatchingOption();
    void PointAtLastMode();
    void StepBack();
    void LeaveSelection(bool skipdialog);

    void ResumeAfterWaiting();
    void ResumeOnline();
    void StartCreating();
    Routine CreateRoom();
    void OnServerCreated(bool success);
    void AutoCallback(bool success);
    void OnReceiveId(int client);

    std::vector<Ref<ControlledUI>> _screens;  ///< by `eScreen`
    Ref<UISelector> _uiSelector;
    Ref<UIDialog> _dialog;
    Ref<UIVersusInputSettings> _inputSettings;
    Ref<UIDialogUnlocked> _dialogUnlocked;  ///< this and the rest are optional
    Ref<UINetwork> _uiNetwork;
    Ref<UINameInput> _nameInput;
    Ref<UIFollowList> _followList;
    Ref<UIBattleLog> _battleLog;
    Ref<UIBattleLogDetails> _battelogDetails;
    Ref<SceneObject> _watchingModeRoot;

    std::optional<eScreen> _instanceScreen;
    UINetworkWaiting::CancelAction stopAct;
    bool _isAutoMatching = false;
    bool _creating = false;
    RoutineHandle _creatingCo;
    bool _done = false;
};

}  // namespace zentrox
