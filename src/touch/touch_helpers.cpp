#include "touch/touch_helpers.h"

#include "battle/battle_manager.h"
#include "input/devices/vibration_manager.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

Ref<CreatureBody> TouchPlayer() {
    return BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr;
}

void AcknowledgeTouch(Vector2 position) {
    MobileVibrationMng::ShortVibration();
    if (UITouchCursor::isExists()) {
        UITouchCursor::Instance()->OnTouchHit(position);
    }
}

}  // namespace zentrox
