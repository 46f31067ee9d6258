/*
 * Keeps two lists of gadgets, a general one and the stage's, and picks the best free one for a
 * caller. Each query hands FindBest its own scoring function, which returns a number that is
 * better the lower it is, or infinity to rule a gadget out. Registering goes through AddOnce, and
 * a gadget stays listed until Remove is called for it.
 */
#include "gadgets/battle_gadget_manager.h"

#include "battle/cameras/battle_camera.h"
#include "engine/render/camera.h"
#include "gadgets/gadget.h"
#include "menus/widgets/util_ui.h"

namespace zentrox {
namespace {

/// The free gadget with the lowest score. Of equals it is the first; an infinite score rules one out.
Ref<Gadget> FindBest(const BattleGadgetManager::Gadgets& gadgets, std::invocable<const Gadget&> auto scoreOf,
                     Ref<AttackSensorScissor> claw = nullptr) {
    Ref<Gadget> best;
    float bestScore = kMaxFloat;
    for (const Ref<Gadget>& gadget : gadgets) {
        const float score = gadget->CanEquip(claw) ? scoreOf(*gadget) : kInfinity;
        // `bestScore` starts at the largest finite float, so an infinite score never passes this
        // test, and `best` stays null when nothing qualifies.
        if (score < bestScore) {
            best = gadget;
            bestScore = score;
        }
    }
    return best;
}

/// What lies straight behind counts as three times as far.
float DirectionalScore(Vector3 offset, Vector3 forward, float range) {
    const float distance = offset.magnitude();
    // With a `forward` of length 1, a gadget 4 units away scores 4 straight ahead, 8 to the side
    // and 12 straight behind.
    return distance < range ? 2 * distance - Dot(forward, offset) : kInfinity;
}

}  // namespace

REGISTER_COMPONENT(BattleGadgetManager);

void BattleGadgetManager::AddOnce(Gadgets& gadgets, Ref<Gadget> gadget) {
    if (gadget && std::ranges::find(gadgets, gadget) == gadgets.end()) {
        gadgets.push_back(gadget);
    }
}

void BattleGadgetManager::Remove(Ref<Gadget> gad) {
    std::erase(_gadgets, gad);
    std::erase(_gadgetsStage, gad);
}

void BattleGadgetManager::DestoryElseEquiped() const {
    for (const Ref<Gadget>& gadget : _gadgets) {
        // A gadget can be in both lists, and being in the stage's is enough to spare it.
        const bool belongsToStage = std::ranges::find(_gadgetsStage, gadget) != _gadgetsStage.end();
        if (!gadget->isEquiped() && !gadget->HasFlag(eGadgetFlags::Players) && !belongsToStage) {
            Destroy(gadget->object());
        }
    }
}

Ref<Gadget> BattleGadgetManager::GetNearest(Vector3 pos, float range, Ref<AttackSensorScissor> claw) const {
    return FindBest(
        _gadgets,
        [&](const Gadget& gadget) {
            const float distance = Distance(pos, gadget.transform().position());
            return distance < range ? distance : kInfinity;
        },
        claw);
}

Ref<Gadget> BattleGadgetManager::GetNearestDirectional(Vector3 pos, Vector3 forward, float range,
                                                       const IBattleCamera& came, const Canvas& scaler) const {
    Gadgets all = _gadgets;
    // A gadget in both lists is scored twice, which changes nothing, as an equal score does not
    // replace the first.
    all.insert(all.end(), _gadgetsStage.begin(), _gadgetsStage.end());
    return FindBest(all, [&](const Gadget& gadget) {
        const Vector3 center = gadget.centerPosition();
        bool isOffScreen = false;
        Vector3 onCanvas;
        UtilUI::CalcLocalPos(came.realCamera()->WorldToViewportPoint(center), scaler, true, onCanvas, isOffScreen);
        return isOffScreen ? kInfinity : DirectionalScore(center - pos, forward, range);
    });
}

Ref<Gadget> BattleGadgetManager::GetNearestStage(Vector3 pos, Vector3 forward, float range) const {
    return FindBest(_gadgetsStage, [&](const Gadget& gadget) {
        // Measures to the gadget's origin, where GetNearestDirectional measures to its centre.
        return DirectionalScore(gadget.transform().position() - pos, forward, range);
    });
}

}  // namespace zentrox
