/*
 * Fills in contact records, tells whether a new touch belongs to one of them, and gives a record's
 * warning effect back to the pool.
 */
#include "creatures/body/contact_info.h"

#include "battle/effects/particle_controller.h"
#include "engine/physics/contact.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

ContactInfo::ContactInfo(Ref<SceneObject> attacker, Ref<SceneObject> other, float time)
    : attackObject(attacker), otherCollider(other), collideTime(time) {}

ContactInfo::ContactInfo(Ref<SceneObject> attacker, const Collision& collision, float time, float speed,
                         eAttackType type)
    : ContactInfo(attacker, collision.otherObject, time) {
    // A constructor that delegates can initialize no members itself, so speed and type are
    // assigned after the shared one has run.
    velocity = speed;
    attacktype = type;
}

bool ContactInfo::IsSame(Ref<SceneObject> attacker, Ref<SceneObject> other) const {
    return IsSame(attacker) && otherCollider == other;
}

bool ContactInfo::IsSame(Ref<SceneObject> attacker, const Collision& collision) const {
    return IsSame(attacker, collision.otherObject);
}

bool ContactInfo::IsSame(Ref<SceneObject> attacker, eAttackType type) const {
    return IsSame(attacker) && (attacktype == eAttackType::StayDamage) == (type == eAttackType::StayDamage);
}

void ContactInfo::OnRemove() {
    // The field is emptied before the effect is handed back, so a second call finds null and
    // cannot push the same object into the pool twice.
    if (const Ref<ParticleFader> warning = std::exchange(concentraitEffects, nullptr)) {
        PoolManager::PushInstance(warning->object());
    }
}

}  // namespace zentrox
