/*
 * Runs a creature's dash as a state machine: walk, prepare, dash, landing, then walk again. Input
 * starts the preparation, and UpdateState then moves on according to the time spent in the current
 * state. The machine that owns the creature decides the changes and sends them with the dash
 * direction, while the others take both from the message. Two clocks run side by side: one can be
 * held at zero to prolong a boost, the other keeps counting and decides when the boost starts to
 * cost stamina or damage.
 */
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/collider.h"
#include "framework/physics/layer_util.h"
#include "input/input_base.h"
#include "online/regulation.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

using BodyFlags = CreatureBody::BodyFlags;

// Hyper mode grants the boost even without _boostDash, but a loser count or the COPTER skill
// refuses it in both cases.
bool LegController::boostDash() const {
    return _body && !_body->isLoserCounting() && _body->currentSkill() != eSkills::COPTER &&
           (_boostDash || _body->isHyper());
}

// Depends on _isJump, so DecideJump has to run earlier in the same step, as it does in UpdateDash.
bool LegController::isHoldingBoost() const { return !_isJump && boostDash() && _inputBase && _inputBase->isDash(); }

bool LegController::isMechaMode() const {
    return _body && !_body->isLoserCounting() && _body->HasBodyFlag(BodyFlags::MechaMode);
}

// Does nothing where the creature is not local, so a caller cannot assume that State() has changed
// afterward. There the change arrives through RecvState.
void LegController::SetState(STATE state) {
    if (!isLocal()) {
        return;
    }
    _state.Set(state);
    if (isOnline()) {
        MessageWriter writer = SendMessageStart(MSG_STATE);
        writer.WriteEnum(state);
        // The direction travels with the state, which is why Dash stores it before it calls
        // SetState.
        writer.WriteVector3(_dashDirection);
        SendMessageEnd(writer, eNetworkChannels::PreferReliable);
    }
}

void LegController::RecvState(MessageReader& reader) {
    const auto state = reader.ReadEnum<STATE>();
    const Vector3 direction = reader.ReadBoundedVector3();
    if (!isLocal()) {
        _state.Set(state);
        _dashDirection = direction;
    }
}

void LegController::OnChangeState(STATE state) {
    // The effect is created at the first dash and then kept. Leaving the dash merely stops it, and
    // UpdateJumpEffect starts it again.
    if (state != STATE::DASH && _jumpEffect) {
        _jumpEffect->SetPlaying(false);
    } else if (state == STATE::DASH && !_jumpEffect) {
        _jumpEffect =
            EffectsManager::CommonEffect<ParticleController>(CommonEffets::JumpLoop, transform(), eTEAM_ID::P0);
    }
    _stateTimer = 0;
    _stateTimeReal = 0;
}

void LegController::ReadDashInput() {
    constexpr float kSecondsBetweenSteers = 1;

    if (_inputBase->isDash()) {
        Dash(_inputBase->forceRatio(), _inputBase->wallChange());
    }
    // While the dash is being prepared, the direction follows the input at each call. A boosted
    // dash can then turn once a second, counted from the last time the direction was read.
    const bool maySteer = isDash() && boostDash() && Time::now() > _timeDashChanged + kSecondsBetweenSteers;
    if (State() == STATE::WALK) {
        _inputBase->ClearDashDirection();
        _dashDirection = {};
    } else if (State() == STATE::PREPARE_DASH || maySteer) {
        _timeDashChanged = Time::now();
        _inputBase->GetDashDirection(_dashDirection);
    }
}

void LegController::Dash(const Vector3& direction, bool wallChange) {
    // In mecha mode a new dash can start from the landing, without a return to WALK first.
    const bool isReady = State() == STATE::WALK || (State() == STATE::DASH_END && isMechaMode());
    if (!isReady || !_body || _body->isLoserCounting()) {
        return;
    }
    _dashDirection = direction;
    SetState(STATE::PREPARE_DASH);
    if (wallChange) {
        AimAtWall();
    }
}

void LegController::AimAtWall() {
    if (RayHit wall; DashWallCast(wall)) {
        // The normal jumps to that of the wall instead of easing, and UpdateWallWalk leaves it
        // alone for as long as _dashToWall holds.
        _groundNormalLerped = wall.normal;
        _dashToWall = true;
    }
}

bool LegController::DashWallCast(RayHit& hit) const {
    constexpr float kReachInRadii = 5;
    // The direction is relative to the camera. The nearest hit must be the stage, so something
    // else on the attack mask in front of the wall makes the cast fail.
    hit = Physics::Raycast(_body->centerPos(), _bodyController->cameraRot() * _dashDirection,
                           kReachInRadii * _body->bodyRadius(), LayerGameUtil::GetAttackLayerMask(_body->teamId()));
    return hit && hit.collider->object().layer() == Layer::kStage;
}

void LegController::UpdateState(float deltaTime) {
    constexpr float kLandingSeconds = 1;

    _stateTimer += deltaTime;
    _stateTimeReal += deltaTime;
    if (!_inputBase || !_body) {
        return;
    }
    switch (State()) {
        case STATE::WALK:
            break;
        case STATE::PREPARE_DASH:
            UpdatePrepareDash();
            break;
        case STATE::DASH:
            UpdateDash(deltaTime);
            break;
        case STATE::DASH_END:
            DecideJump();
            if (_stateTimer > kLandingSeconds && (_anyOnGround || _body->isRideon())) {
                SetState(STATE::WALK);
                _dashToWall = false;
            }
            break;
    }
}

