#pragma once

#include "engine/scene/component.h"
#include "framework/util/behavior_action.h"
#include "net/session_types.h"
#include "screens/lobby/ui_network_waiting.h"

namespace zentrox {

class ControlledUI;
class TextLocalizerBase;
class UINetworkUsers;
class UIUserNameInput;

/// The co-op page of the home menu: once signed in and named, the player hosts a room of two, for everyone or for
/// followers alone, or joins one of the rooms listed. As soon as this device is in a room the page closes, and the
/// home menu makes room for the partner's creature.
class UICoop : public Component {
public:
    void StartHost(bool listed);
    void StartServer(const BehaviorAction<bool>& result, bool listed);
    void Search();
    /// Back from the room list to the choice.
    void ToRoot();
    void OnConnected();
    void StopConnect();
    void ShowWaitng();
    void HideWaitng();
    static eGameMode gameMode() { return eGameMode::Campaign; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine LogIn();
    void Hide();

    Ref<ControlledUI> _rootSelection;
    Ref<UINetworkUsers> _networkUsers;
    Ref<UIUserNameInput> _userName;    ///< optional
    Ref<TextLocalizerBase> _flimited;  ///< optional: the label of hosting for followers alone
    UINetworkWaiting::CancelAction stopAct;
    RoutineHandle _login;
};

}  // namespace zentrox
