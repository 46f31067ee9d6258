// How a body follows the scene, and the scene a body.

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sim/conversions.h"

namespace zentrox {
namespace {

/// A kinematic body whose transform moved less than this in a step is taken to have travelled, not jumped.
constexpr float kLongestKinematicStride = 2;  // units
constexpr float kWidestKinematicTurn = 45;    // degrees
/// Per unit of mass, for a body with no solid collider.
constexpr float kBareInertia = 1;

/// Passing through a parent's space rounds a pose; less than this is not a move.
bool Differs(Vector3 one, Vector3 other) { return (one - other).sqrMagnitude() > 1e-8f + 1e-12f * one.sqrMagnitude(); }

bool Differs(Quaternion one, Quaternion other) {
    const Quaternion turn = one * other.inverse();
    return Vector3{turn.x, turn.y, turn.z}.sqrMagnitude() > 1e-10f;
}

}  // namespace

void RigidBody::OnEnable() {
    _inWorld = true;
    PhysicsWorld::Get().Add(*this);
    ApplySettings();
    JumpToTransform();
    MarkCollidersChanged();
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        collider->MarkStale();
    }
}

void RigidBody::OnDisable() {
    for (const Ref<Collider>& collider : std::exchange(_colliders, {})) {
        collider->Leave();
        collider->MarkStale();
    }
    PhysicsWorld::Get().Remove(*this);
    _inWorld = false;
    _sim->Halt();
}

void RigidBody::OnTransformChanged() {
    if (_inWorld && !std::exchange(_transformChanged, true)) {
        PhysicsWorld::Get().NoteMoved(*this);
    }
}

void RigidBody::OnParentChanged() { PhysicsWorld::Get().NoteTreeChanged(); }

SimBody& RigidBody::Synced() const {
    PhysicsWorld::Get().Sync();
    return *_sim;
}

Vector3 RigidBody::position() const {
    return _inWorld ? FromSim(Synced().frame().getOrigin()) : transform().position();
}

Quaternion RigidBody::rotation() const { return _inWorld ? FromSim(Synced().rotation()) : transform().rotation(); }

bool RigidBody::followsTransform() const { return !_inWorld || _kinematic || _frozenAxes == FrozenAxes::All; }

Vector3 RigidBody::SimulatedPoint(Vector3 localPoint) const {
    const Transform& shown = transform();
    if (followsTransform()) {
        return shown.PointToWorld(localPoint);
    }
    return position() + rotation() * shown.DirectionToLocal(shown.VectorToWorld(localPoint));
}

Vector3 RigidBody::SimulatedPointToLocal(Vector3 worldPoint) const {
    const Transform& shown = transform();
    if (followsTransform()) {
        return shown.PointToLocal(worldPoint);
    }
    return shown.VectorToLocal(shown.DirectionToWorld(rotation().inverse() * (worldPoint - position())));
}

void RigidBody::MoveTo(Vector3 position) {
    if (!Accepts(IsFinite(position), "a position")) {
        return;
    }
    if (!_inWorld) {
        transform().SetPosition(position);
    } else if (_kinematic) {
        _sim->goal = {ToSim(position), Synced().goal.value_or(_sim->pose()).rotation};
    } else {
        Teleport({position, rotation()});
    }
}

void RigidBody::RotateTo(Quaternion rotation) {
    if (!Accepts(IsFinite(rotation), "a rotation")) {
        return;
    }
    if (!_inWorld) {
        transform().SetRotation(rotation);
    } else if (_kinematic) {
        _sim->goal = {Synced().goal.value_or(_sim->pose()).position, ToSim(rotation.normalized())};
    } else {
        Teleport({position(), rotation.normalized()});
    }
}

void RigidBody::SteerTo(Quaternion rotation) {
    if (!Accepts(IsFinite(rotation), "a rotation")) {
        return;
    }
    if (!_inWorld || _kinematic) {
        RotateTo(rotation);
        return;
    }
    Synced().steer = ToSim(rotation.normalized());
    Wake();
}

Quaternion RigidBody::steeredRotation() const {
    return _inWorld && Synced().steer ? FromSim(*_sim->steer) : rotation();
}

void RigidBody::Teleport(const Pose& pose) {
    // What did not change goes on being interpolated.
    if (pose.position != FromSim(_sim->frame().getOrigin())) {
        _sim->poseBefore.position = ToSim(pose.position);
    }
    if (pose.rotation != FromSim(_sim->rotation())) {
        _sim->poseBefore.rotation = ToSim(pose.rotation);
    }
    _sim->SetPose({ToSim(pose.position), ToSim(pose.rotation)});
    Wake();
    for (const Ref<Collider>& collider : _colliders) {
        PhysicsWorld::Get().simulation.Moved(*collider->_sim);
    }
}

void RigidBody::JumpToTransform() {
    _shown = {transform().position(), transform().rotation()};
    Teleport(_shown);
    _sim->poseBefore = _sim->pose();
    _afterStep.reset();
    _leadsTransform = false;
}

