/*
 * Does all its work in OnStart, which hands the home menu a scene name with the no-tips value.
 */
#include "screens/tips/ui_battle_sel.h"

#include "framework/scenes/scene_manager.h"
#include "menus/home/ui_home.h"

namespace zentrox {

REGISTER_COMPONENT(UIBattleSel);

void UIBattleSel::ListFields(FieldList& fields) { fields.Add("_home", _home); }

void UIBattleSel::OnStart() { _home->LoadScene(kLocalMultiScene, SceneManager::kNoTips, false); }

}  // namespace zentrox
