#include "input/player/deed_log.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {
namespace {

/// Slower than this over the ground, a creature stands, however its legs move.
constexpr float kWalkingSpeed = 1;

constexpr std::array<const char*, 2> kArms{"Left", "Right"};

}  // namespace

void DeedLog::Note(const std::string& deed, bool isDoing) {
    if (isDoing && !std::exchange(_isDoing[deed], true)) {
        Log::Info("Deed:{0}", deed);
    } else if (!isDoing) {
        _isDoing[deed] = false;
    }
}

void DeedLog::Watch(const CreatureBody& body) {
    const Ref<RigidBody> rigid = body.mainRigidbody();
    Vector3 velocity = rigid ? rigid->velocity() : Vector3{};
    velocity.y = 0;
    Note("Walk", body.isAliveNormal() && !body.isDash() && velocity.magnitude() > kWalkingSpeed);
    Note("Dash", body.isDash());
    Note("Hyper", body.isHyper());
    Note(Format("Skill:{0}", body.currentSkill()), body.currentSkill() != eSkills::None);

    const Ref<CreatureBody> target = body.voskAi() ? body.voskAi()->targetBody() : nullptr;
    if (std::exchange(_target, target) != target && target) {
        Log::Info("Deed:Target:{0}", target->name());
    }

    const Ref<ArmController> arms = body.armController();
    for (int right = 0; arms && right < ArmController::kArmCount; ++right) {
        const std::string arm = kArms.at(right);
        Note("Punch:" + arm, arms->IsPunchingState(right));
        Note("Guard:" + arm, arms->IsGuarding(right));
        const Ref<AttackSensorScissor> claw = arms->GetAttackSensorScissor(right);
        Note("Grab:" + arm, claw && claw->catching());

        // A gadget that is picked up glides into the claw, and one of the loadout is put there at once.
        const Ref<Gadget> gadget = arms->GetGadget(right);
        const Ref<Gadget> held = std::exchange(_held.at(right), gadget);
        if (gadget != held) {
            Note("PickUp:" + arm, false);
            _isPickedUp.at(right) = gadget && !gadget->canPurge();
        }
        Note("PickUp:" + arm, _isPickedUp.at(right));
        // A throw at an enemy close by may have hit, and ended, before this looks.
        Note("Throw:" + arm, held && !gadget && held->wasThrown());
    }
}

}  // namespace zentrox
