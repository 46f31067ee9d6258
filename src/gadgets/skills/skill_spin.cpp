/*
 * Charges a spin while both arms punch to one side, then drives the whole body round until hyper
 * mode ends. OnStep runs Charge or Spin by state, and OnChangeState handles effects, sounds, the
 * angular speed limit and the syncer's spin mode. While Spin applies its torque, ModTorque and
 * ModRelTorque silence the creature's own turning so that the two do not fight. The direction
 * travels with the state in one message, so a replica turns the same way.
 */
#include "gadgets/skills/skill_spin.h"

#include "battle/effects/effects_manager.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_emitter.h"
#include "input/input_base.h"
#include "net/records/network_record_player.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

/// The one creature whose body turns in the world's axes, and at a hundredth of the torque.
constexpr float kWorldTorqueShare = 0.01f;
constexpr float kDefaultSpeedFactor = 3;  ///< on the usual angular speed limit, for types that name none

}  // namespace

REGISTER_COMPONENT(SkillSpin);

void SkillSpin::ListFields(FieldList& fields) {
    fields.Add("_ps", _ps);
    fields.Add("_seCharged", _seCharged);
    fields.Add("_seLaunched", _seLaunched);
    fields.Add("_audioSource", _audioSource);
}

void SkillSpin::OnCreate() {
    if (!_ps) {
        _ps = GetComponentInChildren<ParticleEmitter>(true);
    }
    _state.Subscribe(this, &SkillSpin::OnChangeState);
    RegisterMessageHandler(&SkillSpin::RecvState, kMsgState, eSender::Owner);
    if (_audioSource) {
        // Scales the blend given to the source by the common default instead of replacing it, so
        // the source's own setting still counts.
        _audioSource->SetSpatialBlend(_audioSource->spatialBlend() * EffectsManager::defaultSpatialBlend);
        _audioSource->SetMinDistance(EffectsManager::defaultMinDistance);
    }
}

void SkillSpin::OnStep() {
    if (!creatureBody) {
        Destroy(object());
        return;
    }
    _stateTime += Time::delta();
    if (state() == eSTATE::SPINING) {
        Spin();
    } else {
        Charge();
    }
}

void SkillSpin::Charge() {
    const Ref<InputBase> input = creatureBody->Input();
    // The last sign is handed back to SideSpin along with the query. Without input it becomes 0,
    // and the test below relies on that: a nonzero sign proves that input is not null.
    _chargeSign = input ? input->SideSpin(_chargeSign) : 0;
    if (_chargeSign != 0 && input->IsPunching(0) && input->IsPunching(1) && isHyperMode() && !_hyper->consumed()) {
        _chargeRatio += Time::delta();
        if (_chargeRatio > kChargeSeconds) {
            SetState(eSTATE::CHARGING);
        }
        if (_chargeRatio > kSpinSeconds) {
            // The direction is stored before the state changes, because SendState writes both into
            // the same message.
            _spinSign = static_cast<float>(_chargeSign);
            _chargeSign = 0;
            SetState(eSTATE::SPINING);
        }
    } else {
        // Any break in the pose loses the whole charge, so the time must be held in one go.
        _chargeSign = 0;
        SetState(eSTATE::NORMAL);
        _chargeRatio = 0;
    }
}

void SkillSpin::Spin() {
    const Ref<RigidBody> body = creatureBody->mainRigidbody();
    // While the loser's count runs there is neither torque nor stamina, but the end of hyper mode
    // below is still noticed.
    if (!creatureBody->isLoserCounting()) {
        // A share of 0 or less turns the help off. Otherwise it is a floor: with 0.4, an arm at
        // 0.2 is lifted to 0.4 and one at 0.7 is untouched.
        if (const float stamina = Regulation::spinStam(); stamina > 0) {
            for (const Ref<PhysicsRotationSyncerArm>& arm : arms) {
                arm->SetStamina(std::max(arm->stamina(), stamina));
            }
        }
        if (creatureBody->creatureType() == eCreatureType::Mantis) {
            body->AddTorque({0, _spinSign * _spinningTorque * kWorldTorqueShare, 0}, Push::VelocityChange);
        } else {
            body->AddLocalTorque({0, _spinSign * _spinningTorque, 0}, Push::VelocityChange);
        }
    }
    if (!isHyperMode()) {
        SetState(eSTATE::NORMAL);
        body->SetMaxAngularSpeed(RigidBody::kDefaultMaxAngularSpeed);
    }
}

// Matches the condition under which Spin applies torque, so the creature's own turning is held
// back only while the spin is really driven.
bool SkillSpin::isSpinningUp() const {
    return state() == eSTATE::SPINING && creatureBody && !creatureBody->isLoserCounting();
}

