#include "battle/battle_manager_replay.h"

#include "battle/cameras/camera_manager.h"
#include "engine/input/input.h"

namespace zentrox {

REGISTER_COMPONENT(BattleManagerReplay);

void BattleManagerReplay::ListFields(FieldList& fields) {
    BattleManager::ListFields(fields);
    fields.Add("_replayUi", _replayUi);
}

// The keys of the main row: 2 and 3 show the first and the second player's camera, 1 none. Later keys win.
void BattleManagerReplay::OnFrame() {
    if (!CameraManager::isExists()) {
        return;
    }
    CameraManager& cameras = *CameraManager::Instance();
    if (Input::KeyPressed(Key::Digit2)) {
        cameras.SwitchCamera(0);
    }
    if (Input::KeyPressed(Key::Digit3)) {
        cameras.SwitchCamera(1);
    }
    if (Input::KeyPressed(Key::Digit1)) {
        cameras.SwitchCamera(-1);
    }
}

Routine BattleManagerReplay::Wait() {
    co_await Seconds(1);
    if (_replayUi) {
        _replayUi->SetActive(true);
    }
}

}  // namespace zentrox
