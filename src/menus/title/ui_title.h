#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Button;
class UISavedataSel;
class uGuiPadSelection;

/// The title screen. It is inert until start-up has ended, and is left at most once.
class UITitle : public Component {
public:
    /// Starts the campaign.
    void ToHome();
    /// Goes on with the remembered save slot: at the home menu or, in a new game, with the first battle.
    void Campaign();
    void ToScene(const std::string& scene);
    void ShowSavedataSel();
    /// Opens the settings over the title, and waits for them to close.
    void ToSettings();
    void AppExit();
    /// Replaces the background by the title movie, once that has a picture to show.
    Routine PlayMovie();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

private:
    static Routine LogIn();
    Routine RunSettings();
    void SetInteractive(bool interactive);
    void StartFirstLevel();

    static inline int _prevSelected = 0;  ///< where the cursor was when the title was last left

    Ref<uGuiPadSelection> _selection;
    std::vector<Ref<Button>> _activeButtons;
    Ref<SceneObject> _savedadataSelSign;  ///< optional: offers the picker
    Ref<UISavedataSel> _savedadataSel;
    Ref<SceneObject> _bg;
    Ref<SceneObject> _movie;  ///< optional
    std::string _settingsSceneName = "settings";

    bool _done = false;
    RoutineHandle settingCo;
};

}  // namespace zentrox
