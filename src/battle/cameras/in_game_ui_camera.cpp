/*
 * Decides whether the overlay camera and its picture layer run, from the battle's time mode, the
 * pause state and the ready sign. OnStart() hooks CheckCamera() to the events that can change the
 * answer, and the check works everything out afresh, so it may be called at any time.
 */
#include "battle/cameras/in_game_ui_camera.h"

#include "battle/battle_manager.h"
#include "engine/render/camera.h"
#include "engine/render/post_volume.h"
#include "menus/shop/ui_souls.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_ready.h"

namespace zentrox {

REGISTER_COMPONENT(InGameUICamera);

void InGameUICamera::ListFields(FieldList& fields) { fields.Add("_layer", _layer); }

void InGameUICamera::OnStart() {
    _camera = GetComponent<Camera>();
    BattleManager::Instance()->onTimeScaleChange.Subscribe(this, [this](eTimeScaleMode) { CheckCamera(); });
    if (const Ref<UIReady> ready = UIReady::Instance()) {
        ready->onShowEnd.Subscribe(this, &InGameUICamera::CheckCamera);
    }
    if (const Ref<UISouls> souls = UISouls::InstanceIfExist()) {
        // A change of souls forces the camera on until it ends; then the usual rules decide again.
        souls->onChangeValueStart.Subscribe(this, [this] { _camera->SetEnabled(true); });
        souls->onChangeValueEnd.Subscribe(this, &InGameUICamera::CheckCamera);
    }
    object().SetActive(false);
}

void InGameUICamera::CheckCamera() {
    using PauseState = UIPause::ePauseState;
    // The check is public and may be called before OnStart() has found the camera.
    if (!_camera) {
        return;
    }

    const eTimeScaleMode mode = BattleManager::Instance()->timeScaleMode();
    const PauseState pause = UIPause::isExists() ? UIPause::Instance()->pauseState() : PauseState::None;
    // An open root pause menu ends the fighting state even while the time mode still says Battle.
    const bool isFighting = mode == eTimeScaleMode::Battle && pause != PauseState::Root;
    const bool isPhotographing = mode == eTimeScaleMode::Paused && pause == PauseState::PhotoMode;

    _camera->SetEnabled(isFighting ? UIReady::isExists() && UIReady::Instance()->isShown() : !isPhotographing);
    if (_layer) {
        _layer->SetEnabled(!isFighting && !isPhotographing);
    }
}

}  // namespace zentrox
