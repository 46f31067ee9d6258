/*
 * Finds a fighter or a gadget of the running battle and works out where its centre shows on the
 * main view, in pixels. The three public functions work alike: a finder picks the target, its
 * centre goes on as an optional place, and `SeenOrLastSeen` projects that through `Seen`. Each
 * success is kept under a key in one map that lives as long as the program, and a later failure
 * falls back on it. A caller therefore gets a `ScriptError` only for a key that has not yet been
 * seen.
 */
#include "app/fighter_on_screen.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/script_line.h"
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/core/format.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"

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
        // The count goes up only for living members of another team, as the tests before it cut
        // the expression short. It starts at 1 for the player, so with enemies A (dead), B and C,
        // number 2 is B and 3 is C: the numbers close up as enemies fall.
        if (member->teamId() != player->teamId() && !member->isDead() && ++count == number) {
            return member;
        }
    }
    return nullptr;
}

Ref<CreatureBody> NearestEnemy() {
    if (!BattleManager::isExists()) {
        return nullptr;
    }
    const BattleManager& battle = *BattleManager::Instance();
    const Ref<CreatureBody> player = battle.mainPlayer();
    if (!player) {
        return nullptr;
    }
    Ref<CreatureBody> nearest;
    float nearestDistance = 0;
    for (const Ref<CreatureBody>& member : battle.allMembers()) {
        if (member->teamId() == player->teamId() || member->isDead()) {
            continue;
        }
        const float distance = Distance(member->groundPoint(), player->groundPoint());
        // The first enemy is taken whatever its distance, so the starting 0 is never compared. On
        // a tie the earlier member stays.
        if (!nearest || distance < nearestDistance) {
            nearest = member;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Ref<Gadget> NearestGadget() {
    const Ref<CreatureBody> player = BattleManager::isExists() ? BattleManager::Instance()->mainPlayer() : nullptr;
    if (!player || !BattleGadgetManager::isExists()) {
        return nullptr;
    }
    return BattleGadgetManager::Instance()->GetNearest(player->groundPoint(), kInfinity);
}

Vector2 Seen(Vector3 place) {
    const Ref<IBattleCamera> view = CameraManager::isExists() ? CameraManager::Instance()->GetCamera(0) : nullptr;
    if (!view || !view->realCamera()) {
        throw ScriptError("the battle has no view");
    }
    const Camera& camera = *view->realCamera();
    // The last pixel, not the size: a screen of 1280 by 720 clamps to 1279 and 719.
    const Vector2 corner = Screen::size() - Vector2{1, 1};
    const Vector3 point = camera.WorldToScreenPoint(place);
    if (point.z > 0) {
        return {std::clamp(point.x, 0.0f, corner.x), std::clamp(point.y, 0.0f, corner.y)};
    }
    // Behind the camera, where a player would look round to: the edge on its side, half way up.
    const float side = camera.transform().DirectionToLocal(place - camera.transform().position()).x;
    // A place straight behind has a side of 0 and goes to the right edge.
    return {side < 0 ? 0 : corner.x, corner.y / 2};
}

/// So that a finger put down on a fighter or a gadget can be lifted there after it has gone, each way of naming one
/// keeps where it was last seen.
Vector2 SeenOrLastSeen(int key, std::optional<Vector3> place, const std::string& missing) {
    static std::map<int, Vector2> lastSeen;
    try {
        if (!place) {
            throw ScriptError(missing);
        }
        // The right side of an assignment runs first, so when `Seen` throws, no empty entry is
        // left in the map for the search below to find.
        return lastSeen[key] = Seen(*place);
    } catch (const ScriptError&) {
        // Both failures end here, a missing target and a battle without a view, and the old place
        // answers for either.
        if (const auto seen = lastSeen.find(key); seen != lastSeen.end()) {
            return seen->second;
        }
        throw;
    }
}

/// The keys of the last places seen, below the fighters' numbers, which begin at 1.
constexpr int kNearestEnemyKey = 0;
constexpr int kNearestGadgetKey = -1;

// An absent fighter becomes an empty optional instead of an error, so that `SeenOrLastSeen` can
// still look for its last place.
std::optional<Vector3> CenterOf(const Ref<CreatureBody>& fighter) {
    return fighter ? std::optional(fighter->centerPos()) : std::nullopt;
}

}  // namespace

Vector2 FighterOnScreen(int number) {
    return SeenOrLastSeen(number, CenterOf(Fighter(number)), Format("there is no fighter {0}", number));
}

Vector2 NearestEnemyOnScreen() {
    return SeenOrLastSeen(kNearestEnemyKey, CenterOf(NearestEnemy()), "there is no enemy left");
}

Vector2 NearestGadgetOnScreen() {
    const Ref<Gadget> gadget = NearestGadget();
    return SeenOrLastSeen(kNearestGadgetKey, gadget ? std::optional(gadget->centerPosition()) : std::nullopt,
                          "no gadget lies free");
}

}  // namespace zentrox
