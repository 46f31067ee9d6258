/*
 * Keeps a ring of recent hits and feeds it to the materials as two arrays, positions and
 * strengths. A hit goes through HitChild into mark space and then AddPoint, which fills a slot and
 * starts the Fade routine if none runs. Fade lowers the strengths tick by tick, while OnLateFrame
 * uploads positions at most once a frame. The skinned variant also remembers the limb that was hit
 * and moves its marks along with it.
 */
#include "creatures/appearance/damage_fx.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace zentrox {
namespace {

constexpr float DecayPerTick = 10;
/// Soot outlasts the glow.
constexpr float kDirtDecayShare = 0.3f;

}  // namespace

REGISTER_COMPONENT(DamageFX);
REGISTER_COMPONENT(DamageFXSkined);

void DamageFX::ListFields(FieldList& fields) {
    fields.Add("_renderer", _renderer);
    fields.Add("_renderers", _renderers);
    fields.Add("DecayTickRate", DecayTickRate);
    fields.Add("_radiusMul", _radiusMul);
    fields.Add("_targetSubmesh", _targetSubmesh);
}

Routine DamageFX::OnStartRoutine() {
    _renderer = _renderer ? _renderer : GetComponent<Renderer>();

    // A colour variant has put its materials on by then.
    co_await NextFrame{};
    // Hits that come before this are kept in the arrays, but ForEachTarget has no material to
    // write to yet.
    _cachedMaterials = _renderer->materials();
    for (const Ref<Renderer>& other : _renderers) {
        other->SetSharedMaterials(_cachedMaterials);
    }
    OnReady();
}

const Transform& DamageFX::markSpace() const {
    if (const Ref<SkinnedMeshRenderer> skinned = _renderer.As<SkinnedMeshRenderer>()) {
        return *skinned->rootBone();
    }
    return _renderer ? _renderer->transform() : transform();
}

Vector3 DamageFX::ToMarkSpace(Vector3 point) const {
    if (isMarkSpaceScaled()) {
        // The lit shader measures a plain mesh's marks in its space divided once more by its scale.
        const Transform& mesh = _renderer->transform();
        const Vector3 local = mesh.PointToLocal(point);
        const Vector3 scale = mesh.localScale();
        // With a scale of 2, a point 2 units away along x is at local 1 and ends up at 0.5.
        return {local.x / scale.x, local.y / scale.y, local.z / scale.z};
    }
    return markSpace().DirectionToLocal(point - markSpace().position());
}

bool DamageFX::isMarkSpaceScaled() const { return _renderer && !_renderer.As<SkinnedMeshRenderer>(); }

float DamageFX::hitScale() const {
    if (!isMarkSpaceScaled()) {
        return 1;
    }
    const Vector3 scale = _renderer->transform().localScale();
    // The smallest axis gives the largest of the three possible radii: a scale of {2, 2, 4} halves
    // the radius.
    return 1 / std::min({scale.x, scale.y, scale.z});
}

void DamageFX::DealDamage(Ref<Collider> /*hitCollider*/, Ref<RigidBody> hitRigidbody, const Vector3& point,
                          float hitRadius, float dirt, float burn, float heat, float clip) {
    // The arguments come as dirt, burn, heat, but the shader's vector holds dirt, heat, burn, so
    // the two are swapped here.
    HitChild({point, hitRadius, {dirt, heat, burn, clip}}, hitRigidbody ? &hitRigidbody->transform() : nullptr);
}

void DamageFX::Hit(const Vector3& point, float hitRadius, float dirt, float burn, float heat, float clip) {
    AddPoint({point, hitRadius, {dirt, heat, burn, clip}});
}

void DamageFX::HitChild(const Mark& mark, Ref<Transform> /*child*/) {
    AddPoint({ToMarkSpace(mark.point), mark.radius * hitScale(), mark.data});
}

