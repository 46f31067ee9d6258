/*
 * Holds an enemy's body in the claw from catch to release. CreateCatch makes the joint and starts
 * the effect. UpdateJoint then crushes the victim and counts the time towards a burst, and letting
 * go ends in OnDestroyJoint, which hands back the effects and zeroes that count. The owner
 * announces catch and release, and replicas follow through RecvCatch and RecvRelease; a release
 * that lands in the very frame of its catch is left to ReleaseLateHold.
 */
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "framework/pools/pool_manager.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kHoldStaminaRatio = 0.5f;
/// A claw with a wider gape than this makes a bigger burst.
constexpr float kUsualGape = 1.6f;
constexpr int kBothSides = 2;

// Empties the reference before the push, so a second call does nothing and the next hold asks for
// a fresh effect.
template <class Effect>
void ReturnToPool(Ref<Effect>& effect) {
    if (effect) {
        PoolManager::PushInstance(std::exchange(effect, nullptr)->object());
    }
}

}  // namespace

// The pickup candidate is dropped even when the joint fails. `body` must be set, as its parameters
// are read at once.
bool AttackSensorScissor::CreateCatch(Ref<RigidBody> target, Vector3 point, Ref<CreatureBody> body) {
    pickupGadget = nullptr;
    if (!catchModule.CreateJoint(target, body->paramH(), _myArm->mainRigidbody(), point, false)) {
        return false;
    }
    OnCreateJoint();
    catchModule.connectedCreature = body;
    return true;
}

void AttackSensorScissor::DestroyCatchJoint() {
    // A replica stops at the first test with its joint untouched. The owner sends a release only
    // if the module reports that it let go.
    if (!isLocal() || !catchModule.DestroyCatchJoint()) {
        return;
    }
    if (isOnline()) {
        MessageWriter writer = SendMessageStart(MSG_RELEASE);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    OnDestroyJoint();
}

void AttackSensorScissor::OnCreateJoint() {
    if (!_effect) {
        _effect = EffectsManager::CommonEffect<ParticleController>(CommonEffets::Scissor, _scissorPoint[0]->position(),
                                                                   Vector3::up, teamId(), {.parent = _scissorPoint[0]});
    }
    if (_effect) {
        _effect->Play();
    }
}

void AttackSensorScissor::OnDestroyJoint() {
    ReturnToPool(_effect);
    ReturnToPool(_concentrate);
    _attackingTime = 0;
}

void AttackSensorScissor::UpdateJoint() {
    if (!catching() || !catchModule.connectedCreature) {
        return;
    }
    const Vector3 point = catchModule.connectPos();
    Crush(*catchModule.connectedCreature);
    // The count is zero only before the first step of a hold, or of a new count after a burst, so
    // this must come before BuildUpBurst adds to it.
    if (_attackingTime == 0 && Tutorial::isExists()) {
        Tutorial::Instance()->ScissorSuccess();
    }
    BuildUpBurst(point);
    if (_effect) {
        _effect->transform().SetPosition(point);
    }
}

void AttackSensorScissor::KeepHold() {
    // After every hook of the step, which is where the copies of the creatures jump.
    if (catching()) {
        catchModule.HoldAcrossJumps();
    }
}

void AttackSensorScissor::Crush(CreatureBody& victim) const {
    // The damage is a rate per second, scaled to one step, since this runs again in each step of
    // the hold.
    victim.AddDamage(BattleParam::scissorDamage * Time::kStepSeconds, true, _myArm->mainRigidbody()->transform(),
                     nullptr, kHoldStaminaRatio);
    if (const Ref<InputBase> input = victim.Input()) {
        // The side told to the input: a part at x = -0.3 gives 0, one at 0.3 gives 1, and one
        // exactly on the middle line gives both.
        const float heldX = victim.paramH()->GetDefaultBodyBos(catchModule.rigidBodyId).x;
        input->OnCollideArm(heldX == 0 ? kBothSides : static_cast<int>(heldX > 0), nullptr, eVibEvent::ScissorAttack);
    }
}

void AttackSensorScissor::BuildUpBurst(Vector3 point) {
    _attackingTime += Time::kStepSeconds;
    // With a scissorExplodeTime of 2, the gathering effect shows once 1 second has passed and the
    // burst follows after 2. While the tutorial runs, the count goes on without a burst.
    if (_attackingTime <= BattleParam::scissorExplodeTime / 2) {
        return;
    }
    if (!_concentrate) {
        _concentrate = EffectsManager::CommonEffect<ParticleFader>(CommonEffets::Concentrate, point, Vector3::up,
                                                                   teamId(), {.parent = _scissorPoint[0]});
    }
    if (_concentrate) {
        _concentrate->Show();
        _concentrate->transform().SetPosition(point);
    }

    if (_attackingTime > BattleParam::scissorExplodeTime && !Tutorial::tutorialExec()) {
        ReturnToPool(_concentrate);
        _attackingTime = 0;
        _explodeTime = Time::now();
        // A gape of 2.4 gives a size of 1.5; one of 1.2 would give 0.75 and is raised to 1.
        _myBody->Explode(point, std::max(_scissorLength / kUsualGape, 1.0f));
    }
}

void AttackSensorScissor::SendCatch(CreatureBody& victim) {
    if (!isOnline()) {
        return;
    }
    MessageWriter writer = SendMessageStart(MSG_CATCH);
    if (catchModule.WriteCatch(writer, victim.paramH())) {
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void AttackSensorScissor::RecvCatch(MessageReader& reader) {
    Log::Info("RecvCatch");
    if (catchModule.ReadCatch(reader, _myArm->mainRigidbody(), false)) {
        _caughtFrame = Time::frameCount();
        // A release still due from an earlier hold must not undo this new one.
        _releaseDue = false;
        OnCreateJoint();
    }
}

void AttackSensorScissor::RecvRelease(MessageReader& /*reader*/) {
    Log::Info("RecvRelese");
    // A short hold's catch and release can come in one batch after a late delivery: the hold still shows for the
    // frame it came in, or this side would never see it.
    if (catching() && Time::frameCount() == _caughtFrame) {
        _releaseDue = true;
        return;
    }
    catchModule.DestroyCatchJoint();
    OnDestroyJoint();
}

void AttackSensorScissor::ReleaseLateHold() {
    // Caught and released in frame 100, the hold goes at the first call in frame 101 or later.
    if (_releaseDue && Time::frameCount() > _caughtFrame) {
        _releaseDue = false;
        catchModule.DestroyCatchJoint();
        OnDestroyJoint();
    }
}

}  // namespace zentrox
