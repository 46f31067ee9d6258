/*
 * Moves projectiles and decides when they hit, change sides or go back to the pool. Bullet handles
 * growth and lifetime; the floater and the genkidama apply their own forces in OnStep and then
 * call Bullet::OnStep last, since it may give the object back. The floater drifts harmlessly until
 * an arm launches it for a team, and returns to drifting after a time or a block. Since instances
 * are reused, OnEnable and OnDisable restore what a previous use has changed.
 */
#include "gadgets/guns/bullet.h"

#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/effects/weapon_trail.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/match/player_infos.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/tag_util.h"
#include "framework/pools/pool_manager.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(Bullet);
REGISTER_COMPONENT(BulletFloater);
REGISTER_COMPONENT(BulletGenkidama);
REGISTER_COMPONENT(BulletInBeam);

void Bullet::ListFields(FieldList& fields) {
    AttackColi::ListFields(fields);
    fields.Add("lifeTime", lifeTime);
    fields.Add("deltaScale", deltaScale);
}

void Bullet::OnCreate() {
    AttackColi::OnCreate();
    // Taken once at creation, before any growth, so that OnEnable can undo the growth of an
    // earlier use.
    defaultScale = transform().localScale();
}

void Bullet::OnEnable() {
    AttackColi::OnEnable();
    transform().SetLocalScale(defaultScale);
    enableTime = Time::now();
}

// deltaScale is growth per second on each axis: 2 adds 1 in half a second. A lifeTime of zero or
// less means the bullet does not expire here.
void Bullet::OnStep() {
    if (deltaScale > 0) {
        transform().SetLocalScale(transform().localScale() + Vector3{1, 1, 1} * (deltaScale * Time::kStepSeconds));
    }
    if (lifeTime > 0 && Time::now() > enableTime + lifeTime) {
        PoolManager::PushInstance(object());
    }
}

Vector3 Bullet::damageShakeDirection() const {
    const Vector3 velocity = _rigidbody ? _rigidbody->velocity() : Vector3::zero;
    // Caps the length at 1 but leaves slower motion as it is: (3, 0, 4) gives (0.6, 0, 0.8), and
    // (0.5, 0, 0) stays the same.
    return velocity.magnitude() > 1 ? velocity.normalized() : velocity;
}

void BulletFloater::ListFields(FieldList& fields) {
    Bullet::ListFields(fields);
    fields.Add("_lods", _lods);
    fields.Add("_defaultMaterial", _defaultMaterial);
    fields.Add("_attackMaterials", _attackMaterials);
    fields.Add("_trail", _trail);
    fields.Add("_floatingAccel", _floatingAccel);
    fields.Add("_interval", _interval);
}

void BulletFloater::OnCreate() {
    Bullet::OnCreate();
    _state.Subscribe(this, &BulletFloater::OnStateChange);
    // Anyone may send this, because a peer that does not own the orb reports its own punch from
    // OnCollision.
    RegisterMessageHandler(&BulletFloater::ReadAttack, MSG_ATTACK, eSender::Anyone);
}

void BulletFloater::OnStateChange(eState state) {
    constexpr float kIdleDrag = 1;
    constexpr float kTrailFadeSeconds = 0.2f;
    _stateTime = 0;
    if (state == eState::Attacking) {
        // The collider is armed again; the orb keeps the size and the life that it had since it was fired.
        AttackColi::OnEnable();  // NOLINT(bugprone-parent-virtual-call)
        if (_trail) {
            _trail->Activate();
        }
        return;
    }
    // Without a team the orb does no harm: OnCollision returns at once for UNDEF.
    SetTeamId(eTEAM_ID::UNDEF);
    if (_rigidbody) {
        _rigidbody->SetDrag(kIdleDrag);
    }
    if (_trail) {
        _trail->FadeOut(kTrailFadeSeconds);
    }
    SetMaterial(_defaultMaterial);
}

