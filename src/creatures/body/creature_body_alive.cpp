#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {
namespace {

/// Something to lie on: a wall counts only where it is less steep than 45 degrees.
bool IsGround(const Collision& collision) {
    const SceneObject& other = *collision.otherObject;
    return other.HasTag("Ground") || other.HasTag("Slope") ||
           (other.HasTag("WalkableWall") && collision.firstContact().normal.y > Math::divSqrt2);
}

}  // namespace

void CreatureBody::SetAliveState(eAliveState state) {
    if (isLocal()) {
        _aliveState.Set(state);
    }
}

bool CreatureBody::isRecordable() const {
    constexpr float kLeastCountLeft = 2;
    return !isDead() && (!isLoserCounting() || downTime() > kLeastCountLeft);
}

Vector3 CreatureBody::downUpVector() const {
    return _downUpVectorMod.y != 0 ? _cachedRot * _downUpVectorMod : _cachedUp;
}

void CreatureBody::OnContactBegin(const Collision& collision) {
    if (!isCreated() || _rigidBody->isKinematic()) {
        return;
    }
    const int layer = collision.otherCollider->object().layer();
    if (layer == Layer::kStage || layer == Layer::kNeutralExplosion) {
        TouchStage(collision);
        return;
    }
    if (layer == Layer::kDefault && !isLoserCounting() && isDownPose()) {
        // Whatever would prop it up gives way.
        if (const Ref<IBreakable> breakable = collision.otherObject->GetComponent<IBreakable>()) {
            breakable->Break(false, false);
        }
    }
    TakeContactDamage(collision);
}

void CreatureBody::OnContactStay(const Collision& collision) {
    constexpr int kStepsOnGround = 3;
    if (!isCreated() || _rigidBody->isKinematic()) {
        return;
    }
    CollisionSensor::OnContactStay(collision);
    if (IsGround(collision)) {
        _stayGroundCount = kStepsOnGround;
        TouchGround();
    } else {
        TakeContactDamage(collision);
        WaitPropped();
    }
}

// The knock-out waits for the ground so that a creature in the air lands first. One that lies still on a loose prop,
// a gadget or another creature would wait for ever and hold the fight with it: after a while that counts as landed.
void CreatureBody::WaitPropped() {
    constexpr float kStillSpeed = 0.5f;  ///< units a second
    constexpr float kProppedSeconds = 1.5f;

    if (!_deadCollideWait || _rigidBody->velocity().sqrMagnitude() > Square(kStillSpeed)) {
        _proppedSince = -1;
    } else if (_proppedSince < 0) {
        _proppedSince = Time::now();
    } else if (Time::now() - _proppedSince >= kProppedSeconds && !CheckStandUp()) {
        _proppedSince = -1;
        _deadCollideWait = false;
    }
}

// A shell held off the ground by the creature's own legs, horns or claws touches nothing at all, and struggling keeps
// it from lying still, so it too would wait for ever: a creature left on its back that long counts as landed.
void CreatureBody::WaitAloft() {
    constexpr float kAloftSeconds = 3;

    if (!_deadCollideWait || CheckStandUp()) {
        _aloftSince = -1;
    } else if (_aloftSince < 0) {
        _aloftSince = Time::now();
    } else if (Time::now() - _aloftSince >= kAloftSeconds) {
        _aloftSince = -1;
        _deadCollideWait = false;
    }
}

void CreatureBody::TouchStage(const Collision& collision) {
    constexpr float kMarkingSpeed = 3;  ///< units a second

    const bool isFast = collision.relativeVelocity.sqrMagnitude() > Square(kMarkingSpeed);
    const Ref<IBrokenEffect> surface = isFast ? collision.otherObject->GetComponent<IBrokenEffect>() : nullptr;
    const bool isGround = IsGround(collision);
    if (surface) {
        surface->Effect(collision);
    }
    if (isGround) {
        TouchGround();
    } else if (!surface) {
        const ContactPoint& contact = collision.firstContact();
        EffectsManager::CommonEffect(CommonEffets::HitWall, contact.point, contact.normal, eTEAM_ID::P0);
    }
}

void CreatureBody::TouchGround() {
    if (!CheckStandUp()) {
        _deadCollideWait = false;
    }
    CheckDown();
}

void CreatureBody::CheckDown() {
    if (!isInvicible() && BattleManager::isExists() && isDownPose() && !isRecovering()) {
        SetAliveState(eAliveState::DOWN);
    }
}

void CreatureBody::CountDown() {
    constexpr float kStandUpSeconds = 1;

    WaitAloft();
    const bool isDoomed = HasBodyFlag(BodyFlags::DownImmidiate);
    const bool isUpright = CheckStandUp() && isOnGround();
    const bool isWaiting = downTime() > 0 || (_deadCollideWait && !isDoomed);
    // One that may not stand up is out as its count ends, also when it has rolled back onto its feet: else it would
    // stand counted for ever, and the lesson that waits for its knock-out with it.
    if ((!isUpright || isDoomed) && !isWaiting) {
        KnockOut();
    } else if (isUpright && !isDoomed) {
        _downRecovSec += Time::kStepSeconds;
        if (_downRecovSec > kStandUpSeconds) {
            SetAlive();
            onStandUp.Raise();
        }
    } else if (downTime() > 0) {
        SetDownTime(downTime() - Time::kStepSeconds);
        _downRecovSec = 0;
        if (downTime() <= 0) {
            onZeroCount.Raise();
        }
    }
}

