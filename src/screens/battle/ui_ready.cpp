#include "screens/battle/ui_ready.h"

#include "battle/battle_manager.h"
#include "framework/scenes/scene_manager.h"

namespace zentrox {

REGISTER_COMPONENT(UIReady);

Routine UIReady::OnStartRoutine() {
    co_await While(&SceneManager::IsSceneChanging);
    co_await RealSeconds(3);
    BattleManager::Instance()->SetTimeScaleMode(eTimeScaleMode::Battle);
}

}  // namespace zentrox
