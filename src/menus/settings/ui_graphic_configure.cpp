/*
 * Moves settings between the page's rows and Configure. Input arrives by three routes: the named
 * actions, the change events of the left-right rows, and the per-frame poll that steps the row
 * under the cursor. The switch methods behind them change a setting and then redraw from
 * Configure, so a row shows what is stored and not what was pressed. OnCreate wires the rows up,
 * and OnEnable brings them up to date each time the page opens.
 */
#include "menus/settings/ui_graphic_configure.h"

#include "battle/quality/post_processing.h"
#include "battle/quality/renderpipelines.h"
#include "engine/platform/screen.h"
#include "engine/ui/controls/slider.h"
#include "framework/settings/configure.h"
#include "menus/settings/row_input.h"
#include "menus/widgets/ui_left_or_right.h"
#include "screens/battle/ui_photo_mode.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIGraphicConfigure);

void UIGraphicConfigure::ListFields(FieldList& fields) {
    fields.Add("_padsel", _padsel);
    fields.Add("_reso", _reso);
    fields.Add("_full", _full);
    fields.Add("_qualityUI", _qualityUI);
    fields.Add("_hudUI", _hudUI);
    fields.Add("_nameUI", _nameUI);
    fields.Add("_postureUI", _postureUI);
    fields.Add("_dofUI", _dofUI);
    fields.Add("_bloomUI", _bloomUI);
    fields.Add("_brightness", _brightness);
}

void UIGraphicConfigure::ListActions(ActionList& actions) {
    actions.Add("SwitchHud", this, &UIGraphicConfigure::SwitchHud);
    actions.Add("SwitchDof", this, &UIGraphicConfigure::SwitchDof);
    actions.Add("SwitchReso", this, &UIGraphicConfigure::SwitchReso);
    actions.Add("SetBrightness", this, &UIGraphicConfigure::SetBrightness);
    actions.Add("Back", this, &UIGraphicConfigure::Back);
}

void UIGraphicConfigure::OnCreate() {
    _padsel->SetButtonFeedBackIndex(true);
    // These rows start hidden. OnFrame asks isActiveAndEnabled before it steps a row, so the
    // cursor cannot change one that is out of sight.
    for (const Ref<UILeftOrRight>& row : {_reso, _full, _dofUI}) {
        row->object().SetActive(false);
    }

    // The quality has more than two values and needs the signed step, so it subscribes directly
    // and not through BindArrows, which drops the direction.
    _qualityUI->onChange.Subscribe(this, &UIGraphicConfigure::SwitchQuality);
    BindArrows(*_reso, &UIGraphicConfigure::SwitchReso);
    BindArrows(*_full, &UIGraphicConfigure::SwitchFullScreen);
    BindArrows(*_hudUI, &UIGraphicConfigure::SwitchHud);
    BindArrows(*_nameUI, &UIGraphicConfigure::SwitchName);
    BindArrows(*_postureUI, &UIGraphicConfigure::SwitchPosture);
    BindArrows(*_bloomUI, &UIGraphicConfigure::SwitchBloom);
}

// Left and right run the same toggle, as the direction is ignored. The row is marked as confirmed
// first because SwitchHud and SwitchReso return without doing anything when confirmSelected is
// false.
void UIGraphicConfigure::BindArrows(UILeftOrRight& row, void (UIGraphicConfigure::*toggle)()) {
    row.onChange.Subscribe(this, [this, toggle](int) {
        _padsel->SetConfirmSelected(true);
        (this->*toggle)();
    });
}

void UIGraphicConfigure::OnEnable() {
    _resoIndex = Configure::resolutionMobileIndex();
    Reflesh();
    QualityReflesh();
    ResoReflesh();
    // The window's real state replaces the stored flag. SwitchFullScreen negates that flag, so a
    // stale one would make the first press ask for the state the window is already in.
    Configure::SetFullScreen(Screen::isFullScreen());
    UpdateFullScreen();
}

void UIGraphicConfigure::OnFrame() {
    if (!_padsel->isActive()) {
        return;
    }
    const GConfigure row{_padsel->currentIndex()};
    // The slider takes a sweep added to its value in each frame, while the other rows take whole
    // steps.
    if (row == GConfigure::Blightness) {
        _brightness->SetValue(BrightNess() + RowInput::Sweep());
    } else if (const Ref<UILeftOrRight> stepper = StepperOf(row); stepper && stepper->isActiveAndEnabled()) {
        stepper->Step(RowInput::Step());
    }
}

Ref<UILeftOrRight> UIGraphicConfigure::StepperOf(GConfigure row) const {
    // The order must match GConfigure, since the row's number is the index: Hud is 3 and finds
    // _hudUI. Blightness is 8, one past the last of the eight entries, and gives null. A negative
    // cursor index turns into a huge size_t and gives null as well.
    const std::array steppers{_reso, _full, _qualityUI, _hudUI, _nameUI, _postureUI, _dofUI, _bloomUI};
    const auto index = static_cast<size_t>(row);
    return index < steppers.size() ? steppers[index] : nullptr;
}

