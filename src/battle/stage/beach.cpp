/*
 * Makes creatures splash and ripple in shallow water. BeachSetup listens to the spawners and
 * equips each creature it is handed with a wave emitter and copies of the splash template. Each
 * splash component follows a point or the creature's feet, and reports to BeachEffects, which
 * limits the splash sounds and drives the surf volume.
 */
#include "battle/stage/beach.h"

#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "battle/stage/water.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"

namespace zentrox {
namespace {

/// How much each splash swells the surf, and how fast it dies away, per second.
constexpr float kSurfRise = 0.01f;
// Ten splashes a second are enough to balance the fall: 10 * 0.01 = 0.1.
constexpr float kSurfFall = 0.1f;

/// A wading creature's ripples.
constexpr float kRippleValue = 0.3f;
constexpr float kRippleSize = 0.5f;

/// A gadget's tip splashes once it is this far above the sea.
constexpr float kTipReach = 1;

}  // namespace

REGISTER_COMPONENT(BeachEffects);
REGISTER_COMPONENT(BeachSplashEffects);
REGISTER_COMPONENT(BeachWaveEmitter);
REGISTER_COMPONENT(BeachSetup);

void BeachEffects::ListFields(FieldList& fields) {
    fields.Add("_wavesAudio", _wavesAudio);
    fields.Add("_splashes", _splashes);
    fields.Add("_seInterval", _seInterval);
}

float BeachEffects::surfVolume() const { return _wavesAudio ? _wavesAudio->volume() : 0; }

void BeachEffects::AddEffect(Vector3 position) {
    const float now = Time::unscaledNow();
    // Uses unscaled time, so slow motion does not stretch the gap between sounds. The start value
    // lies far in the past, which lets the first splash sound.
    if (now > _prevSeTime + _seInterval && !_splashes.empty()) {
        _prevSeTime = now;
        EffectsManager::SoundEffect(_splashes[_pick.Range(0, static_cast<int>(_splashes.size()))], position);
    }
    // Outside the interval check: a splash too soon to be heard still swells the surf.
    if (_wavesAudio) {
        _wavesAudio->SetVolume(_wavesAudio->volume() + kSurfRise);
    }
}

void BeachEffects::OnStep() {
    if (_wavesAudio) {
        _wavesAudio->SetVolume(_wavesAudio->volume() - kSurfFall * Time::kStepSeconds);
    }
}

void BeachSplashEffects::ListFields(FieldList& fields) {
    fields.Add("_worldSplashEffect", _worldSplashEffect);
    fields.Add("point", point_);
    fields.Add("_seaAlt", _seaAlt);
    fields.Add("_beachEffects", _beachEffects);
    fields.Add("_emitDist", _emitDist);
}

void BeachSplashEffects::OnStart() {
    if (!_body) {
        _body = GetComponentInParent<CreatureBody>();
    }
}

void BeachSplashEffects::OnLateFrame() {
    if (!point_ && !_body) {
        return;
    }
    // The tip is lowered by kTipReach before the test. With the sea at 0, a tip at 0.8 is tracked
    // at -0.2 and splashes, while one at 1.2 does not.
    const Vector3 tracked = point_ ? point_->position() + Vector3::down * kTipReach : _body->groundPoint();
    if (tracked.y < _seaAlt) {
        Effect(tracked);
    }
}

void BeachSplashEffects::Effect(Vector3 position) {
    // Compares squares to spare a root: with 0.2, the point must move more than 0.2 from the last
    // splash. The far-off start position lets the first one through.
    if ((position - _prevPosition).sqrMagnitude() <= _emitDist * _emitDist) {
        return;
    }
    // Keeps the tracked point and not the one on the surface, so vertical movement counts towards
    // the distance as well.
    _prevPosition = position;
    const Vector3 atSea{position.x, _seaAlt, position.z};
    if (_worldSplashEffect) {
        _worldSplashEffect->transform().SetPosition(atSea);
        _worldSplashEffect->Emit();
    }
    if (_beachEffects) {
        _beachEffects->AddEffect(atSea);
    }
}

std::optional<float> BeachWaveEmitter::IntervalAt(float speed, float interval) {
    // Besides silencing slow creatures, this keeps a speed of zero out of the division here and
    // out of the one in OnFrame.
    if (speed <= 1) {
        return std::nullopt;
    }
    // With an interval of 1, speed 2 gives a ripple every 0.5 seconds and speed 4 every 0.25.
    return interval / speed;
}

void BeachWaveEmitter::OnStart() {
    _waterInput = WaterInputDrawer::Instance();
    _body = GetComponent<CreatureBody>();
}

void BeachWaveEmitter::OnFrame() {
    if (!_waterInput || !_body || !_body->mainRigidbody()) {
        return;
    }
    const RigidBody& rigidbody = *_body->mainRigidbody();
    const Vector3 velocity = rigidbody.velocity();
    const float speed = velocity.magnitude();
    const std::optional<float> interval = IntervalAt(speed, _interval);
    const float now = Time::now();
    if (!interval || now - _prevTime <= *interval) {
        return;
    }
    _prevTime = now;
    // One body radius from the centre of mass along the direction of travel; `velocity / speed`
    // has length 1.
    const Vector3 ahead = rigidbody.worldCenterOfMass() + velocity / speed * _body->bodyRadius();
    _waterInput->putPoint(ahead, kRippleValue, kRippleSize);
}

void BeachSetup::ListFields(FieldList& fields) { fields.Add("_effects", _effects); }

void BeachSetup::OnStart() {
    for (const Ref<CreatureSpawner>& spawner : Scenes::FindAll<CreatureSpawner>(true)) {
        spawner->onSpawn.Subscribe(this, &BeachSetup::Equip);
    }
}

void BeachSetup::Equip(Ref<SceneObject> creature) {
    if (!creature) {
        return;
    }
    // Added before the template is checked, so ripples work on a beach without splashes.
    creature->AddComponent<BeachWaveEmitter>();
    if (!_effects) {
        return;
    }
    const auto follow = [this](Ref<Transform> parent, Ref<Transform> point) {
        const Ref<BeachSplashEffects> splash = Instantiate(_effects, parent);
        // The copy starts inactive, so the point is in place before the copy first runs.
        splash->SetPoint(point);
        splash->object().SetActive(true);
    };
    // With no point set, the splash looks up its parents for the body and follows the feet, so it
    // has to hang below the creature.
    follow(creature->transform(), nullptr);
    const Ref<CreatureBody> body = creature->GetComponent<CreatureBody>();
    const Ref<ArmController> arms = body ? body->armController() : nullptr;
    // Without arms the condition fails at once. Only two-handed gadgets that have a tip get a
    // splash of their own.
    for (int arm = 0; arms && arm < 2; ++arm) {
        const Ref<Gadget> gadget = arms->GetGadget(arm);
        if (gadget && gadget->isTwoHand() && gadget->tipTransform()) {
            follow(gadget->tipTransform(), gadget->tipTransform());
        }
    }
}

}  // namespace zentrox
