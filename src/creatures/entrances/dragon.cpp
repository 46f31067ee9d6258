#include "creatures/entrances/dragon.h"

#include <cmath>

#include "battle/campaign/campaign_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/bounds/dead_altitude.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/math.h"
#include "framework/scenes/fade_manager.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "net/network_ids.h"
#include "net/network_manager.h"
#include "net/network_platform_identity.h"
#include "net/records/network_record_player.h"

namespace zentrox {
namespace {

/// How hard the joint pulls its rider in, per second squared for each unit that it stands off the carrying point.
constexpr float kPull = 200;
/// How quickly the rider's velocity follows the carrying point's, per second: its swing about the point dies away.
constexpr float kCarryDamping = 10;
/// The fastest that the rider closes on the carrying point, in units a second. A rider caught from across the arena
/// was flung at 150, faster than its limbs and what it holds could follow, and swung on past the point for seconds.
constexpr float kMostClosingSpeed = 60;
/// The rider is caught within this height of the dragon, when it lies this much in the dragon's direction.
constexpr float kCatchHeight = 5;
constexpr float kCatchAlignment = 0.8f;
/// A rescue dives and circles this much faster, and a drop circles this much slower.
constexpr float kDiveFactor = 5;
constexpr float kDropCircleFactor = 0.1f;
constexpr int kSteadySteps = 30;

Vector3 Level(Vector3 vector) { return Vector3{vector.x, 0, vector.z}.normalized(); }

}  // namespace

REGISTER_COMPONENT(Dragon);

void Dragon::ListFields(FieldList& fields) {
    NetworkPlatformBehaviour::ListFields(fields);
    fields.Add("_angVeloY", _angVeloY);
    fields.Add("_joint", _joint);
    fields.Add("_audio", _audio);
    fields.Add("_downSpeed", _downSpeed);
    fields.Add("_upSpeed", _upSpeed);
    fields.Add("_safeAltutude", _safeAltutude);
    fields.Add("_releaseHeight", _releaseHeight);
    fields.Add("_dropHeight", _dropHeight);
    fields.Add("_dragon", _dragon);
    fields.Add("_safeWall", _safeWall);
}

void Dragon::OnCreate() {
    if (NetworkManager::isOnline()) {
        const Ref<NetworkPlatformIdentity> identity = object().AddComponent<NetworkPlatformIdentity>();
        identity->SetNetworkId(NETWORK_ID_STAGE_SINGLE_OBJECT);
        identity->AddBehaviour(this);
    }
    RegisterMessageHandler(&Dragon::RecvState, MsgState, eSender::Owner);
    _state.Subscribe(this, &Dragon::OnChangeState);
    // It goes on circling from where the stage set it.
    _rotY = Math::NormalizeAngle(transform().localEulerAngles().y);
}

void Dragon::OnEnable() {
    _currentHeight = transform().position().y;
    _prevUpdateTime = Time::now();
}

void Dragon::SetState(eState state) {
    if (!isOnline() || isLocal()) {
        _state.Set(state);
    }
}

void Dragon::SetMaster(Ref<CreatureBody> body) {
    _master = body;
    SetConnected(true);
    SetState(eState::Droping);
    object().SetActive(true);
}

void Dragon::OnFrame() { Tick(); }

void Dragon::OnStep() {
    Tick();
    if (_hasConnected) {
        Carry();
    }
}

void Dragon::Tick() {
    const float now = Time::now();
    const Ref<FadeManager> fade = FadeManager::Instance();
    if (!fade || fade->opacity() <= 0) {
        StepState(now - _prevUpdateTime);
    }
    _prevUpdateTime = now;
}

void Dragon::StepState(float dt) {
    switch (state()) {
        case eState::Idle: {
            const float limit = static_cast<float>(CampaignManager::difficulty() + 1) * 100;
            if (_master && _master->centerPos().y < _safeAltutude && _master->damageCount() < limit) {
                SetState(eState::SaveTarget);
            }
            break;
        }
        case eState::SaveTarget:
            if (!_master) {
                SetState(eState::Idle);
                break;
            }
            MoveHeight(_master->centerPos().y, dt);
            if (Caught()) {
                SetConnected(true);
                SetState(eState::Riseup);
            }
            break;
        case eState::Riseup:
            if (MoveHeight(_releaseHeight, dt)) {
                SetState(eState::Droping);
            }
            break;
        case eState::Droping: {
            const bool low = MoveHeight(_dropHeight, dt);
            if (TurnModel(0, dt) && low) {
                SetConnected(false);
                SetState(eState::Return);
            }
            break;
        }
        case eState::Return:
            if (TurnModel(90, dt)) {
                SetState(eState::Idle);
                _forstRide = false;
            }
            break;
    }
    Circle(dt);
}

bool Dragon::MoveHeight(float target, float dt) {
    if (state() == eState::SaveTarget) {
        dt *= kDiveFactor;
    }
    const float speed = target < _currentHeight ? _downSpeed : _upSpeed;
    _currentHeight = Math::Smooth(_currentHeight, target, dt * speed);
    transform().SetPosition({0, _currentHeight, 0});
    return _currentHeight == target;
}

void Dragon::Circle(float dt) {
    if (state() == eState::Droping) {
        dt *= kDropCircleFactor;
    } else if (state() == eState::SaveTarget) {
        dt *= kDiveFactor;
    }
    _rotY = Math::NormalizeAngle(_rotY + _angVeloY * dt);
    transform().SetLocalRotation(Quaternion::Euler({0, _rotY, 0}));
}

bool Dragon::TurnModel(float target, float dt) {
    _dragonRotY = MoveTowards(_dragonRotY, target, std::abs(dt * _angVeloY));
    if (_dragon) {
        _dragon->SetLocalRotation(Quaternion::Euler({0, _dragonRotY, 0}));
    }
    return _dragonRotY == target;
}

bool Dragon::Caught() const {
    const Vector3 rider = _master->centerPos();
    if (rider.y < DeadAltitude::altitude + 2) {
        return true;
    }
    if (!_joint || std::abs(rider.y - _currentHeight) >= kCatchHeight) {
        return false;
    }
    return Dot(Level(rider), Level(_joint->transform().position())) > kCatchAlignment;
}

void Dragon::Carry() {
    const Ref<RigidBody> body = _master ? _master->mainRigidbody() : nullptr;
    if (!body || !_joint) {
        return;
    }
    Vector3 point = _joint->transform().position();
    const float turned = Clamp01(_dragonRotY / 90);
    if (state() == eState::Droping && turned < 1) {
        point.x *= turned;
        point.z *= turned;
    }
    // Near the point, a stiff spring; further off, the rider is flown in at a pace that its joints can follow.
    const Vector3 pointVelocity = _carryPoint ? (point - *_carryPoint) / Time::kStepSeconds : Vector3::zero;
    _carryPoint = point;
    const Vector3 closing = ClampMagnitude((point - body->position()) * (kPull / kCarryDamping), kMostClosingSpeed);
    body->AddForce((pointVelocity + closing - body->velocity()) * kCarryDamping, Push::Acceleration);
}

void Dragon::SetConnected(bool connected) {
    if (_master) {
        const Ref<NetworkRecordPlayer> record = _master->GetComponent<NetworkRecordPlayer>();
        if (connected) {
            if (_master->isLoserCounting()) {
                _master->SetAlive();
            }
            if (record) {
                record->syncer().positionSyncAxis = eAxisFlag::None;
            }
        } else {
            if (record) {
                record->syncer().positionSyncAxis = eAxisFlag::All;
            }
            _master->SetGadgetKinematic(false);
            const Ref<RigidBody> body = _master->mainRigidbody();
            if (body) {
                body->SetVelocity(Vector3::zero);
                body->SetFrozenAxes(FrozenAxes::None);
            }
            if (_joint) {
                _joint->SetConnectedBody(nullptr);
            }
            if (body) {
                StartRoutine(KeepXZ(body));
            }
        }
    }
    _hasConnected = connected;
    _carryPoint.reset();
}

void Dragon::OnChangeState(eState state) {
    _prevUpdateTime = Time::now();
    if (_master) {
        _master->SetTargetable(_forstRide || state != eState::Riseup);
    }
    if (state == eState::Droping) {
        StartRoutine(Voice());
    }
    if (_safeWall) {
        // A drop that comes before the last one's wall is down keeps that wall up: its switch-off is called off.
        if (state == eState::Droping || state == eState::Return) {
            _wallOff.Stop();
            _safeWall->SetEnabled(true);
        } else if (_safeWall->enabled() && !_wallOff) {
            _wallOff = StartRoutine(DeactivateWall());
        }
    }
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(MsgState);
        writer.WriteEnum(state);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void Dragon::RecvState(MessageReader& reader) { _state.Set(reader.ReadEnum<eState>()); }

Routine Dragon::Voice() {
    co_await Seconds(1);
    if (_audio) {
        _audio->Play();
    }
}

Routine Dragon::DeactivateWall() {
    co_await Seconds(3);
    if (_safeWall) {
        _safeWall->SetEnabled(false);
    }
}

Routine Dragon::KeepXZ(Ref<RigidBody> body) {
    for (int step = 0; step < kSteadySteps && body; ++step) {
        const Vector3 velocity = body->velocity();
        body->AddForce({-velocity.x, 0, -velocity.z}, Push::VelocityChange);
        co_await NextStep();
    }
}

}  // namespace zentrox