void LegController::UpdatePrepareDash() {
    constexpr float kSecondsToFindFooting = 0.5f;

    const bool canPushOff =
        _bodyController->canWalkOnGround() || _body->isRideon() || _body->HasBodyFlag(BodyFlags::MechaMode);
    // Without footing the creature waits half a second longer and then gives up, unless jump is
    // held. With a preparation of 0.3 s, that is after 0.8 s.
    if (_stateTimer > _stateLengthPrepare && canPushOff) {
        _isJump = false;
        SetState(STATE::DASH);
        _dashSe = true;
    } else if (_stateTimer > _stateLengthPrepare + kSecondsToFindFooting && !_inputBase->isJumping()) {
        SetState(STATE::WALK);
    }
}

void LegController::UpdateDash(float deltaTime) {
    DecideJump();
    DrainBoost(deltaTime);
    if (isHoldingBoost()) {
        // Holding this clock at zero keeps the dash from ending, and a full dash length still runs
        // after release. _stateTimeReal is left alone because DrainBoost goes by it.
        _stateTimer = 0;
    }
    if (_stateTimer > _stateLengthDash / 2 && std::exchange(_dashSe, false)) {
        PlayDashEffect();
    }
    if (_stateTimer > _stateLengthDash && !(boostDash() && _inputBase->isJumping())) {
        SetState(STATE::DASH_END);
    }
}

void LegController::DecideJump() {
    if (!_dashToWall && UITouchToStick::isActive() && _inputBase->wallChange()) {
        AimAtWall();
    }
    if (!boostDash()) {
        _isJump = true;
    } else if (_inputBase->isDash() && !_dashToWall && !_inputBase->isJumping()) {
        _isJump = false;
    } else {
        const Ref<HyperMode> hyper = _body->hyperMode();
        // A consumed hyper mode no longer lets the creature soar, except under KAIOH.
        const bool canSoar = hyper && (!hyper->consumed() || _body->currentSkill() == eSkills::KAIOH);
        _isJump = (canSoar && _inputBase->wallChange()) || isMechaMode();
    }
}

/// A boost held past a plain dash's length costs body stamina, and when that is gone, damage.
void LegController::DrainBoost(float deltaTime) {
    constexpr float kLargestScale = 1.01f;
    constexpr float kDrainWhenWorn = 0.56f;  // stamina per second
    constexpr float kDrainWhenFresh = 1.6f;
    constexpr float kDamageGrowth = 4;  // per second, each second
    constexpr float kMostDamage = 8;

    if (!_boostDash || _stateTimeReal <= _stateLengthDash || _body->isHyper() || _body->scaleSize() > kLargestScale) {
        return;
    }
    // The drain falls as damage rises: 1.6 per second at ratio 0, 1.08 at 0.5 and 0.56 at 1,
    // before the regulation's factor.
    const float drain = Lerp(kDrainWhenFresh, kDrainWhenWorn, _body->damageRatio());
    _bodyController->StaminaDamage(Regulation::boostDRatio() * drain * deltaTime);
    if (!isLocal() || _bodyController->bodyStamina() > 0) {
        // Stamina above zero restarts the damage ramp, so the next time it runs out the burn
        // begins gently again.
        _boostDamageTime = 0;
        return;
    }

    // The first of it makes the figure on the screen move at once.
    const float toWholeNumber =
        std::ceil(_body->damageCount()) - _body->damageCount() + std::numeric_limits<float>::min();
    // After one second without stamina the burn is 4 per second, and from two seconds on it stays
    // at 8. The time is still zero on the first step, which takes the whole-number amount instead:
    // 0.7 at a count of 12.3.
    const float burn = deltaTime * std::min(kMostDamage, kDamageGrowth * _boostDamageTime);
    _body->AddDamage(_boostDamageTime == 0 ? toWholeNumber : burn, true);
    _boostDamageTime += deltaTime;
}

void LegController::PlayDashEffect() const {
    const Vector3 ground = _body->groundPoint();
    EffectsManager::CommonEffectOnGround(CommonEffets::Dash, ground, -_dashDirection, _groundNormal, eTEAM_ID::P0);

    const CustomSounds* sounds = _param ? _param->customSound() : nullptr;
    if (sounds && sounds->_dash) {
        EffectsManager::SoundEffect(sounds->_dash, ground);
    } else {
        EffectsManager::CommonSoundEffect(CommonSound::Step, ground, eTEAM_ID::P0);
    }
}

/// Keeps the trail of dust on the ground below a dashing creature.
void LegController::UpdateJumpEffect() {
    constexpr float kGreatestHeight = 20;
    constexpr float kClearance = 0.1f;

    RayHit ground;
    // Without a direction there is no heading to give the trail, so the ray is skipped, ground
    // stays empty and the effect stops below.
    if (isDash() && _dashDirection != Vector3::zero) {
        ground = Physics::Raycast(_body->centerPos(), -_groundNormal, kGreatestHeight, Layer::MaskOf(Layer::kStage));
    }
    if (ground) {
        const Quaternion level = Quaternion::FromTo(_cachedUp, ground.normal) * _cachedRot;
        _jumpEffect->transform().SetPose(ground.point + _groundNormal * kClearance,
                                         level * Quaternion::Look(_dashDirection));
    }
    _jumpEffect->SetPlaying(static_cast<bool>(ground));
}

}  // namespace zentrox
