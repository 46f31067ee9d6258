/*
 * Shows the motion controller settings and writes each change straight to `Configure`, so nothing
 * is left to apply when the panel closes. Button actions switch the gyro, while `OnFrame` turns a
 * held direction key into a change of the row that is selected. After a change to the mode or the
 * blend, a refresh method reads the setting back and updates the texts and what can be used. The
 * dialog below works apart from the panel: its text follows the selection, and a decision stores
 * the mode and then raises an event.
 */
#include "input/settings/ui_joycon_settings.h"

#include "battle/battle_manager.h"
#include "engine/core/text.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "net/network_manager.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

// Added once a frame without regard to the frame time, so a value takes fifty frames of holding to
// go from 0 to 1.
constexpr float kChangePerFrame = 0.02f;

}  // namespace

REGISTER_COMPONENT(UIJoyconSettings);
REGISTER_COMPONENT(UIJoyconDialog);

void UIJoyconSettings::ListFields(FieldList& fields) {
    fields.Add("_padsel", _padsel);
    fields.Add("_gyroText", _gyroText);
    fields.Add("_sensivityX", _sensivityX);
    fields.Add("_sensivityY", _sensivityY);
    fields.Add("_gyroBlendText", _gyroBlendText);
    fields.Add("_selectionRoots", _selectionRoots);
}

void UIJoyconSettings::ListActions(ActionList& actions) {
    actions.Add("GyroOnOff", this, &UIJoyconSettings::GyroOnOff);
    actions.Add("Back", this, &UIJoyconSettings::Back);
}

void UIJoyconSettings::OnEnable() {
    // Set again at each opening, because the game may have gone online or offline since the last
    // one. The row can be used only offline.
    _padsel->GetSelectable(0, kHoldingStyle)->SetInteractable(!NetworkManager::isOnline());
}

void UIJoyconSettings::OnStart() {
    // The gyro row is hidden only when both hold: online, and a battle exists.
    if (NetworkManager::isOnline() && BattleManager::isExists()) {
        _selectionRoots.at(kGyro)->SetActive(false);
    }
    _selectionRoots.at(kBlend)->SetActive(false);
    // The slider's parent is hidden rather than the slider itself, so whatever stands beside the
    // slider goes with it.
    for (const Ref<Slider>& slider : {_sensivityX, _sensivityY}) {
        slider->object().parent()->SetActive(false);
    }
    RefreshGyro();
    RefreshBlend();
}

void UIJoyconSettings::OnFrame() {
    const ControlManager& controls = *ControlManager::Instance();
    const auto held = [&controls](eBUTTONS button) { return controls.GetButtonBool(0, button) ? kChangePerFrame : 0; };
    // Holding both directions gives 0.02 - 0.02 = 0, which counts as no input and leaves the
    // settings unwritten.
    const float change = held(eBUTTONS::DirecRight) - held(eBUTTONS::DirecLeft);
    if (change == 0) {
        return;
    }
    // The index is compared with the `Row` values, so the selection's order must match that enum.
    const int row = _padsel->currentIndex();
    if (row == kSensitivityX) {
        SetSensivityX(sensivityX() + change);
    } else if (row == kSensitivityY) {
        SetSensivityY(sensivityY() + change);
    } else if (row == kBlend) {
        Configure::SetGyroBlendPower(Configure::gyroBlendPower() + change);
        RefreshBlend();
    }
}

void UIJoyconSettings::OnDisable() { object().SetActive(false); }

void UIJoyconSettings::GyroOnOff() {
    // Steps 0 to 1 and 1 to 0. The mode is stored before the refresh, which reads it back from
    // `Configure`.
    Configure::SetGyroMode((Configure::gyroMode() + 1) % 2);
    RefreshGyro();
}

void UIJoyconSettings::Back() { _padsel->FadeOut(); }

float UIJoyconSettings::sensivityX() const { return _sensivityX->value(); }

void UIJoyconSettings::SetSensivityX(float value) {
    // The slider is set first and then read back, so the stored value is the one the slider took.
    // A step from 0.99 by 0.02 is clamped to 1.
    _sensivityX->SetValue(Clamp01(value));
    Configure::SetGyroSensivityX(sensivityX());
}

float UIJoyconSettings::sensivityY() const { return _sensivityY->value(); }

void UIJoyconSettings::SetSensivityY(float value) {
    _sensivityY->SetValue(Clamp01(value));
    Configure::SetGyroSensivityY(sensivityY());
}

void UIJoyconSettings::RefreshGyro() const {
    // Any mode above 0 counts as on. The sliders and their selection rows are switched together,
    // so that neither can be used while the gyro is off.
    const bool isOn = Configure::gyroMode() > 0;
    _gyroText->SetText(Localization::Get(isOn ? LocalizedTextKey::UI_ON : LocalizedTextKey::UI_OFF));
    _sensivityX->SetInteractable(isOn);
    _sensivityY->SetInteractable(isOn);
    _padsel->GetSelectable(0, kSensitivityX)->SetInteractable(isOn);
    _padsel->GetSelectable(0, kSensitivityY)->SetInteractable(isOn);
}

void UIJoyconSettings::RefreshBlend() const { _gyroBlendText->SetText(Format("{0:F2}", Configure::gyroBlendPower())); }

void UIJoyconDialog::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void UIJoyconDialog::ListActions(ActionList& actions) {
    actions.Add("SetJoyconFull", this, &UIJoyconDialog::SetJoyconFull);
    actions.Add("SetJoyconDual", this, &UIJoyconDialog::SetJoyconDual);
}

void UIJoyconDialog::OnStart() {
    // The event reports only later changes, so the first text comes from the stored mode. After
    // that the selected index is taken as the mode, which ties the order of the choices to the
    // mode numbers.
    UpdateText(Configure::gyroMode());
    GetComponent<uGuiPadSelection>()->onChangeIndex.Subscribe(this, &UIJoyconDialog::UpdateText);
}

void UIJoyconDialog::UpdateText(int gyroMode) {
    using enum LocalizedTextKey;
    _text->SetText(Localization::Get(gyroMode == 1 ? STYLE_STICK_BUTTON : STYLE_DUAL));
}

void UIJoyconDialog::Decide(int gyroMode) {
    // Stored before the event, so that a subscriber reading `Configure` finds the new mode.
    Configure::SetGyroMode(gyroMode);
    onDecided.Raise();
}

}  // namespace zentrox