void SkillSpin::ModTorque(Vector3& torqueRatio, bool& powerTorque) const {
    if (isSpinningUp()) {
        torqueRatio.y = 0;
        powerTorque = false;
    }
}

// For a Mantis, sets aside the turning torque when the spin starts and gives it back once
// afterwards. With y at 3, _relZ takes 3 and y becomes 0; the first call after the spin restores 3
// and clears _relZ. Zero in _relZ means that nothing is stored.
void SkillSpin::ModRelTorque(Vector3& bodyTorque) {
    if (!creatureBody || creatureBody->creatureType() != eCreatureType::Mantis) {
        return;
    }
    if (isSpinningUp()) {
        if (_relZ == 0) {
            _relZ = bodyTorque.y;
        }
        bodyTorque.y = 0;
    } else if (_relZ != 0) {
        bodyTorque.y = std::exchange(_relZ, 0.0f);
    }
}

void SkillSpin::OnChangeState(eSTATE state) {
    if (state == eSTATE::SPINING) {
        // Looked up on replicas only and kept, so that leaving the spin can clear the mode on the
        // same syncer.
        if (!isLocal() && !_networkRecordPlayer) {
            _networkRecordPlayer = GetComponentInParent<NetworkRecordPlayer>();
        }
        if (_networkRecordPlayer) {
            TransformSyncer& syncer = _networkRecordPlayer->syncer();
            syncer.warpRequest = true;
            syncer.spinMode = Regulation::spinMode();
        }
        if (_ps) {
            // The spin only enlarges the effect here; it is CHARGING that plays it.
            _ps->transform().SetLocalScale({4, 4, 4});
        }
        if (creatureBody) {
            // A type's own limit wins if it is above 0. Otherwise the usual limit is tripled, for
            // example from 10 to 30, since the usual one would cap the spin.
            const float ownLimit = creatureBody->paramH()->parametor()._maxAngulerSpeed;
            creatureBody->mainRigidbody()->SetMaxAngularSpeed(
                ownLimit > 0 ? ownLimit : RigidBody::kDefaultMaxAngularSpeed * kDefaultSpeedFactor);
        }
        if (_hyper) {
            _hyper->SetConsumed(this);
        }
        _stateTime = 0;
        _chargeRatio = 0;
        if (_audioSource) {
            _audioSource->SetClip(_seLaunched);
            _audioSource->SetLoop(true);
            _audioSource->Play();
        }
        // Returning here matters: the last lines of the method would set the syncer's spin mode
        // back to None.
        return;
    }

    if (state == eSTATE::CHARGING) {
        if (_ps) {
            _ps->transform().SetLocalScale({4, 4, 1});
            _ps->Play();
        }
        if (_audioSource) {
            _audioSource->SetClip(_seCharged);
            _audioSource->SetLoop(false);
            _audioSource->Play();
        }
    } else {
        if (_ps) {
            _ps->Stop();
        }
        if (_audioSource) {
            _audioSource->Stop();
        }
        // A replica may never step through the end of the spin, which is where its owner lets go of the limit.
        if (creatureBody) {
            creatureBody->mainRigidbody()->SetMaxAngularSpeed(RigidBody::kDefaultMaxAngularSpeed);
        }
    }
    if (_networkRecordPlayer) {
        _networkRecordPlayer->syncer().spinMode = eSpinMode::None;
    }
}

// Answers for the whole of hyper mode and for both arms, since Charge needs both to punch without
// a break.
bool SkillSpin::AiIsPunching(bool& punching, int /*right*/) {
    if (!isHyperMode()) {
        return false;
    }
    punching = true;
    return true;
}

// Sends both arms the same way until the spin begins, then leaves them to the caller.
bool SkillSpin::AiArmVerocityRatio(Vector3& ratio, int /*right*/, Vector3 /*curretPosRetio*/) {
    if (state() == eSTATE::SPINING) {
        return false;
    }
    ratio = {-1, 0, 0};
    return true;
}

void SkillSpin::SendState() {
    Log::Info("SendState:{0}", state());
    MessageWriter writer = SendMessageStart(kMsgState);
    writer.WriteEnum(state());
    writer.WriteFloat(_spinSign);
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void SkillSpin::RecvState(MessageReader& reader) {
    // Both values are read before the owner test, in the order in which SendState writes them.
    const auto received = reader.ReadEnum<eSTATE>();
    const float sign = reader.ReadFloat();
    if (creatureBody && !isLocal()) {
        _state.Set(received);
        // Only the direction matters, so the number is reduced to -1 or 1; a 0, sent before any
        // spin, becomes 1.
        _spinSign = sign < 0 ? -1.0f : 1.0f;
    }
}

}  // namespace zentrox