void CreatureBody::OnDownTimeChange(float seconds) {
    if (seconds <= 0 && isLoserCounting()) {
        _deadCollideWait = true;
    }
}

void CreatureBody::KnockOut() {
    _deadCollideWait = false;
    if (++_knockOutCount > _knockDownSystemCount) {
        Kill();
        return;
    }
    onKnockOut.Raise();
    PlayOnGround(CommonEffets::Dead, transform().position());
    SetDownTime(0);
    StartRecover(true);
}

void CreatureBody::OnAliveStateChange(eAliveState state) {
    if (isOnlineAndLocal()) {
        SendAliveState();
    }
    if (state == eAliveState::DEAD) {
        EnterDead();
        return;
    }

    Destroy(std::exchange(_deadPointer, nullptr));
    _dieCoroutine.Stop();
    SetKinematic(false);
    if (!_parkedLayers.empty()) {
        ParkColliders(false);
        PassThroughNeighbours();
    }
    if (state == eAliveState::DOWN) {
        EnterDown();
        return;
    }
    _deadCollideWait = false;
    if (state == eAliveState::NORMAL) {
        ActivateRecovSphere(false);
    } else if (_recoverWaitSec == 0) {
        ActivateRecovSphere(true);
    }
}

void CreatureBody::EnterDown() {
    ++_downCount;
    if (HasBodyFlag(BodyFlags::DownToZeroAngVelo) || _damageCount > kFullDamage) {
        _rigidBody->AddTorque(-_rigidBody->angularVelocity(), Push::VelocityChange);
    }
    SetDownTime(BattleParam::knockOutTime);
    PlayOnGround(CommonEffets::SandBurst, transform().position());
    onDown.Raise();
    ActivateRecovSphere(false);
}

void CreatureBody::EnterDead() {
    // A creature killed while it is being turned back onto its feet would otherwise stand up again at the end.
    _recovering.Stop();
    ++_deadCount;
    onDead.Raise();
    if (isActiveAndEnabled()) {
        _dieCoroutine = StartRoutine(Die());
    }

    _deadPosition = centerPos();
    if (teamId() == eTEAM_ID::P0 && !HasBodyFlag(BodyFlags::RecoverDisabe)) {
        _deadPointer = PlayOnGround(CommonEffets::DeadPointer, _deadPosition);
    }
    PlayOnGround(CommonEffets::Dead, transform().position());

    if (_armController) {
        _armController->OnDead();
    }
    if (BattleManager::isExists()) {
        BattleManager::Instance()->OnKnockDown(this);
    }
    SetKinematic(true);
    MeetAgainWhenApart(true);
    ParkColliders(true);
    _deadCollideWait = false;
    ActivateRecovSphere(false);
}

// A corpse sinks through the floor as a kinematic body, which would carry down whatever lies under it: a loose gadget
// or a creature's limb, pressed below the floor where its joints stand open until the corpse has passed.
void CreatureBody::ParkColliders(bool park) {
    if (!park) {
        for (const auto& [part, layer] : std::exchange(_parkedLayers, {})) {
            if (part) {
                part->SetLayer(layer);
            }
        }
        return;
    }
    if (!_parkedLayers.empty()) {
        return;
    }
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        const Ref<SceneObject> part = &collider->object();
        const auto listed = [&part](const auto& entry) { return entry.first == part; };
        if (part->layer() != Layer::kParked && std::ranges::none_of(_parkedLayers, listed)) {
            _parkedLayers.emplace_back(part, part->layer());
            part->SetLayer(Layer::kParked);
        }
    }
}

void CreatureBody::PassThroughNeighbours() {
    constexpr float kCastLength = 1e-3f;

    const Vector3 pivot = transform().position();
    for (const Ref<Collider>& own : GetComponentsInChildren<Collider>()) {
        const Ref<RigidBody> ownBody = own->body();
        if (!own->isActiveAndEnabled() || own->isTrigger() || !ownBody || ownBody->isKinematic()) {
            continue;
        }
        const int layer = own->object().layer();
        LayerMask meets = 0;
        for (int other = 0; other < kLayerCount; ++other) {
            meets |= LayerMask{Physics::LayersCollide(layer, other)} << other;
        }
        // Standing up turns the part about the shell's origin: this sphere holds it at any turn.
        const Bounds bounds = own->bounds();
        const float reach = Distance(pivot, bounds.center()) + bounds.extents().magnitude();
        for (const RayHit& hit : Physics::SphereCastAll(pivot, reach, Vector3::up, kCastLength, meets)) {
            // The scenery and what the game moves hold a body up, and would let it fall through them.
            if (!hit.body || hit.body->isKinematic() || hit.collider->transform().IsUnder(transform()) ||
                own->Ignores(*hit.collider)) {
                continue;
            }
            own->Ignore(*hit.collider);
            _passingThrough.emplace_back(own, hit.collider);
        }
    }
}

