#include "gadgets/modules/catch_module.h"

#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/solver_settings.h"
#include "framework/pools/pool_manager.h"
#include "framework/util/object_extensions.h"
#include "gadgets/get_rigid_bodies.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"

namespace zentrox {
namespace {

constexpr float kUnbreakableSeconds = 0.5f;
constexpr float kBreakForce = 6500;  ///< the joint's break force while the hold may break
/// Even a hold that is not breakable gives way before it pulls the arm apart, as it would against a swelling burst.
constexpr float kTearingForce = 20000;
constexpr int kSolverIterations = 30;
/// Units between a record's two anchors, as they lie on this copy's bodies, beyond which its joint would yank them.
constexpr float kMostStretch = 0.05f;
/// Units by which the anchors can come apart from one step to the next under the pulls of a fight; a body set
/// elsewhere by a jump takes its anchor a good deal further.
constexpr float kMostStepStretch = 0.25f;

float SimulatedSlip(const Joint& joint, const RigidBody& own, const RigidBody& target) {
    return Distance(own.SimulatedPoint(joint.settings().anchor),
                    target.SimulatedPoint(joint.settings().connectedAnchor));
}

}  // namespace

bool CatchModule::CreateJoint(Ref<RigidBody> target, Ref<IGetRigidBodies> bodies, Ref<RigidBody> own, Vector3 point,
                              bool breakable) {
    const int index = bodies->GetRigidbodyIndex(target);
    if (_bodyCatchJoint || index < 0) {
        return false;
    }
    rigidBodyId = index;
    // Caught during the frame, each body is shown some way behind where the simulation has it, and by its own speed:
    // anchors read from the shown poses would leave the joint open by the difference.
    CreateJoint(target, own, own->SimulatedPointToLocal(point), target->SimulatedPointToLocal(point), breakable);
    return true;
}

void CatchModule::CreateJoint(Ref<RigidBody> target, Ref<RigidBody> own, Vector3 anchor, Vector3 connectedAnchor,
                              bool breakable) {
    _bodyCatchJoint = own->object().AddComponent<SixAxisJoint>();
    JointSettings& settings = _bodyCatchJoint->Edit();
    settings.autoConnectedAnchor = false;
    settings.anchor = anchor;
    settings.connectedAnchor = connectedAnchor;
    settings.breakForce = kTearingForce;
    settings.SetLinearMotion(AxisMotion::Locked);
    settings.closesChain = _closesChain;
    _bodyCatchJoint->SetConnectedBody(target);
    _breakCountDown = breakable ? kUnbreakableSeconds : 0;
    _slipBefore = SimulatedSlip(*_bodyCatchJoint, *own, *target);
    _isCatching = true;

    myBodySolver = AddComponentIfNot<DefaultSolver>(own->object());
    myBodySolver->ModVelocityIterations(kSolverIterations);
    targetBodySolver = AddComponentIfNot<DefaultSolver>(target->object());
    targetBodySolver->ModIterations(kSolverIterations);
    targetBodySolver->ModVelocityIterations(kSolverIterations);

    if (_effect && !_connectEffect) {
        _connectEffect =
            EffectsManager::CommonEffect<ParticleController>(CommonEffets::Connect, own->transform(), eTEAM_ID::P0);
    }
}

bool CatchModule::DestroyCatchJoint() {
    if (!std::exchange(_isCatching, false)) {
        return false;
    }
    if (targetBodySolver) {
        targetBodySolver->RemoveVMod();
        targetBodySolver->RemoveMod();
    }
    if (myBodySolver) {
        myBodySolver->RemoveVMod();
    }
    DestroyNow(_bodyCatchJoint);
    _drawing = {};
    connectedCreature = nullptr;
    if (_connectEffect) {
        PoolManager::PushInstance(std::exchange(_connectEffect, nullptr)->object());
    }
    return true;
}

void CatchModule::LateStep() {
    if (!_bodyCatchJoint) {
        return;
    }
    if (_connectEffect) {
        _connectEffect->transform().SetPosition(connectPos());
    }
    if (_breakCountDown > 0) {
        _breakCountDown -= Time::delta();
        if (_breakCountDown <= 0) {
            _bodyCatchJoint->Edit().breakForce = kBreakForce;
        }
    }
}

void CatchModule::HoldAcrossJumps() {
    const Ref<RigidBody> target = connectedBody();
    const Ref<RigidBody> own = _bodyCatchJoint ? _bodyCatchJoint->body() : nullptr;
    if (!target || !own) {
        return;
    }
    const float slip = SimulatedSlip(*_bodyCatchJoint, *own, *target);
    if (slip > _slipBefore + kMostStepStretch) {
        _bodyCatchJoint->Edit().connectedAnchor =
            target->SimulatedPointToLocal(own->SimulatedPoint(_bodyCatchJoint->settings().anchor));
        _slipBefore = 0;
        return;
    }
    _slipBefore = slip;
}

void CatchModule::DrawIn(Vector3 connectedAnchor) {
    if (_bodyCatchJoint) {
        _drawing.Begin(*_bodyCatchJoint, true, connectedAnchor);
    }
}

void CatchModule::HoldFast() {
    if (_bodyCatchJoint) {
        _bodyCatchJoint->Edit().breakForce = kUnlimitedForce;
        _breakCountDown = 0;
    }
}

Ref<RigidBody> CatchModule::connectedBody() const {
    return _bodyCatchJoint ? _bodyCatchJoint->connectedBody() : nullptr;
}

Vector3 CatchModule::connectedAnchor() const {
    return _bodyCatchJoint ? _bodyCatchJoint->settings().connectedAnchor : Vector3::zero;
}

Vector3 CatchModule::anchor() const { return _bodyCatchJoint ? _bodyCatchJoint->settings().anchor : Vector3::zero; }

Vector3 CatchModule::connectPos() const {
    return _bodyCatchJoint->transform().PointToWorld(_bodyCatchJoint->settings().anchor);
}

float CatchModule::slip() const {
    const Ref<RigidBody> held = connectedBody();
    return held ? Distance(connectPos(), held->transform().PointToWorld(connectedAnchor())) : 0;
}

void CatchModule::CalcRigidbodyId(Ref<IGetRigidBodies> bodies) {
    rigidBodyId = bodies->GetRigidbodyIndex(connectedBody());
}

bool CatchModule::WriteCatch(MessageWriter& writer, Ref<IGetRigidBodies> bodies) {
    if (!bodies || !_bodyCatchJoint) {
        return false;
    }
    CalcRigidbodyId(bodies);
    writer.WriteInt16(bodies->networkId());
    writer.WriteByte(rigidBodyId);
    writer.WriteVector3(_bodyCatchJoint->settings().anchor);
    writer.WriteVector3(connectedAnchor());
    return true;
}

bool CatchModule::ReadCatch(MessageReader& reader, Ref<RigidBody> own, bool warp) {
    const int networkId = reader.ReadUInt16();
    const int index = reader.ReadByte();
    const Vector3 anchor = reader.ReadBoundedVector3();
    const Vector3 targetAnchor = reader.ReadBoundedVector3();

    const Ref<NetworkManagerForObjects> session = NetworkManagerForObjects::Instance();
    const Ref<NetworkPlatformIdentity> owner = session ? session->GetObject(networkId) : nullptr;
    if (!owner) {
        return false;
    }
    const Ref<IGetRigidBodies> bodies = owner->GetComponent<IGetRigidBodies>();
    if (!bodies) {
        return true;
    }
    const Ref<RigidBody> target = bodies->GetRigidbody(index);
    if (!target || target == own) {
        return false;
    }

    // A second record must not leave the first joint behind, out of reach of any release.
    DestroyCatchJoint();
    rigidBodyId = index;
    connectedCreature = owner->GetComponent<CreatureBody>();
    Vector3 connectedAnchor = targetAnchor;
    if (warp) {
        // Read during the frame, as a catch is made: the own anchor lands where the simulation has the caught point,
        // not where the frame shows it.
        const Vector3 shift = target->SimulatedPoint(targetAnchor) - own->SimulatedPoint(anchor);
        if (own->isKinematic()) {
            // A kinematic body would travel there through the next step, pushing what it met.
            own->transform().SetPosition(own->transform().position() + shift);
        } else {
            own->MoveTo(own->position() + shift);
        }
    } else {
        // This copy shows the catcher some way from where its owner had it, by the network's delay: a joint on the
        // owner's anchors would snap the two bodies together, so the target is held where it is.
        const Vector3 held = own->SimulatedPoint(anchor);
        if (Distance(held, target->SimulatedPoint(targetAnchor)) > kMostStretch) {
            connectedAnchor = target->SimulatedPointToLocal(held);
        }
    }
    CreateJoint(target, own, anchor, connectedAnchor, false);
    return true;
}

}  // namespace zentrox
