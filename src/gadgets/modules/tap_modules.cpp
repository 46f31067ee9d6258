/*
 * Judges a tap by comparing its press and release times.
 */
#include "gadgets/modules/tap_modules.h"

#include "battle/battle_manager.h"

namespace zentrox {

void TapModule::TriggerAction() { triggerTime = BattleManager::RealTime(); }

bool TapModule::TriggerReleaseAction() {
    constexpr float kTapSeconds = 0.2f;
    const float now = BattleManager::RealTime();
    // Without canRenda, releases at 1.0 and 1.15 count once; a triggerTime of 0 means no press
    // yet.
    const bool isTap =
        triggerTime != 0 && now - triggerTime < kTapSeconds && (canRenda || now - bladeOnTime > kTapSeconds);
    if (isTap) {
        bladeOnTime = now;
    }
    return isTap;
}

}  // namespace zentrox
