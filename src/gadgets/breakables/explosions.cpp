/*
 * Runs three parts of an explosion: a shell that swells and fades, a sphere collider that grows to
 * push things, and debris that is flung apart. Each keeps its starting values from OnCreate, and
 * enabling or disabling puts them back, so that the same object can be shown again and again.
 */
#include "gadgets/breakables/explosions.h"

#include "creatures/bounds/dead_altitude.h"
#include "engine/core/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(ScaleExpl);
REGISTER_COMPONENT(SphereExploder);
REGISTER_COMPONENT(RigidBodyEffect);

void ScaleExpl::ListFields(FieldList& fields) {
    fields.Add("_firstScale", _firstScale);
    fields.Add("_targetScale", _targetScale);
    fields.Add("_endScale", _endScale);
    fields.Add("_targetTime", _targetTime);
    fields.Add("_endTime", _endTime);
    fields.Add("_disableMode", _disableMode);
    fields.Add("_aiming", _aiming);
    fields.Add("_renderer", _renderer);
}

void ScaleExpl::OnCreate() {
    _material = _renderer->material();
    // Kept because every fade is a share of these values; scaling the current ones instead would
    // compound from frame to frame.
    _strength = {_material->GetFloat("_StrengthX"), _material->GetFloat("_StrengthY")};
}

void ScaleExpl::OnFrame() {
    _time += Time::delta();
    // With the default times and scales, 0.25 s gives scale 10 on the way up; 0.75 s gives a fade
    // of 0.5, so scale 10 again at half strength.
    if (_time < _targetTime) {
        transform().SetLocalScale(Vector3::one * Lerp(_firstScale, _targetScale, _time / _targetTime));
    } else if (_time < _endTime) {
        const float fade = InverseLerp(_targetTime, _endTime, _time);
        SetStrength(1 - fade);
        transform().SetLocalScale(Vector3::one * Lerp(_targetScale, _endScale, fade));
    } else {
        // Leaves before aiming, as the object may just have been pooled or destroyed. With NONE
        // this branch is reached on each later frame and the shell keeps its last scale.
        End();
        return;
    }
    Aim();
}

void ScaleExpl::SetStrength(float share) const {
    _material->SetFloat("_StrengthX", _strength.x * share);
    _material->SetFloat("_StrengthY", _strength.y * share);
}

void ScaleExpl::Aim() const {
    if (_aiming == eAIMING::UP) {
        // Looking straight up, the usual up vector would be parallel to the view, so back serves
        // in its place.
        transform().SetRotation(Quaternion::Look(Vector3::up, Vector3::back));
    } else if (const Ref<Camera> camera = Camera::main(); camera && &_renderer->object() == &object()) {
        // Only a renderer on this very object is turned to the camera; with one elsewhere the
        // rotation is left alone.
        transform().LookAt(camera->transform().position());
    }
}

void ScaleExpl::End() const {
    switch (_disableMode) {
        case eDISABLEMODE::POOL:
            PoolManager::PushInstance(object());
            break;
        case eDISABLEMODE::DEACTIVATE:
            object().SetActive(false);
            break;
        case eDISABLEMODE::DESTORY:
            Destroy(object());
            break;
        case eDISABLEMODE::NONE:
            break;
    }
}

void SphereExploder::ListFields(FieldList& fields) {
    fields.Add("_sphere", _sphere);
    fields.Add("maxRadius", maxRadius);
    fields.Add("_massFade", _massFade);
    fields.Add("_rigidbody", _rigidbody);
}

// Without the mass fade the body is not touched anywhere in this class.
void SphereExploder::OnCreate() { _orgMass = _massFade ? _rigidbody->mass() : 0; }

void SphereExploder::OnEnable() {
    _sphere->SetRadius(0);
    if (_massFade) {
        _rigidbody->SetMass(_orgMass);
    }
}

void SphereExploder::OnStep() {
    constexpr float kGrowthPerSecond = 5;
    constexpr float kFadeSeconds = 0.5f;
    constexpr float kLeastMass = 0.1f;
    // Tested before growing, so the last step may pass maxRadius slightly. The default 2 takes
    // about 0.4 s.
    if (_sphere->radius() < maxRadius) {
        _sphere->SetRadius(_sphere->radius() + kGrowthPerSecond * Time::delta());
    }
    if (_massFade) {
        // Takes off a share of the original mass, which makes the fall linear: a mass of 10 loses
        // 20 per second and meets the floor of 0.1 after about 0.495 s. The floor keeps the mass
        // above zero.
        _rigidbody->SetMass(std::max(kLeastMass, _rigidbody->mass() - _orgMass * Time::delta() / kFadeSeconds));
    }
}

void RigidBodyEffect::ListFields(FieldList& fields) {
    fields.Add("_rigidbodies", _rigidbodies);
    fields.Add("_enableForce", _enableForce);
    fields.Add("_enableTorque", _enableTorque);
}

void RigidBodyEffect::OnCreate() {
    for (const Ref<RigidBody>& piece : _rigidbodies) {
        // One pose per piece, at the same index; OnDisable relies on that match, so the list must
        // keep its order and size.
        _cache.emplace_back().Set(piece->transform());
    }
}

void RigidBodyEffect::OnEnable() {
    // Without a force the pieces are not released, and the torque is not applied either.
    if (_enableForce <= 0) {
        return;
    }
    for (const Ref<RigidBody>& piece : _rigidbodies) {
        if (!piece) {
            continue;
        }
        piece->SetKinematic(false);
        piece->SetInterpolate(true);
        piece->SetVelocity(Random().OnUnitSphere() * _enableForce);
        piece->SetAngularVelocity(Random().OnUnitSphere() * _enableTorque);
    }
}

void RigidBodyEffect::OnStep() {
    if (!DeadAltitude::isExists()) {
        return;
    }
    for (const Ref<RigidBody>& piece : _rigidbodies) {
        // Pieces still kinematic are spared, wherever they are.
        if (piece && !piece->isKinematic() && piece->position().y < DeadAltitude::altitude) {
            Destroy(piece->object());
        }
    }
}

void RigidBodyEffect::OnDisable() {
    for (size_t piece = 0; piece < _cache.size(); ++piece) {
        // Pieces that OnStep has destroyed are passed over.
        if (_rigidbodies[piece]) {
            _cache[piece].Get(_rigidbodies[piece]->transform());
        }
    }
}

}  // namespace zentrox
