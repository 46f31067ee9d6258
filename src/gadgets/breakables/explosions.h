#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "framework/caches/transform_caches.h"

namespace zentrox {

class Material;
class Renderer;
class RigidBody;
class SphereCollider;

/// The visible shell of an explosion, which swells, then fades as it shrinks.
class ScaleExpl : public Component {
public:
    MEMBER_ENUM(eDISABLEMODE, int, POOL, DEACTIVATE, DESTORY, NONE);
    /// Whether it faces the camera or the sky.
    MEMBER_ENUM(eAIMING, int, SCREEN, UP);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { SetStrength(1); }
    void OnFrame() override;
    void OnDisable() override { _time = 0; }

private:
    void SetStrength(float share) const;
    void Aim() const;
    void End() const;

    float _firstScale = 0;
    float _targetScale = 20;
    float _endScale = 0;
    float _targetTime = 0.5f;  ///< seconds to the peak
    float _endTime = 1;
    eDISABLEMODE _disableMode = eDISABLEMODE::POOL;
    eAIMING _aiming = eAIMING::SCREEN;
    Ref<Renderer> _renderer;

    AssetRef<Material> _material;
    Vector2 _strength;  ///< as the material came
    float _time = 0;
};

/// The unseen sphere with which an explosion pushes things away.
class SphereExploder : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStep() override;
    void OnDisable() override { transform().SetLocalScale(Vector3::one); }

private:
    Ref<SphereCollider> _sphere;
    float maxRadius = 2;
    bool _massFade = false;  ///< the body loses its weight within half a second
    Ref<RigidBody> _rigidbody;

    float _orgMass = 0;
};

/// Throws debris apart when it is shown, and gathers it again when it is hidden. A piece thrown out of the arena is
/// removed once it has fallen below it, as a loose prop is.
class RigidBodyEffect : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStep() override;
    void OnDisable() override;

private:
    std::vector<Ref<RigidBody>> _rigidbodies;
    float _enableForce = 20;   ///< a speed
    float _enableTorque = 20;  ///< radians per second

    std::vector<LocalTransformCache> _cache;
};

}  // namespace zentrox
