/*
 * Answers a few global yes-or-no questions from the debug switches, the language and the battle's
 * state.
 */
#include "framework/settings/vosk_game_system.h"

#include "battle/battle_manager.h"
#include "framework/localization/localization.h"
#include "framework/settings/dip_switch.h"
#include "screens/battle/ui_ready.h"

namespace zentrox {

bool VoskGameSystem::isDualJoycon() { return DipSwitch::Get(eDipSwitch::ForceDualJoycon); }

// Goes by the chosen language alone, not by region.
bool VoskGameSystem::isChina() { return Localization::currentLanguage() == eLanguage::SimplifiedChinese; }

bool VoskGameSystem::isFighting() { return BattleManager::isExists() && !UIReady::isExistsAndActive(); }

}  // namespace zentrox
