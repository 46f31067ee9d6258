/*
 * Charges a beam while the pose is held, fires it as a stream of pooled bullets and draws a line
 * through those still in flight. OnStep runs the cycle from NORMAL through CHARGING, EMISSION and
 * AFTER back to NORMAL, and OnChangeState switches sounds, light and effects and resets the timers
 * at each change. Emit adds bullets to a list ordered from oldest to newest; OnLateFrame prunes it
 * before DrawLine walks it, and AFTER lasts until it has nearly emptied. The Ai hooks read the
 * same charge and state to steer the computer and touch players.
 */
#include "gadgets/skills/skill_kamehameha.h"

#include "battle/campaign/campaign_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/appearance/material_replacer.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/guns/bullet.h"
#include "input/input_base.h"
#include "touch/touch_helpers.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kWidestTurn = 120;  ///< degrees off the facing beyond which a bullet turns only
constexpr float kNarrowTurn = 60;   ///< this far towards the target
constexpr float kTipRadius = 0.1f;

/// Their own copies of their materials, so that creatures of other colours sharing the template keep theirs.
void Recolour(const std::vector<Ref<Renderer>>& renderers, Color color) {
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            for (const AssetRef<Material>& material : renderer->materials()) {
                material->SetColor(color);
            }
        }
    }
}

}  // namespace

REGISTER_COMPONENT(SkillKamehameha);

void SkillKamehameha::ListFields(FieldList& fields) {
    SkillArmChargeAction::ListFields(fields);
    fields.Add("_altMaterials", _altMaterials);
    fields.Add("_emitEffects", _emitEffects);
    fields.Add("_emitEffectRenders", _emitEffectRenders);
    fields.Add("_chargeEffectRenders", _chargeEffectRenders);
    fields.Add("_lineSegmentRenderer", _lineSegmentRenderer);
    fields.Add("_light", _light);
    fields.Add("_emitInterval", _emitInterval);
    fields.Add("_launchSpeed", _launchSpeed);
    fields.Add("_loop", _loop);
    fields.Add("bulletPrefab", bulletPrefab);
}

void SkillKamehameha::OnCreate() {
    _state.Subscribe(this, &SkillKamehameha::OnChangeState);
    RegisterMessageHandler(&SkillKamehameha::RecvState, kMsgState, eSender::Owner);
}

void SkillKamehameha::OnStart() {
    SkillArmChargeAction::OnStart();
    StopEffect();
    SetLight(false);
    const Ref<MaterialReplacer> colours = creatureBody->GetComponent<MaterialReplacer>();
    if (colours && !_altMaterials.empty()) {
        // Wrapped so that effectColor can index _altMaterials without a range check: colour 5 with
        // 4 materials gives 1. With no materials _color stays 0 and effectColor falls back to
        // white.
        _color = colours->color() % static_cast<int>(_altMaterials.size());
        if (_lineSegmentRenderer) {
            _lineSegmentRenderer->SetMaterial(_altMaterials[_color]);
        }
    }
}

Vector3 SkillKamehameha::effectPos() const {
    return _effectPos.Get([this] { return (arms[0]->lastBody()->position() + arms[1]->lastBody()->position()) / 2; });
}

Color SkillKamehameha::effectColor() const {
    if (_altMaterials.empty() || !_altMaterials[_color]) {
        return Color::white;
    }
    return _altMaterials[_color]->color();
}

// Worked out at the first call and then kept, with 0 standing for not yet known. A nonzero value
// already in the field is therefore used as it is.
float SkillKamehameha::launchSpeed() {
    constexpr float kSpeed = 35;
    constexpr float kGentleSpeed = 30;  ///< of the rival's beams in the easiest campaign
    if (_launchSpeed == 0) {
        const bool isGentle =
            teamId() == eTEAM_ID::P1 && CampaignManager::isCampaign() && CampaignManager::difficulty() == 0;
        _launchSpeed = isGentle ? kGentleSpeed : kSpeed;
    }
    return _launchSpeed;
}

