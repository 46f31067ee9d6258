/*
 * Keeps a hooked enemy arm from recovering its stamina. Check notes the arm and its gadget, and
 * Step works on them while that gadget stays equipped, then forgets both.
 */
#include "creatures/arms/enemy_arm.h"

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/kinds/gadget_twohand.h"

namespace zentrox {

void EnemyArm::Check(Ref<RigidBody> target) {
    const Ref<Gadget> gadget = target ? target->GetComponentInParent<Gadget>() : nullptr;
    if (!gadget) {
        return;
    }
    // Without an arm above the gadget this becomes empty, and the next Step clears the rest.
    enemyArm = target->GetComponentInParent<PhysicsRotationSyncerArm>();
    if (enemyArm) {
        enemyGadget = gadget;
    }
}

bool EnemyArm::Step() {
    if (!enemyArm || !enemyGadget || enemyGadget->state() != Gadget::eSTATE::Equiped) {
        Clear();
        return false;
    }
    // These flags make the loss at least the full waste, so an arm with no more than that left
    // falls to 0 and goes limp.
    if (enemyArm->stamina() <= BattleParam::punchStaminaWaste) {
        enemyArm->StaminaDamage(BattleParam::punchStaminaWaste,
                                {.ignoreendurence = true, .fromOther = true, .ignoreMul = true});
    } else if (const Ref<GadgetTwohand> twoHand = enemyGadget.As<GadgetTwohand>()) {
        twoHand->HalfRecovFrame();
    } else {
        enemyArm->StopRecovFrame();
    }
    return true;
}

bool EnemyArm::enemyIsInSkill() const {
    return enemyArm && enemyArm->crearureBody() && enemyArm->crearureBody()->currentSkill() != eSkills::None;
}

}  // namespace zentrox
