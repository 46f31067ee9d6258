/*
 * Keeps a collider's shape in the simulation in step with its scene object, and does so lazily.
 * Setters and scene callbacks mostly just mark the collider stale, which tells the physics world
 * once; Refresh later finds the body, rebuilds the geometry, works out the placement and adds or
 * moves the shape. Whether `_sim->leaf` is set tells throughout if the shape is in the simulation.
 * Questions that read the simulated shape, such as bounds and Overlaps, call Sync on the world
 * first.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sim/conversions.h"
#include "engine/physics/sim/separation.h"

namespace zentrox {
namespace {

// Two rows are enough, because the third row of a rotation follows from them. The squared
// tolerance of 1e-8 stands for a distance of 1e-4.
bool IsAlmost(const btTransform& one, const btTransform& other) {
    constexpr float kTolerance = 1e-8f;  // squared
    return one.getOrigin().distance2(other.getOrigin()) < kTolerance &&
           one.getBasis()[0].distance2(other.getBasis()[0]) < kTolerance &&
           one.getBasis()[1].distance2(other.getBasis()[1]) < kTolerance;
}

}  // namespace

Collider::Collider() : _sim(std::make_unique<SimShape>()) { _sim->id = instanceId(); }

Collider::~Collider() = default;

void Collider::ListFields(FieldList& fields) {
    fields.Add("trigger", _trigger);
    fields.Add("material", _material);
}

// The remembered body counts only while the shape is in the simulation and nothing has changed
// since; otherwise the parents are searched afresh.
Ref<RigidBody> Collider::body() const { return _sim->leaf && !_stale ? _body : FindBody(); }

Ref<RigidBody> Collider::FindBody() const {
    for (const SceneObject* holder = &object(); holder; holder = holder->parent()) {
        // A body that is not in the world is passed over, so the collider falls to the next one up
        // or becomes scenery.
        if (const Ref<RigidBody> body = holder->GetComponent<RigidBody>(); body && body->_inWorld) {
            return body;
        }
    }
    return nullptr;
}

void Collider::SetTrigger(bool trigger) {
    if (std::exchange(_trigger, trigger) != trigger) {
        MarkStale();
    }
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    if (material != _material && _body) {
        _body->Wake();
    }
    // Goes straight to the shape, with no need for a Refresh, as neither geometry nor placement
    // depends on it.
    _sim->material = _material = material;
}

Bounds Collider::bounds() const {
    PhysicsWorld::Get().Sync();
    if (!_sim->leaf) {
        return {transform().position(), transform().position()};
    }
    return {FromSim(_sim->bounds.Mins()), FromSim(_sim->bounds.Maxs())};
}

void Collider::Ignore(Collider& other, bool ignore) {
    // Each shape records the other's id, so that Ignores may ask either one.
    for (const auto& [shape, id] : {std::pair(_sim.get(), other._sim->id), std::pair(other._sim.get(), _sim->id)}) {
        shape->SetIgnored(id, ignore);
        // Set only when an ignore is lifted: the two may already overlap without either having
        // moved.
        shape->wasMoved |= !ignore;
    }
}

bool Collider::Ignores(const Collider& other) const { return _sim->Ignores(other._sim->id); }

bool Collider::Overlaps(const Collider& other) const {
    PhysicsWorld::Get().Sync();
    const SimShape* first = _sim.get();
    const SimShape* second = other._sim.get();
    if (!first->leaf || !second->leaf || first == second) {
        return false;
    }
    // The pair is handed on with the lower kind first.
    if (first->geometry.kind > second->geometry.kind) {
        std::swap(first, second);
    }
    [[clang::no_destroy]] static std::vector<Separation> found;
    FindSeparations(*first, *second, 0, found);
    // Shapes that just touch, at a distance of exactly 0, do not overlap.
    return std::ranges::any_of(found, [](const Separation& separation) { return separation.distance < 0; });
}

void Collider::ShapeChanged() {
    // Set even while the collider is off, when MarkStale does nothing; the rebuild then waits for
    // OnEnable to mark it.
    _needsGeometry = true;
    MarkStale();
}

void Collider::OnFieldsChanged() { ShapeChanged(); }

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
    MarkStale();
}

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() { PhysicsWorld::Get().Remove(*this); }

void Collider::OnTransformChanged() { MarkStale(); }

void Collider::OnParentChanged() { MarkStale(); }

void Collider::OnLayerChanged() {
    // Another layer can change which shapes it meets, though its placement is the same.
    _sim->wasMoved = true;
    MarkStale();
}

void Collider::MarkStale() {
    // The exchange lets only the first change through until Refresh clears the flag.
    if (isActiveAndEnabled() && !std::exchange(_stale, true)) {
        PhysicsWorld::Get().NoteStale(*this);
    }
}

void Collider::Leave() {
    if (!_sim->leaf) {
        return;
    }
    PhysicsWorld::Get().simulation.Remove(*_sim);
    if (_body) {
        std::erase(_body->_colliders, this);
        _body->MarkCollidersChanged();
    }
    _body = nullptr;
}

void Collider::Refresh() {
    // Cleared before the early return, or a collider that was switched off meanwhile could never
    // report a change again.
    _stale = false;
    if (!isActiveAndEnabled()) {
        return;
    }

    const Ref<RigidBody> body = FindBody();
    // Leave has to run while `_body` is still the old body, because it takes the collider off that
    // body's list.
    if (body != _body || _trigger != _sim->isTrigger) {
        Leave();
    }
    const bool resized = UpdateGeometry();
    if (!_sim->geometry.shape) {
        return;
    }

    _body = body;
    _sim->body = body ? body->_sim.get() : nullptr;
    _sim->isTrigger = _trigger;
    _sim->material = _material;
    Simulation& simulation = PhysicsWorld::Get().simulation;
    simulation.SetLayer(*_sim, object().layer() & (kLayerCount - 1));
    // Needs `_body` and `_builtScale`, so it comes after both are up to date.
    const bool moved = UpdatePlacement();

    const bool isNew = !_sim->leaf;
    if (isNew) {
        simulation.Add(*_sim);
    } else if (resized || moved) {
        simulation.Moved(*_sim);
    }
    if (body && isNew) {
        body->_colliders.emplace_back(this);
    }
    if (body && (isNew || resized || moved)) {
        body->MarkCollidersChanged();
    }
}

bool Collider::UpdateGeometry() {
    const Vector3 scale = transform().worldScale();
    if (!std::exchange(_needsGeometry, false) && (scale - _builtScale).sqrMagnitude() < 1e-10f) {
        return false;
    }
    _builtScale = scale;

    Geometry geometry;
    // A shape that vanishes or changes kind is taken out, and Refresh adds it anew if there is
    // one. Only a shape of the same kind is resized in place.
    if (!BuildGeometry(scale, geometry) || geometry.kind != _sim->geometry.kind) {
        Leave();
    } else if (_sim->leaf && geometry.kind == Geometry::Kind::Round) {
        // Growth adds up over several resizes: from a radius of 1 to 1.5 and then to 1.75 makes
        // 0.75.
        _sim->swelling += geometry.radius - _sim->geometry.radius;
    }
    _sim->geometry = std::move(geometry);
    return true;
}

bool Collider::UpdatePlacement() {
    const Placement within = placement();
    Vector3 position = Scale(within.center, _builtScale);
    Quaternion rotation = within.rotation;
    // On the body's own object the scaled centre is already in the body's space. Otherwise the
    // pose goes through world space: a child 2 units to the right of its body with a centre of (1,
    // 0, 0) lands at (3, 0, 0). For scenery the origin is zero, so the result is the world pose.
    if (!_body || &_body->object() != &object()) {
        const Vector3 origin = _body ? _body->transform().position() : Vector3::zero;
        const Quaternion toBody = _body ? _body->transform().rotation().inverse() : Quaternion::identity;
        position = toBody * (transform().PointToWorld(within.center) - origin);
        rotation = toBody * transform().rotation() * rotation;
    }

    const btTransform local(ToSim(rotation), ToSim(position));
    // The stored pose is left alone on a tiny change, so that slow drift adds up until it passes
    // the tolerance.
    if (IsAlmost(local, _sim->local)) {
        return false;
    }
    _sim->local = local;
    return true;
}

}  // namespace zentrox