void SkillKamehameha::SetLight(bool on) const {
    // OnStep and Charge call this at each step, so nothing is done unless the light really
    // changes. The colour is thus set only at the moment of switching on.
    if (!_light || _light->enabled() == on) {
        return;
    }
    _light->SetEnabled(on);
    // The creature's own colours keep the light that the template gave.
    if (on && _color != 0) {
        _light->SetColor(effectColor());
    }
}

void SkillKamehameha::PlayEffect() {
    // Recoloured before the base class starts the effect, so it does not show in the template's
    // colour first.
    Recolour(_chargeEffectRenders, effectColor());
    SkillArmChargeAction::PlayEffect();
}

void SkillKamehameha::PlayEffectEmit() const {
    const Color color = effectColor();
    for (const Ref<ParticleEmitter>& effect : _emitEffects) {
        // The object is made active and given its colour before Play, so the emitter starts with
        // both in place.
        effect->object().SetActive(true);
        effect->settings().color = color;
        if (!effect->isPlaying()) {
            effect->Play();
        }
    }
    Recolour(_emitEffectRenders, color);
}

void SkillKamehameha::OnStep() {
    if (!creatureBody) {
        Destroy(object());
        return;
    }
    // The branch below follows the state the step began with; a state set during the step is acted
    // on from the next one.
    const eSTATE before = state();
    _stateTime += Time::delta();
    if (before != eSTATE::NORMAL) {
        // Keeps this object between the claws, since the bullets take their rotation and facing
        // from it and the charge sound its position.
        transform().SetPosition(effectPos());
    }

    if (before == eSTATE::EMISSION) {
        SetLight(true);
        _emitTime += Time::delta();
        if (_emitTime > _emitInterval) {
            Emit();
            // Reset to 0 instead of reduced by the interval, so bullets come at whole steps: with
            // steps of 0.03 s and an interval of 0.1, one leaves every 0.12 s.
            _emitTime = 0;
        }
        const Ref<InputBase> input = _hyper ? _hyper->Input() : nullptr;
        const bool holds = input && input->IsPunching(0) && input->IsPunching(1);
        // The end of hyper mode stops the beam at once. Otherwise, letting go at 0.8 s still gives
        // the full 1.5, letting go at 3 s ends it there, and holding both punches carries it to
        // 5.5.
        if (!isHyperMode() || (_stateTime >= EMISSION_MIN && !(holds && _stateTime < EMISSION_MAX))) {
            SetState(eSTATE::AFTER);
        }
    } else if (before == eSTATE::AFTER) {
        // The stream is left to fly out. One bullet makes no line, so the skill is free again once
        // at most one is left.
        if (_bulletList.size() <= 1) {
            _bulletList.clear();
            SetState(eSTATE::NORMAL);
        }
    } else {
        Charge(before);
    }
}

// Counts the charge in seconds and decides between NORMAL, CHARGING and EMISSION. The light
// depends on the state at the start of the step, so it needs a creature that was already charging.
void SkillKamehameha::Charge(eSTATE before) {
    const Ref<InputBase> input = creatureBody->Input();
    const bool holdsPose = input && input->sideKamehame() != 0 && arms[0]->isGuarding() && arms[1]->isGuarding() &&
                           isHyperMode() && !_hyper->consumed();
    if (holdsPose) {
        const float was = _chargeRatio;
        _chargeRatio = std::min(_chargeRatio + Time::delta(), MAX_CHARGE);
        if (was < 1 && _chargeRatio >= 1) {
            // Reaching 1 jumps straight to kCharged, 1.5. As the charge drains only down to 1 once
            // the pose is dropped, this leaves about half a second in which a punch still fires.
            _chargeRatio = kCharged;
            EffectsManager::SoundEffect(seCharged, transform().position());
        }
        SetState(eSTATE::CHARGING);
    } else {
        // Only a full charge drains, and it stops once it is below 1; a partial charge such as 0.6
        // is kept for the next pose.
        if (_chargeRatio >= 1) {
            _chargeRatio -= Time::delta();
        }
        SetState(eSTATE::NORMAL);
    }
    // The pose itself is not asked for here, only the charge and a punch of either arm, because
    // punching breaks the guard that the pose needs.
    if (isHyperMode() && !_hyper->consumed() && _chargeRatio >= 1 && (arms[0]->isPunching() || arms[1]->isPunching())) {
        SetState(eSTATE::EMISSION);
    }
    SetLight(before == eSTATE::CHARGING && _chargeRatio >= 1);
}

