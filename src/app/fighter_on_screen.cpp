#include "app/fighter_on_screen.h"

#include <algorithm>

#include "app/script_line.h"
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/core/format.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace zentrox {
namespace {

Ref<CreatureBody> Fighter(int number) {
    if (!BattleManager::isExists()) {
        return nullptr;
    }
    const BattleManager& battle = *BattleManager::Instance();
    const Ref<CreatureBody> player = battle.mainPlayer();
    if (!player || number == 1) {
        return player;
    }
    int count = 1;
    for (const Ref<CreatureBody>& member : battle.allMembers()) {
        if (member->teamId() != player->teamId() && ++count == number) {
            return member;
        }
    }
    return nullptr;
}

}  // namespace

Vector2 FighterOnScreen(int number) {
    const Ref<CreatureBody> fighter = Fighter(number);
    if (!fighter) {
        throw ScriptError(Format("there is no fighter {0}", number));
    }
    const Ref<IBattleCamera> view = CameraManager::isExists() ? CameraManager::Instance()->GetCamera(0) : nullptr;
    if (!view || !view->realCamera()) {
        throw ScriptError("the battle has no view");
    }
    const Vector3 point = view->realCamera()->WorldToScreenPoint(fighter->centerPos());
    if (point.z <= 0) {
        throw ScriptError(Format("fighter {0} is behind the camera", number));
    }
    return {std::clamp(point.x, 0.0f, Screen::size().x - 1), std::clamp(point.y, 0.0f, Screen::size().y - 1)};
}

}  // namespace zentrox