void CreatureBody::MeetAgainWhenApart(bool now) {
    std::erase_if(_passingThrough, [this, now](const std::pair<Ref<Collider>, Ref<Collider>>& pair) {
        const auto& [own, other] = pair;
        if (!own || !other) {
            return true;
        }
        if (!now && (isRecovering() || own->Overlaps(*other))) {
            return false;
        }
        own->Ignore(*other, false);
        return true;
    });
}

Ref<SceneObject> CreatureBody::PlayOnGround(CommonEffets effect, const Vector3& position) const {
    return EffectsManager::CommonEffectOnGround(effect, position, Vector3::up, Vector3::up, eTEAM_ID::P0);
}

void CreatureBody::ActivateRecovSphere(bool active) {
    if (!_downSphere) {
        return;
    }
    if (active) {
        _downSphere->SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0Extra : Layer::kP1Extra);
    }
    _downSphere->SetActive(active);
}

Routine CreatureBody::Die() {
    constexpr float kSinkSeconds = 10;
    constexpr float kSinkSpeed = 0.5f;  ///< units a second

    const double disableTime = Time::exactNow() + kSinkSeconds;
    while (Time::exactNow() < disableTime) {
        transform().SetPosition(transform().position() + Vector3::down * (kSinkSpeed * Time::delta()));
        co_await NextFrame{};
    }
    if (CampaignManager::isExists() && teamId() == eTEAM_ID::P1) {
        object().SetActive(false);
    }
}

void CreatureBody::StartRecover(bool damage) {
    Log::Info("Start Recover:{0}", name());
    if (isLocal() && !isRecovering()) {
        _recovering = StartRoutine(Recover(damage));
    }
    if (isOnline()) {
        Log::Info("SendRecover:{0}", name());
        MessageWriter writer = SendMessageStart(MSG_RECOVER);
        writer.WriteBool(damage);
        writer.WriteFloat(_damageCount);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

Routine CreatureBody::Recover(bool damage) {
    constexpr float kRecoverSeconds = 2;

    if (isDead() && isLocal()) {
        WarpPosition(_deadPosition);
    }
    const bool wasLying = isLoserCounting() || isDead();
    SetAliveState(eAliveState::RECOVERING);
    if (_recoverWaitSec > 0) {
        co_await Seconds(_recoverWaitSec);
    }

    ActivateRecovSphere(true);
    if (_bodyController) {
        _bodyController->OnStandUp();
    }
    if (_voskAi) {
        _voskAi->SetFirstSeek(true);
    }

    const Quaternion lying = _rigidBody->rotation();
    const Quaternion upright = Quaternion::FromTo(lying * Vector3::up, Vector3::up) * lying;
    const float firstDamage = _damageCount;
    for (float progress = 0; progress < 1;) {
        progress = Clamp01(progress + Time::kStepSeconds / kRecoverSeconds);
        if (wasLying) {
            _rigidBody->RotateTo(Slerp(lying, upright, progress));
        }
        if (damage) {
            _damageCount = firstDamage * (1 - progress);
        }
        co_await NextStep{};
    }

    if (damage) {
        _damageCount = 0;
        _downCount = 0;
    }
    if (_hyperMode) {
        damage ? _hyperMode->Clear() : _hyperMode->SetRecoverPoint(_damageCount);
    }
    SetAlive();
}

void CreatureBody::SendAliveState() {
    uint16_t count = 0;
    MessageWriter writer = SendMessageStart(MSG_ALIVE_STATE, count);
    writer.WriteEnum(aliveState());
    if (isDead()) {
        writer.WriteVector3(transform().position());
        writer.WriteQuaternion(transform().rotation());
    }
    SendMessageEnd(writer, eNetworkChannels::Reliable);
    Log::Info("SendAliveState:{0},{1},{2}", count, aliveState(), name());
}

void CreatureBody::RecvAliveState(MessageReader& reader) {
    if (isLocal()) {
        return;
    }
    const auto state = reader.ReadEnum<eAliveState>();
    if (state == eAliveState::DEAD) {
        const Vector3 position = reader.ReadBoundedVector3();
        transform().SetPose(position, reader.ReadRotation());
    }
    _aliveState.Set(state);
    Log::Info("RecvAliveState:{0},{1},{2}", lastRecivedMessageIndex(), state, name());
}

void CreatureBody::RecvRecover(MessageReader& reader) {
    const bool damage = reader.ReadBool();
    const float damageCount = reader.ReadBoundedFloat();
    // All that a peer may ask of the owner is to raise a team mate who is dead.
    if (isLocal() && !isDead()) {
        return;
    }
    Log::Info("RecvRecover:{0}", name());
    if (!isRecovering()) {
        _recovering = StartRoutine(Recover(damage));
    }
    if (!damage) {
        _damageCount = std::max(0.0f, damageCount);
    }
}

}  // namespace zentrox
