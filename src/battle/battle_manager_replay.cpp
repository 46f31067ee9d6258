#include "battle/battle_manager_replay.h"

#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/photo_camera.h"
#include "engine/input/input.h"
#include "screens/battle/ui_pause.h"

namespace zentrox {

REGISTER_COMPONENT(BattleManagerReplay);

void BattleManagerReplay::ListFields(FieldList& fields) {
    BattleManager::ListFields(fields);
    fields.Add("_replayUi", _replayUi);
}

// The keys of the main row: 2 and 3 show the first and the second player's camera, 1 the spectator's. Later keys win.
// Each time the viewer comes back to watching, from the menu or as the fight starts, the chosen view shows again.
void BattleManagerReplay::OnFrame() {
    if (!CameraManager::isExists()) {
        return;
    }
    const bool isWatching = UIPause::isExists() && UIPause::Instance()->isWatching();
    std::optional<int> chosen;
    if (Input::KeyPressed(Key::Digit2)) {
        chosen = 0;
    }
    if (Input::KeyPressed(Key::Digit3)) {
        chosen = 1;
    }
    if (Input::KeyPressed(Key::Digit1)) {
        chosen = -1;
    }
    if (chosen) {
        _view = *chosen;
    }
    if (chosen || (isWatching && !_wasWatching)) {
        ShowView(_view);
    }
    _wasWatching = isWatching;
}

void BattleManagerReplay::ShowView(int index) {
    CameraManager::Instance()->ShowAlone(index);
    if (const Ref<PhotoCamera> spectator = UIPause::isExists() ? UIPause::Instance()->photoCamera() : nullptr) {
        spectator->object().SetActive(index < 0);
    }
}

Routine BattleManagerReplay::Wait() {
    co_await Seconds(1);
    if (_replayUi) {
        _replayUi->SetActive(true);
    }
}

}  // namespace zentrox