void RigidBody::ReadTransform() {
    _transformChanged = false;

    // Only what was written is taken: the rest of the transform may be an interpolated pose from the past.
    Pose pose{FromSim(_sim->frame().getOrigin()), FromSim(_sim->rotation())};
    const bool moved = Differs(transform().position(), _shown.position);
    const bool turned = Differs(transform().rotation(), _shown.rotation);
    if (moved) {
        pose.position = _shown.position = transform().position();
    }
    if (turned) {
        pose.rotation = _shown.rotation = transform().rotation();
    }
    if (moved || turned) {
        Teleport(pose);
    }
}

void RigidBody::PrepareStep() {
    // A body above may have carried the transform along without a word. One frozen on every axis travels there within
    // the step, as a kinematic one does, so that what hangs from it is carried along rather than left behind.
    const bool isCarried = !_kinematic && _frozenAxes == FrozenAxes::All;
    if (!_kinematic && !isCarried) {
        return;
    }
    if (isCarried) {
        // The body that it is carried with may take up the pull of its joints, as if the two were one: see
        // `SimBody::carrier`.
        const Ref<Transform> above = transform().parent();
        const Ref<RigidBody> carrier = above ? above->GetComponentInParent<RigidBody>() : nullptr;
        _sim->carrier = carrier && carrier->_inWorld && !carrier->_kinematic ? carrier->_sim.get() : nullptr;
        if (_sim->carrier) {
            const Transform& from = carrier->transform();
            const Quaternion back = from.rotation().inverse();
            _sim->weld = btTransform(ToSim(back * transform().rotation()),
                                     ToSim(back * (transform().position() - from.position())));
        }
    }
    ReadTransform();
    _leadsTransform = _kinematic && _sim->goal.has_value();
    if (_leadsTransform || !_afterStep) {
        return;
    }

    const Pose now{FromSim(_sim->frame().getOrigin()), FromSim(_sim->rotation())};
    if (now != *_afterStep && Distance(now.position, _afterStep->position) < kLongestKinematicStride &&
        Angle(now.rotation, _afterStep->rotation) < kWidestKinematicTurn) {
        _sim->goal = _sim->pose();
        _sim->SetPose({ToSim(_afterStep->position), ToSim(_afterStep->rotation)});
    }
}

void RigidBody::FinishStep() {
    _sim->carrier = nullptr;
    if (_kinematic || _frozenAxes == FrozenAxes::All) {
        _afterStep = {FromSim(_sim->frame().getOrigin()), FromSim(_sim->rotation())};
    }
    Accepts(!_sim->failed, "the result of a step");
}

void RigidBody::Show(float share) {
    // Neither a body that the game moves nor one frozen on every axis is moved by the simulation.
    if ((_kinematic && !_leadsTransform) || (!_kinematic && _frozenAxes == FrozenAxes::All)) {
        return;
    }

    Pose pose{FromSim(_sim->frame().getOrigin()), FromSim(_sim->rotation())};
    if (share < 1) {
        if (const Pose before{FromSim(_sim->poseBefore.position), FromSim(_sim->poseBefore.rotation)}; pose != before) {
            pose = {Lerp(before.position, pose.position, share), Lerp(before.rotation, pose.rotation, share)};
        }
    }

    // A body at rest is written again when one above it has moved. The pose is not worked out to see it: that would
    // make it current, and the write would then mark everything below it stale once more, after the body above it did.
    if (pose != _shown || transform().placementVersion() != _shownVersion) {
        transform().SetPoseQuietly(pose.position, pose.rotation);
        _shown = pose;
        _shownVersion = transform().placementVersion();
    }
}

void RigidBody::MarkCollidersChanged() {
    if (!std::exchange(_collidersChanged, true)) {
        PhysicsWorld::Get().NoteReshaped(*this);
    }
}

void RigidBody::WeighColliders() {
    _collidersChanged = false;

    float volume = 0;
    float length = 0;
    btVector3 moment(0, 0, 0);
    std::vector<const SimShape*> solids;
    for (const Ref<Collider>& collider : _colliders) {
        if (const SimShape& shape = *collider->_sim; !shape.isTrigger) {
            solids.push_back(&shape);
            volume += shape.geometry.volume();
            moment += shape.local * shape.geometry.center * shape.geometry.volume();
            length = std::max(length, shape.geometry.length());
        }
    }

    // Products of inertia are left out, which is exact for a body built along its own axes.
    const btVector3 center = solids.empty() ? moment : moment / volume;
    btVector3 inertia = btVector3(1, 1, 1) * (solids.empty() ? kBareInertia : 0);
    for (const SimShape* shape : solids) {
        const btMatrix3x3& basis = shape->local.getBasis();
        const btVector3 own = shape->geometry.unitInertia();
        const btVector3 offset = shape->local * shape->geometry.center - center;
        for (int axis = 0; axis < 3; ++axis) {
            const float about = (basis[axis] * basis[axis]).dot(own) + offset.length2() - Square(offset[axis]);
            inertia[axis] += about * shape->geometry.volume() / volume;
        }
    }

    _sim->unitInertia = inertia;
    _sim->length = solids.empty() ? 1 : length;
    _sim->SetLocalCenter(_centerOfMass ? ToSim(*_centerOfMass) : center);
    _sim->ApplyMass();
}

}  // namespace zentrox
