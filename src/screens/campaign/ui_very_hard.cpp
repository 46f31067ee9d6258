/*
 * Steps through the very hard levels by button or pad, shows the current one counted from 1, and
 * hands its difficulty to the level dialog. The choice is read from the preferences when the panel
 * is enabled and written back when it is disabled, so closing the panel without deciding keeps it
 * too.
 */
#include "screens/campaign/ui_very_hard.h"

#include "engine/scene/actions.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs.h"
#include "input/control_manager.h"
#include "screens/campaign/ui_dialog_level.h"

namespace zentrox {

REGISTER_COMPONENT(UIVeryHard);

void UIVeryHard::ListFields(FieldList& fields) {
    fields.Add("_level", _level);
    fields.Add("_check", _check);
    fields.Add("_dialog", _dialog);
}

void UIVeryHard::ListActions(ActionList& actions) {
    actions.Add("Next", this, &UIVeryHard::Next);
    actions.Add("Back", this, &UIVeryHard::Back);
    actions.Add("Decide", this, &UIVeryHard::Decide);
}

void UIVeryHard::OnCreate() {
    if (!_dialog) {
        _dialog = GetComponentInParent<UIDialogLevel>();
    }
}

void UIVeryHard::OnEnable() {
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        const Ref<UIVeryHard> self = this;
        // Kept in a member because OnDisable has to hand this same pointer to RemoveBackAction.
        backAction = std::make_shared<const std::function<void()>>([self] {
            if (self) {
                self->object().SetActive(false);
            }
        });
        home->AddBackAction(backAction);
    }
    // A stored value outside 0 to 2 is pulled into range, since Step and GetDifficulty use it
    // unchecked: 5 becomes 2.
    _vhardLevel = std::clamp(PlayerPrefs::GetInt(kPrefsKey, 0), 0, VHARD_COUNT - 1);
    Refresh();
}

void UIVeryHard::OnDisable() {
    PlayerPrefs::SetInt(kPrefsKey, _vhardLevel);
    if (const Ref<UIHome> home = UIHome::InstanceIfExist(); home && backAction) {
        home->RemoveBackAction(backAction);
    }
    backAction = nullptr;
}

void UIVeryHard::OnLateFrame() {
    if (!ControlManager::isExists()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    if (controls.GetGuiInputDown(eGUI_INPUT::RIGHT, 0)) {
        Next();
    } else if (controls.GetGuiInputDown(eGUI_INPUT::LEFT, 0)) {
        Back();
    }
}

void UIVeryHard::Next() { Step(1); }

// Adding 2 modulo 3 steps back without ever going negative: 0 wraps to 2, and 2 goes to 1.
void UIVeryHard::Back() { Step(VHARD_COUNT - 1); }

void UIVeryHard::Step(int by) {
    _vhardLevel = (_vhardLevel + by) % VHARD_COUNT;
    Refresh();
}

void UIVeryHard::Refresh() {
    if (_level) {
        _level->SetText(std::to_string(_vhardLevel + 1));
    }
    if (_check) {
        _check->SetActive(_dialog && _dialog->GetVeryHardLevel() >= _vhardLevel);
    }
}

void UIVeryHard::Decide() {
    if (_dialog) {
        _dialog->DecideDiffic(GetDifficulty(_vhardLevel));
    }
    object().SetActive(false);
}

}  // namespace zentrox