void BulletFloater::SetMaterial(const AssetRef<Material>& material) const {
    if (!material) {
        return;
    }
    for (const Ref<Renderer>& renderer : _lods) {
        if (renderer) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void BulletFloater::Attack(Vector3 direction, eTEAM_ID team) {
    const auto side = static_cast<size_t>(team);
    // Only the two playing sides can launch the orb; for any other team the call changes nothing.
    if (team != eTEAM_ID::P0 && team != eTEAM_ID::P1) {
        return;
    }
    SetTeamId(team);
    SetState(eState::Attacking);
    _direction = direction;
    if (_rigidbody) {
        _rigidbody->SetDrag(0);
    }
    if (side < _attackMaterials.size()) {
        SetMaterial(_attackMaterials[side]);
    }
    // Only the owner sends from here, so a remote peer that replays a received attack does not
    // echo it. An owner that receives a peer's punch does pass it on.
    if (isOnlineAndLocal()) {
        SendAttack(direction, team, isPunching);
    }
}

void BulletFloater::SendAttack(Vector3 direction, eTEAM_ID team, bool punched) {
    // The side travels in the host's view.
    const bool swapped = PlayerInfos::networkTeam() == eTEAM_ID::P1;
    MessageWriter writer = SendMessageStart(MSG_ATTACK);
    writer.WriteVector3(direction);
    // Each peer sees its own side as P0. One whose network team is P1 sends its P0 as 1; a reader
    // on network team P0 finds that 1 differs from its own 0 and takes it as P1, the opponent.
    writer.WriteByte(static_cast<uint8_t>(team) ^ (swapped ? 1 : 0));
    writer.WriteByte(punched ? 1 : 0);
    SendMessageEnd(writer, eNetworkChannels::Unreliable);
}

void BulletFloater::ReadAttack(MessageReader& reader) {
    const Vector3 direction = reader.ReadBoundedVector3();
    const int team = reader.ReadIndex(2);
    const bool punched = reader.ReadByte() == 1;
    // Set before Attack, which passes isPunching on when it sends.
    isPunching = punched;
    Attack(direction, team == static_cast<int>(PlayerInfos::networkTeam()) ? eTEAM_ID::P0 : eTEAM_ID::P1);
}

void BulletFloater::OnContactBegin(const Collision& collision) {
    if (State() == eState::Attacking) {
        if (teamId() != eTEAM_ID::UNDEF) {
            Bullet::OnContactBegin(collision);
        }
        return;
    }
    // Only the owner decides on a launch from drifting, so two peers cannot start the orb in
    // different directions.
    if (!isLocal() || !collision.otherObject) {
        return;
    }
    const eTEAM_ID team = LayerUtil::GetTeam(collision.otherObject->layer());
    const Ref<PhysicsRotationSyncerArm> arm = collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
    if (team == eTEAM_ID::UNDEF || !arm || !(arm->PunchingAttack || arm->isGuarding())) {
        return;
    }
    // Only a creature's arm can launch it; a loose gadget of no one's has no computer to aim by.
    const Ref<VoskAi> ai = collision.otherObject->GetComponentInParent<VoskAi>();
    if (!ai) {
        return;
    }
    isPunching = true;
    Vector3 direction;
    if (isOnline()) {
        // Online, the orb follows the arm's motion relative to its creature, so running adds
        // nothing: a fist at 9 on a body moving at 4 the same way counts as 5. Offline, it goes
        // straight for the target's centre.
        const Vector3 own = ai->myBody() ? ai->myBody()->mainRigidbody()->velocity() : Vector3::zero;
        direction = (collision.otherBody ? collision.otherBody->velocity() : Vector3::zero) - own;
    } else {
        direction = ai->targetCenterPosition() - transform().position();
    }
    Attack(direction.normalized(), team);
}

void BulletFloater::OnCollision(const Collision& collision, bool stay) {
    if (teamId() == eTEAM_ID::UNDEF || !collision.otherObject) {
        return;
    }
    const eTEAM_ID touched = LayerUtil::GetTeam(collision.otherObject->layer());
    // The other side may turn an attacking orb instead of being hit. A punching arm takes it over
    // for its own team; a guard or armour only knocks it back. Both return before
    // Bullet::OnCollision, so no hit is handled.
    if (touched != teamId() && _canDefend == eCanDefend::Reflect && !reflected()) {
        const Ref<PhysicsRotationSyncerArm> arm =
            collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
        if (arm && arm->PunchingAttack && touched != eTEAM_ID::UNDEF) {
            isPunching = true;
            const Vector3 direction = arm->lastBody()->velocity().normalized();
            Attack(direction, touched);
            // Attack sends only for the owner, so a peer that punches somebody else's orb has to
            // report it here.
            if (isOnline() && !isLocal()) {
                SendAttack(direction, touched, true);
            }
            return;
        }
        if ((arm && arm->isGuarding()) || (collision.otherCollider && TagUtil::IsArmor(*collision.otherCollider))) {
            SetReflected();
            if (_rigidbody) {
                _rigidbody->SetVelocity(-_rigidbody->velocity());
            }
            EffectsManager::CommonEffect(CommonEffets::InEffectivePunch, collision.firstContact().point,
                                         collision.firstContact().normal, eTEAM_ID::P1);
            // Going idle also takes away the team, so the orb that bounces back cannot hurt the
            // side that launched it.
            SetState(eState::Idle);
            return;
        }
    }
    Bullet::OnCollision(collision, stay);
}

// An attack is pushed for its first 0.5 seconds, half as hard again if punched, leaves particles
// on every third step until 1 second, then coasts and goes idle after 5. While idle, it picks a
// new random acceleration each time _interval has passed.
void BulletFloater::OnStep() {
    constexpr float kAttackSeconds = 5;
    constexpr float kPushSeconds = 0.5f;
    constexpr float kTrailSeconds = 1;
    constexpr float kPunchedPush = 1.5f;
    constexpr float kGravityAbove = 8;
    ++_fixedUpdateCount;
    _stateTime += Time::kStepSeconds;
    if (_rigidbody) {
        if (State() == eState::Idle) {
            isPunching = false;
            if (_stateTime > _interval) {
                _accel = Random().OnUnitSphere() * _floatingAccel;
                _stateTime = 0;
            }
            _rigidbody->AddForce(_accel, Push::Acceleration);
            // Gravity works only above height 8, which brings a high orb down again without
            // dropping a low one to the floor. Attacking does not touch the setting, so the last
            // idle choice holds during the flight.
            _rigidbody->SetUseGravity(transform().position().y > kGravityAbove);
        } else if (_stateTime > kAttackSeconds) {
            SetState(eState::Idle);
        } else if (_stateTime < kPushSeconds) {
            _rigidbody->AddForce(_direction * _speed * (isPunching ? kPunchedPush : 1), Push::Acceleration);
        } else if (_stateTime < kTrailSeconds && _fixedUpdateCount % 3 == 0) {
            EffectsManager::CommonEffect(CommonEffets::PunchParticle, transform().position(), _direction, eTEAM_ID::P0);
        }
    }
    Bullet::OnStep();
}

void BulletGenkidama::ListFields(FieldList& fields) {
    Bullet::ListFields(fields);
    fields.Add("_effects", _effects);
    fields.Add("expand", expand);
    fields.Add("_light", _light);
    fields.Add("lightRange", lightRange);
    fields.Add("mass", mass);
    fields.Add("_renderer", _renderer);
    fields.Add("_innerCollider", _innerCollider);
}

void BulletGenkidama::OnStart() {
    if (_light) {
        _intensity = _light->intensity();
    }
}

void BulletGenkidama::SetScale(Vector3 scale) {
    transform().SetLocalScale(scale);
    // OnStep measures the ground ray and the spread from this stored size, not from the grown
    // transform.
    _scale = scale;
}

void BulletGenkidama::SetColor(Color color) {
    if (_renderer) {
        _renderer->properties().SetColor(tintColor, color);
        _renderer->properties().SetColor(rimColor, color);
    }
    for (const Ref<ParticleEmitter>& effect : _effects) {
        if (effect) {
            effect->settings().color = color;
        }
    }
}

void BulletGenkidama::SetFadeRatio(float ratio) {
    _fadeRatio = ratio;
    if (ratio < 1) {
        // Scales from _finalScale rather than the current size, so repeated calls do not compound:
        // 0.5 twice still gives half, not a quarter.
        transform().SetLocalScale(_finalScale * ratio);
    }
}

void BulletGenkidama::OnTeamChange(eTEAM_ID team) {
    // Losing the team keeps the old layers.
    if (team == eTEAM_ID::UNDEF) {
        return;
    }
    object().SetLayer(team == eTEAM_ID::P0 ? Layer::kP0Explosion : Layer::kP1Explosion);
    if (_innerCollider) {
        _innerCollider->SetLayer(team == eTEAM_ID::P0 ? Layer::kP0GadgetInner : Layer::kP1GadgetInner);
    }
}

void BulletGenkidama::OnStep() {
    constexpr float kSpreadShare = 0.015f;
    if (_rigidbody) {
        // Forces the body to _velocity on each step, which cancels gravity and knocks; while
        // _velocity is zero, the ball is held still.
        _rigidbody->AddForce(_velocity - _rigidbody->velocity(), Push::VelocityChange);
    }
    // Spreads only while moving, unfaded and close above the stage; the ray is half the stored
    // height. Each step adds 1.5% of the stored width, not of the grown one, so growth is linear:
    // a width of 4 gains 0.06 a step. Height stays fixed, and a fade stops the spread so that the
    // two do not fight over the scale.
    if (IsNonZero(_velocity) && expand && _fadeRatio == 1 &&
        Physics::Raycast(transform().position(), Vector3::down, _scale.y * 0.5f, Layer::MaskOf(Layer::kStage))) {
        const Vector3 grown = transform().localScale() + Vector3{_scale.x * kSpreadShare, 0, _scale.z * kSpreadShare};
        transform().SetLocalScale(grown);
        _finalScale = grown;
    }
    Bullet::OnStep();
}

void BulletGenkidama::OnLateFrame() {
    constexpr float kRollingGlow = 1.5f;
    const float size = transform().localScale().y;
    if (_light) {
        // At half fade, rolling, with size 4 and lightRange 2, the range is 0.5 * 1.5 * 4 * 2 = 6.
        _light->SetRange(_fadeRatio * (IsNonZero(_velocity) ? kRollingGlow : 1) * size * lightRange);
        _light->SetIntensity(_fadeRatio * _intensity * 2);
    }
    if (_rigidbody) {
        // Mass follows volume, so a ball of size 2 weighs eight times as much as one of size 1.
        _rigidbody->SetMass(mass * size * size * size);
    }
}

// Leaves the ball unfaded and at rest for its next use; a leftover velocity would set it rolling
// on its first step.
void BulletGenkidama::OnDisable() {
    _fadeRatio = 1;
    _velocity = Vector3::zero;
}

}  // namespace zentrox