// Takes one bullet from the pool and launches it from between the claws towards the target. A
// pooled bullet may come from another creature, so its owner, team and defence rule are set each
// time.
void SkillKamehameha::Emit() {
    if (!bulletPrefab) {
        return;
    }
    const Ref<BulletInBeam> bullet = PoolManager::PopInstanceC(bulletPrefab, effectPos(), transform().rotation());
    if (!bullet) {
        return;
    }
    // Bullets of the first 1.5 s carry Reflect and later ones Damage, so holding the beam on
    // changes how it meets a defence.
    bullet->SetCanDefend(_stateTime <= EMISSION_MIN ? AttackColi::eCanDefend::Reflect : AttackColi::eCanDefend::Damage);
    bullet->SetMainRigidbody(creatureBody->mainRigidbody());
    bullet->object().SetActive(true);
    bullet->SetTeamId(teamId());
    _bulletList.push_back(bullet);
    if (const Ref<RigidBody> body = bullet->rigidbody()) {
        const Vector3 facing = transform().forward();
        const Vector3 toTarget = (targetPos() - effectPos()).normalized();
        Quaternion turn = Quaternion::FromTo(facing, toTarget);
        // A target 90 degrees off is aimed at exactly; one at 150 gets a turn of only 60 towards
        // it. Straight behind, the cross product may be zero and give no axis, so the turn is then
        // made about the vertical.
        if (Angle(facing, toTarget) > kWidestTurn) {
            const Vector3 axis = Cross(facing, toTarget);
            turn = Quaternion::AngleAxis(kNarrowTurn, axis.sqrMagnitude() > 0 ? axis.normalized() : Vector3::up);
        }
        body->AddForce(turn * facing * launchSpeed(), Push::VelocityChange);
    }
}

void SkillKamehameha::OnLateFrame() {
    // Must come before DrawLine, which uses each entry unchecked. Bullets returned to the pool are
    // inactive but not null, hence the second test.
    std::erase_if(_bulletList,
                  [](const Ref<BulletInBeam>& bullet) { return !bullet || !bullet->object().activeInHierarchy(); });
    DrawLine();
}

void SkillKamehameha::DrawLine() {
    if (!_lineSegmentRenderer) {
        return;
    }
    const int bullets = static_cast<int>(_bulletList.size());
    if (bullets < 2) {
        _lineSegmentRenderer->SetEnabled(false);
        return;
    }
    _lineSegmentRenderer->SetEnabled(true);
    const bool isFiring = state() == eSTATE::EMISSION && creatureBody;
    // While firing, one more point ties the line to the claws: 10 bullets give 11 points.
    // m_bulletCount remembers this number of points, not of bullets.
    const int count = bullets + (isFiring ? 1 : 0);
    if (count != m_bulletCount) {
        constexpr float kUvPerBullet = 0.2f;  // the beam's pattern keeps its size as the stream grows
        _lineSegmentRenderer->SetPointCount(count);
        _lineSegmentRenderer->SetUvWidth(static_cast<float>(bullets) * kUvPerBullet);
        m_bulletCount = count;
    }
    for (int i = 0; i < bullets; ++i) {
        _lineSegmentRenderer->points[i].pos = _bulletList[i]->transform().position();
        _lineSegmentRenderer->radiuses[i] = _bulletList[i]->transform().localScale().x;
    }
    if (isFiring) {
        const Vector3 wrists =
            (arms[0]->GetLastBody(1)->worldCenterOfMass() + arms[1]->GetLastBody(1)->worldCenterOfMass()) / 2;
        _lineSegmentRenderer->points[bullets].pos = wrists;
    }
    // Set after the loop, so that the newest end tapers to the tip even when no longer firing,
    // where it replaces the last bullet's own radius.
    _lineSegmentRenderer->radiuses[count - 1] = kTipRadius;
    _lineSegmentRenderer->Apply();
}

