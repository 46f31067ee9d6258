/*
 * Runs the part of a detail panel that is the same for each subject: the radar chart, the switch
 * for the model and the loading sign. A derived panel supplies its subject through the pure
 * virtual methods and passes its values to ShowFigures. ShowModel flips the model on and off, and
 * turning it off or disabling the panel clears what the viewer holds.
 */
#include "menus/details/ui_detail.h"

#include "engine/scene/actions.h"
#include "framework/localization/text_localizer.h"
#include "framework/util/util.h"
#include "input/control_manager.h"
#include "menus/details/radar_chart.h"
#include "menus/viewers/model_viewer.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

void UIDetail::ListFields(FieldList& fields) {
    fields.Add("_raderChart", _raderChart);
    fields.Add("_texts", _texts);
    fields.Add("_textsValueDisp", _textsValueDisp);
    fields.Add("modelViewer", modelViewer);
    fields.Add("_viewerArea", _viewerArea);
    fields.Add("_modelScreen", _modelScreen);
    fields.Add("_loadingCircle", _loadingCircle);
    fields.Add("modelViewButton", modelViewButton);
}

void UIDetail::ListActions(ActionList& actions) { actions.Add("ShowModel", this, &UIDetail::ShowModel); }

void UIDetail::OnCreate() {
    if (!modelViewer || !_viewerArea) {
        return;
    }
    ModelViewer& viewer = modelViewerBase();
    viewer.SetClearCameraBg(true);
    viewer.teamId = eTEAM_ID::UNDEF;
    viewer.SetRect(GetCameraRect(*_viewerArea));
    viewer.cameraDepth = 1;
}

void UIDetail::OnStart() {
    constexpr float kButtonDrop = 20;  // canvas units
    constexpr float kOverlayDrop = 5;
    if (!modelViewButton) {
        return;
    }
    modelViewButton->SetOffset(modelViewButton->offset() - Vector2{0, kButtonDrop});
    StartRoutine(UITouchCursor::CoAddSideButtonOverray(modelViewButton->transform(), [](Ref<SceneObject> overlay) {
        Transform& place = overlay->transform();
        // A scale of -1 on x mirrors the overlay from left to right.
        place.SetLocalScale({-1, 1, 1});
        place.SetLocalPosition(place.localPosition() - Vector3::up * kOverlayDrop);
    }));
}

// The button follows the subject each frame, so a derived panel need not update it when its
// subject changes.
void UIDetail::OnFrame() {
    constexpr float kSpinnerSpeed = 360;  // degrees per second
    if (modelViewButton) {
        modelViewButton->object().SetActive(hasSubject());
    }
    if (modelViewer && ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::LB, 0)) {
        ShowModel();
    }
    if (_loadingCircle) {
        _loadingCircle->SetActive(modelViewerBase().isLoading());
        Transform& spinner = _loadingCircle->transform();
        // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 1/60
        // second turns the sign by 6 degrees.
        spinner.SetLocalRotation(spinner.localRotation() * Quaternion::Euler(0, 0, kSpinnerSpeed * Time::delta()));
    }
}

void UIDetail::SetShowModel(bool show) {
    _showModel = show;
    if (_modelScreen) {
        _modelScreen->SetActive(show);
    }
    if (!show) {
        ClearModel();
    }
}

void UIDetail::ShowModel() {
    if (!modelViewer || !hasSubject()) {
        return;
    }
    // The flag flips inside this call, so the test below reads the new state. Going from shown to
    // hidden, ClearModel has already run and nothing is loaded.
    SetShowModel(!_showModel);
    if (_showModel) {
        LoadModel();
    }
}

void UIDetail::ShowFigures(std::span<const Figure> figures, bool showTexts) {
    // The chart's corners set the count, not the figures: with 6 corners and 5 figures, corner 5
    // gets an empty Figure. There must be a value text for each corner, since `at` throws beyond
    // the end.
    for (int corner = 0; corner < _raderChart->verticesCount(); ++corner) {
        const Figure figure = corner < std::ssize(figures) ? figures[corner] : Figure{};
        _raderChart->SetVolume(corner, figure.volume);
        _textsValueDisp.at(corner)->SetText(figure.text);
        _textsValueDisp.at(corner)->SetTextEnabled(showTexts);
    }
    _raderChart->Reflesh();
}

}  // namespace zentrox