size_t DamageFX::AddPoint(const Mark& mark) {
    // After slot 9 the counter returns to 0, and the eleventh hit replaces the first.
    const size_t slot = std::exchange(_counter, (_counter + 1) % TotalPoints);
    // The shader gets the radius as its distance from 1: a radius of 0.3 with a multiplier of 1 is
    // stored as 0.7. MovePoint keeps this value when the mark moves.
    _points[slot].w = 1 - _radiusMul * mark.radius;
    MovePoint(slot, mark.point);
    _data[slot] = mark.data;
    _dataDirty = true;
    // A routine that is already running picks the new mark up by itself. A disabled component only
    // stores the mark, and a later hit starts the fading.
    if (!_fading && isActiveAndEnabled()) {
        _fading = StartRoutine(Fade());
    }
    return slot;
}

void DamageFX::MovePoint(size_t slot, Vector3 point) {
    _points[slot] = {point.x, point.y, point.z, _points[slot].w};
    _pointDirty = true;
}

void DamageFX::Clear() {
    _points = {};
    _data = {};
    _pointDirty = true;
    // Strengths go out at once, so the marks vanish now, and the cleared positions follow in the
    // next late frame.
    ForEachTarget([this](Material& material) { material.SetVectors("_Data", _data); });
}

void DamageFX::OnLateFrame() {
    if (std::exchange(_pointDirty, false)) {
        ForEachTarget([this](Material& material) { material.SetVectors("_Points", _points); });
    }
}

Routine DamageFX::Fade() {
    ForEachTarget([](Material& material) { material.SetKeyword("_DAMAGED", true); });
    while (_dataDirty) {
        if (FadeOneTick()) {
            ForEachTarget([this](Material& material) { material.SetVectors("_Data", _data); });
        } else {
            // The flag is dropped before the waits, so that a hit during them raises it again and
            // the loop goes on. Otherwise the keyword is switched off.
            _dataDirty = false;
            co_await NextFrame{};
        }
        co_await Seconds(DecayTickRate);
    }
    ForEachTarget([](Material& material) { material.SetKeyword("_DAMAGED", false); });
}

bool DamageFX::FadeOneTick() {
    const float decay = DecayPerTick * Time::delta();
    bool hasFaded = false;
    for (Vector4& mark : _data) {
        // Dirt tells whether a slot is live, and heat and burn fall only while it is above zero.
        // With a delta of 0.02, a tick takes 0.2 from those two and 0.06 from dirt. Clip is left
        // as it was.
        if (mark.x > 0) {
            mark = {MoveTowards(mark.x, 0, kDirtDecayShare * decay), MoveTowards(mark.y, 0, decay),
                    MoveTowards(mark.z, 0, decay), mark.w};
            // This is also set on the tick that brings the last mark to zero, so that those zeros
            // still reach the shader.
            hasFaded = true;
        }
    }
    return hasFaded;
}

void DamageFX::ForEachTarget(const std::function<void(Material&)>& write) const {
    for (int index = 0; index < std::ssize(_cachedMaterials); ++index) {
        if (_targetSubmesh < 0 || index == _targetSubmesh) {
            write(*_cachedMaterials[index]);
        }
    }
}

void DamageFXSkined::HitChild(const Mark& mark, Ref<Transform> child) {
    const size_t slot = AddPoint({ToMarkSpace(mark.point), mark.radius, mark.data});
    // Stored even when null, or a reused slot would go on following the limb of the mark it
    // replaced.
    _pointChilds[slot] = child;
    if (child) {
        _localPoints[slot] = child->PointToLocal(mark.point);
    }
}

void DamageFXSkined::OnLateFrame() {
    for (size_t slot = 0; isFading() && slot < TotalPoints; ++slot) {
        if (_pointChilds[slot]) {
            MovePoint(slot, ToMarkSpace(_pointChilds[slot]->PointToWorld(_localPoints[slot])));
        }
    }
    // The base uploads the positions, so it must run after the marks have moved, or they would
    // trail their limbs by a frame.
    DamageFX::OnLateFrame();
}

}  // namespace zentrox