void SkillKamehameha::StopEffectEmit() const {
    for (const Ref<ParticleEmitter>& effect : _emitEffects) {
        if (effect->isPlaying()) {
            effect->Stop();
        }
    }
}

void SkillKamehameha::OnChangeState(eSTATE state) {
    switch (state) {
        case eSTATE::NORMAL:
            if (_loop && _loop->isPlaying()) {
                _loop->Stop();
            }
            SetLight(false);
            StopEffect();
            StopEffectEmit();
            break;
        case eSTATE::CHARGING:
            PlayEffect();
            // Charge sounds the signal only when the charge crosses 1, so a pose taken up again
            // while still charged is signalled here.
            if (_chargeRatio >= 1) {
                EffectsManager::SoundEffect(seCharged, transform().position());
            }
            StopEffectEmit();
            break;
        case eSTATE::EMISSION:
            // Marks the hyper mode as used, so that Charge cannot fire a second beam from it.
            if (_hyper) {
                _hyper->SetConsumed(this);
            }
            if (_loop) {
                _loop->Play();
            }
            // OnStep measures the beam's length from here; without the reset, time spent charging
            // would count towards it.
            _stateTime = 0;
            _chargeRatio = 0;
            StopEffect();
            PlayEffectEmit();
            break;
        case eSTATE::AFTER:
            Finish();
            Consume();
            SetLight(false);
            if (_loop) {
                _loop->Stop();
            }
            _stateTime = 0;
            StopEffect();
            StopEffectEmit();
            break;
    }
}

void SkillKamehameha::RecvState(MessageReader& reader) {
    const auto received = reader.ReadEnum<eSTATE>();
    if (!isLocal()) {
        _state.Set(received);
        Log::Info("RecvState:{0}", state());
    }
}

// Lets the computer drop the gadget unless that arm is punching or just coming back from a punch.
bool SkillKamehameha::Purge(int right) {
    const ArmController::eArmState arm = creatureBody->armController()->GetArmState(right);
    return arm != ArmController::eArmState::PUNCHING && arm != ArmController::eArmState::AFTERPUNCH;
}

bool SkillKamehameha::AiArmVerocityRatio(Vector3& ratio, int /*right*/, Vector3 /*curretPosRetio*/) {
    if (!isCharging()) {
        return false;
    }
    ratio = {1, 0, 0};
    return true;
}

bool SkillKamehameha::AiCrawTrigger(bool& trigger, int /*right*/) {
    if (isCharging()) {
        trigger = true;
    }
    return true;
}

bool SkillKamehameha::AiIsPunching(bool& punching, int /*right*/) {
    const bool isOnTouch = UITouchToStick::isExists() && TouchPlayer() == creatureBody;
    if (!isOnTouch) {
        // The jump to exactly 1.5 does not pass this test, so the computer fires once it has held
        // the pose a little longer. Firing empties the charge, and the answer turns false again.
        punching = _chargeRatio > kCharged;
        return true;
    }
    if (_chargeRatio > kCharged && UITouchToStick::Instance()->skillTaped()) {
        punching = true;
        return true;
    }
    // Until it is fully charged the fingers cannot fire it; from then on a punch of their own may.
    if (state() == eSTATE::CHARGING && _chargeRatio <= kCharged) {
        punching = false;
        return true;
    }
    // Held true throughout the beam, so that the touch player's beam can run past its shortest
    // length without a finger on the punch.
    if (state() == eSTATE::EMISSION) {
        punching = true;
        return true;
    }
    return false;
}

bool SkillKamehameha::AiDash(bool& dash, bool& /*jump*/) {
    if (!isHyperMode()) {
        return false;
    }
    dash = true;
    return true;
}

}  // namespace zentrox
