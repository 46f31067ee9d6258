/*
 * Supplies a chain's following with a creature's tuning, and uses the base class's values or
 * neutral factors when there is no parameter holder. Dampers, torque factors and masses are cached
 * by link at creation, and the overridden getters read these caches whenever the base class writes
 * its joints. Drag and solver iterations are written to the bodies when the chain starts. Mass is
 * part of the torque factor, so a later change of mass also rewrites the joint springs.
 */
#include "creatures/joints/physics_rotation_syncer.h"

#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {
namespace {

constexpr int kLeastIterations = 2;

}  // namespace

REGISTER_COMPONENT(PhysicsRotationSyncer);

void PhysicsRotationSyncer::ListFields(FieldList& fields) {
    PhysicsRotationSyncerSimple::ListFields(fields);
    fields.Add("dumperScale", _dumperScale);
    fields.Add("syncJointSpringRatio", _syncJointSpringRatio);
}

void PhysicsRotationSyncer::OnCreate() {
    // This comes before the base call, which reads the joints through the `GetTorqueMode` override
    // and so already needs `_param`.
    _param = _body ? _body->GetComponent<ParameterHolder>() : GetComponentInParent<ParameterHolder>();
    PhysicsRotationSyncerSimple::OnCreate();
    if (_param) {
        _param->Wake();
    }

    for (int link = 0; link < linkCount(); ++link) {
        float damper = 1;
        // A tuned damper replaces the default, while a tuned torque multiplies it. The calls name
        // the base class because the overrides would read the caches that this loop is still
        // filling.
        if (!_param || !_param->GetDamper(damper, isArm(), link)) {
            damper = PhysicsRotationSyncerSimple::GetJointDumperMultiply(link);
        }
        float torque = 1;
        if (_param) {
            _param->GetTorque(torque, isArm(), link, _legIndex);
        }
        _JointDumperMultiplyCache.push_back(damper);
        _JointTorqueMultiplyCache.push_back(torque * PhysicsRotationSyncerSimple::GetTorqueMultiply(link));
        _massChache.push_back(_bodies[link]->mass());
    }
}

void PhysicsRotationSyncer::OnChainStart() {
    PhysicsRotationSyncerSimple::OnChainStart();
    DragUpdate();
    // The base call has already tried the creature's body, so this applies only when there is
    // none.
    if (!_targetsJointParent && _param) {
        _targetsJointParent = _param->transform();
    }
}

void PhysicsRotationSyncer::DragUpdate() { ApplyDrag(BattleParam::legDrag, BattleParam::legAnglarDrag); }

void PhysicsRotationSyncer::ApplyDrag(float drag, float angularDrag) {
    _syncPower = BattleParam::syncVelocityPower;
    for (int link = 0; link < linkCount(); ++link) {
        RigidBody& body = *_bodies[link];
        body.SetDrag(drag);
        body.SetAngularDrag(angularDrag);
        body.SetSolverIterations(GetSolverIterations(link));
        body.SetSolverVelocityIterations(GetSolverVelocityIterations(link));
    }
}

int PhysicsRotationSyncer::GetSolverIterations(int link) const {
    const int count = linkCount();
    if (link >= count - 1) {
        return kLeastIterations;
    }
    const float base = BattleParam::physicsSolverIterationsLegs;
    // Links in the outer half get more iterations, except the last. With four links, a base of 2
    // and a multiplier of 1, links 0 and 1 get 8, link 2 gets 2 * (4 + 2 + 1) = 14 and link 3 gets
    // 2.
    const int weight = link < count / 2 ? count : count + link + (base > 1 ? 1 : 0);
    const float multiplier = _param ? _param->parametor()._legIterationsMultiplier : 1;
    return std::max(kLeastIterations, CeilToInt(multiplier * base * static_cast<float>(weight)));
}

int PhysicsRotationSyncer::GetSolverVelocityIterations(int link) const {
    constexpr float kNearTheFoot = 3;
    if (link < linkCount() - 2) {
        return kLeastIterations;
    }
    return CeilToInt(kNearTheFoot * (_param ? _param->parametor()._legIterationsMultiplier : 1));
}

TorqueMode PhysicsRotationSyncer::GetTorqueMode(int link) const {
    return _param ? _param->parametor().GetTorqueMode(link) : PhysicsRotationSyncerSimple::GetTorqueMode(link);
}

float PhysicsRotationSyncer::GetTorqueMultiply(int link) const {
    const float mass = _massChache[link];
    // Below 1 the root is larger than the mass, so light links keep more strength: 0.25 gives 0.5,
    // while 4 stays 4.
    return (mass < 1 ? std::sqrt(mass) : mass) * _JointTorqueMultiplyCache[link];
}

float PhysicsRotationSyncer::GetJointDumperMultiply(int link) const {
    return _JointDumperMultiplyCache[link] * _dumperScale;
}

float PhysicsRotationSyncer::syncJointSpring() const {
    const float custom = _param ? _param->parametor()._customSyncJointSpring : 0;
    return (custom > 0 ? custom : BattleParam::syncJointSpring) * _syncJointSpringRatio;
}

void PhysicsRotationSyncer::SetMass(float mass, float ratio) {
    const float linkMass = mass * ratio;
    bool springsAreStale = false;
    for (int link = 0; link < linkCount(); ++link) {
        // Links that already have this mass are left alone. The cache must be updated before
        // `UpdateJoints`, which reads it through `GetTorqueMultiply`.
        if (std::exchange(_massChache[link], linkMass) != linkMass) {
            _bodies[link]->SetMass(linkMass);
            springsAreStale |= IsJointDriven(link);
        }
    }
    if (springsAreStale) {
        UpdateJoints(1);
    }
}

Vector3 PhysicsRotationSyncer::targetDiff() const {
    // There may be more bodies than targets, so the body is picked by the last target's index. It
    // needs at least one target.
    return _targets.back()->position() - _bodies[_targets.size() - 1]->position();
}

void PhysicsRotationSyncer::SyncBodyPositions() {
    for (size_t link = 0; link < _targets.size(); ++link) {
        _bodies[link]->RotateTo(_targets[link]->rotation());
        _bodies[link]->MoveTo(_targets[link]->position());
    }
}

}  // namespace zentrox
