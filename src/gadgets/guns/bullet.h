#pragma once

#include "creatures/attacks/attack_coli.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {

class Light;
class Material;
class MeshRenderer;
class ParticleEmitter;
class Renderer;
class WeaponTrail;

/// A pooled object that hurts the enemies it meets, such as a flame's puff. After its lifetime it goes back to its
/// pool, and it may grow as it goes.
class Bullet : public AttackColi {
public:
    /// Restarts its lifetime.
    void KeepAlive() { enableTime = Time::now(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStep() override;
    Vector3 damageShakeDirection() const override;

    float lifeTime = 0;  ///< seconds of game time; 0 lives until the pool takes it back
    float enableTime = 0;
    Vector3 defaultScale{1, 1, 1};
    float deltaScale = 0;  ///< growth a second
};

/// An orb that drifts in the air, harmless, until a creature punches or guards it, and then flies off as an attack of
/// that creature's side.
class BulletFloater : public Bullet {
public:
    MEMBER_ENUM(eState, uint8_t, Idle, Attacking);
    static constexpr uint8_t MSG_ATTACK = 100;

    eState State() const { return _state.value(); }
    void SetState(eState state) { _state.Set(state); }
    /// Launches it for `team`. An orb of no side stays as it is.
    void Attack(Vector3 direction, eTEAM_ID team);
    void SendAttack(Vector3 direction, eTEAM_ID team, bool punched);
    void OnContactBegin(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnCollision(const Collision& collision, bool stay) override;

private:
    void OnStateChange(eState state);
    void SetMaterial(const AssetRef<Material>& material) const;
    void ReadAttack(MessageReader& reader);

    static constexpr float _speed = 20;  ///< the launch's acceleration

    std::vector<Ref<Renderer>> _lods;  ///< each takes the look of its state
    AssetRef<Material> _defaultMaterial;
    std::vector<AssetRef<Material>> _attackMaterials;  ///< by team
    Observable<eState> _state{eState::Idle};
    Ref<WeaponTrail> _trail;
    bool isPunching = false;  ///< it was punched away, which pushes harder
    float _stateTime = 0;
    unsigned _fixedUpdateCount = 0;
    float _floatingAccel = 2;
    float _interval = 3;  ///< seconds that one drift lasts
    Vector3 _accel;
    Vector3 _direction;
};

/// The ball of the energy-ball skill. The skill steers it by its velocity; rolling on the ground it spreads.
class BulletGenkidama : public Bullet {
public:
    void SetScale(Vector3 scale);
    void SetColor(Color color);
    /// Below 1 it shrinks and dims towards nothing.
    void SetFadeRatio(float ratio);
    float fadeRatio() const { return _fadeRatio; }
    void SetExpand(bool expand) { this->expand = expand; }
    void SetVelocity(Vector3 velocity) { _velocity = velocity; }

    static constexpr std::string_view tintColor = "_TintColor";
    static constexpr std::string_view rimColor = "_RimColor";

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnTeamChange(eTEAM_ID team) override;
    bool collideEnable() const override { return IsNonZero(_velocity); }

private:
    std::vector<Ref<ParticleEmitter>> _effects;  ///< take the ball's colour
    bool expand = false;
    Ref<Light> _light;
    float lightRange = 2;  ///< for each unit of its size
    float mass = 10;       ///< of a ball of size 1
    Ref<MeshRenderer> _renderer;
    float _intensity = 1;
    Ref<SceneObject> _innerCollider;
    Vector3 _scale{1, 1, 1};
    float _fadeRatio = 1;
    Vector3 _velocity;
    Vector3 _finalScale;
};

/// A piece of a beam, whose hits count as those of the body that fired it.
class BulletInBeam : public Bullet, public IAttacker {
public:
    Ref<RigidBody> mainRigidbody() const override { return _mainRigidbody ? _mainRigidbody : rigidbody(); }
    virtual void SetMainRigidbody(Ref<RigidBody> body) { _mainRigidbody = body; }

private:
    Ref<RigidBody> _mainRigidbody;
};

}  // namespace zentrox