void UIGraphicConfigure::Back() {
    // The steps of the quality row store a number and its name; the pipelines hear of it here, so
    // the qualities passed on the way are not applied one after another.
    Renderpipelines::Instance()->Apply(Configure::urpQuality());
    _padsel->FadeOut();
}

void UIGraphicConfigure::SwitchQuality(int step) {
    Configure::SetUrpQuality(Configure::urpQuality() + step);
    QualityReflesh();
}

void UIGraphicConfigure::SwitchHud() {
    if (_padsel->confirmSelected()) {
        Configure::SetHideHud(!Configure::hideHud());
        // Redraws the whole page and not one row, because this flag also decides which of the
        // name, posture and depth of field rows can be used.
        Reflesh();
    }
}

void UIGraphicConfigure::SwitchName() {
    Configure::SetHideName(!Configure::hideName());
    Reflesh();
}

void UIGraphicConfigure::SwitchPosture() {
    Configure::SetHidePosture(!Configure::hidePosture());
    Reflesh();
}

void UIGraphicConfigure::SwitchBloom() {
    // Stored before UpdateBloom is called, as that call is handed no value.
    Configure::SetUiBloom(!Configure::uiBloom());
    if (PostProcessUI::isExists()) {
        PostProcessUI::Instance()->UpdateBloom();
    }
    UpdateBloom();
}

void UIGraphicConfigure::SwitchDof() {
    if (!_padsel->confirmSelected()) {
        return;
    }
    // An open photo mode makes the change itself; otherwise the flag is flipped here. UpdateDof
    // reads the flag from Configure in both cases.
    if (UIPhotoMode::isExists()) {
        UIPhotoMode::Instance()->ChangeDof();
    } else {
        Configure::SetPhotomodeDof(!Configure::photomodeDof());
    }
    UpdateDof();
}

void UIGraphicConfigure::SwitchFullScreen() {
    Configure::SetFullScreen(!Configure::fullScreen());
    UpdateFullScreen();
}

void UIGraphicConfigure::SwitchReso() {
    if (_padsel->confirmSelected()) {
        ++_resoIndex;
        UpdateReso();
    }
}

float UIGraphicConfigure::BrightNess() const { return _brightness->value(); }

void UIGraphicConfigure::SetBrightness() {
    Configure::SetBrightness(BrightNess());
    if (UIPhotoMode::isExists()) {
        UIPhotoMode::Instance()->UpdateGrading();
    }
    if (PostProcessHome::isExists()) {
        PostProcessHome::Instance()->UpdateGrading();
    }
}

// The HUD flag locks rows without touching their settings. With the HUD hidden, the name and
// posture rows still show their own values but cannot be changed, and the depth of field row opens
// up; with the HUD shown it is the other way round.
void UIGraphicConfigure::Reflesh() {
    const bool showsHud = !Configure::hideHud();
    _hudUI->SetOnOff(showsHud);
    _nameUI->SetOnOff(!Configure::hideName());
    _postureUI->SetOnOff(!Configure::hidePosture());
    _nameUI->SetInteractable(showsHud);
    _postureUI->SetInteractable(showsHud);
    _dofUI->SetInteractable(!showsHud);
    UpdateDof();
    UpdateBloom();
    UpdateBrightness();
}

void UIGraphicConfigure::QualityReflesh() {
    int quality = Configure::urpQuality();
    _qualityUI->SetText(Renderpipelines::GetQualityString(quality));
    Configure::SetUrpQuality(quality);
}

// Shows on when both flags are set. If depth of field is stored as on while the HUD is visible,
// the row reads off, and reads on again once the HUD is hidden, since the stored flag was kept.
void UIGraphicConfigure::UpdateDof() { _dofUI->SetOnOff(Configure::photomodeDof() && Configure::hideHud()); }

void UIGraphicConfigure::UpdateBloom() { _bloomUI->SetOnOff(Configure::uiBloom()); }

void UIGraphicConfigure::UpdateBrightness() { _brightness->SetValueSilently(Configure::Brightness()); }

void UIGraphicConfigure::UpdateFullScreen() { _full->SetOnOff(Configure::fullScreen()); }

void UIGraphicConfigure::UpdateReso() {
    Resolution size;
    Configure::GetResolution(_resoIndex, size.width, size.height);
    _reso->SetText(Format("{0} x {1}", size.width, size.height));
}

// Shows the size the screen has now, whereas UpdateReso shows the size that _resoIndex picks.
void UIGraphicConfigure::ResoReflesh() { _reso->SetText(Format("{0} x {1}", Screen::width(), Screen::height())); }

}  // namespace zentrox
