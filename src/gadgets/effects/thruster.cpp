/*
 * Drives the look and sound of a creature's dash. Late in each frame Thruster puts the body's dash
 * state into an observable, whose subscriber switches particles, objects, flames and sound
 * together, and then turns the nozzle against the dash force. It hands a flame no more than a
 * target; the flame eases its own size and brightness there. ThrusterDeer works apart from these
 * and polls the legs, following an opening clip with a loop.
 */
#include "gadgets/effects/thruster.h"

#include "creatures/body/body_controller.h"
#include "creatures/legs/leg_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/material.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {
namespace {

constexpr float kEasePerSecond = 10;

}  // namespace

REGISTER_COMPONENT(AnimatedTextureUVs);
REGISTER_COMPONENT(Thruster);
REGISTER_COMPONENT(ThrusterDeer);

void AnimatedTextureUVs::ListFields(FieldList& fields) {
    fields.Add("_pictureCount", _pictureCount);
    fields.Add("_picturesPerSecond", _picturesPerSecond);
}

void AnimatedTextureUVs::OnCreate() {
    _renderer = GetComponent<Renderer>();
    _fullScale = transform().localScale();
}

void AnimatedTextureUVs::OnFrame() {
    // Closes a share of the remaining gap, so the change is quick at first and then slows: at 60
    // frames a second, 0 heading for 1 goes to about 0.17, then 0.31.
    _value = Lerp(_value, _targetValue, kEasePerSecond * Time::delta());
    transform().SetLocalScale(_fullScale * _value);

    const float pictureWidth = 1.0f / static_cast<float>(_pictureCount);
    Material& flame = *_renderer->material();
    flame.SetFloat("_Intensity", _value);
    flame.SetTextureScale({pictureWidth, 1});
    // The floor makes the picture jump instead of slide. With 4 pictures at 30 a second, 0.11 s
    // gives step 3 and offset 0.75; step 4 wraps from 1 to 0.
    flame.SetTextureOffset({Repeat(std::floor(Time::now() * _picturesPerSecond) * pictureWidth, 1), 0});
}

void Thruster::ListFields(FieldList& fields) {
    HeadLookAt::ListFields(fields);
    fields.Add("_paticles", _paticles);
    fields.Add("_objects", _objects);
    fields.Add("effects", effects);
    fields.Add("_audioSource", _audioSource);
}

void Thruster::OnCreate() {
    if (_audioSource) {
        _audioSW.emplace(_audioSource, this);
    }
    _isEmission.Subscribe(this, &Thruster::SetEmission);
    _bodyC = GetComponentInParent<BodyController>();
}

void Thruster::OnLateFrame() {
    // Without a body this is false, so the early return also guards the use of _bodyC below.
    _isEmission.Set(_bodyC && _bodyC->isDash());
    if (!_isEmission.value()) {
        return;
    }
    if (const Vector3 force = _bodyC->prevDashWForce(); IsNonZero(force)) {
        Lookfor(-force.normalized());
    } else {
        transform().SetLocalRotation(
            Slerp(transform().localRotation(), _defaultRotation, kEasePerSecond * Time::delta()));
    }
}

void Thruster::SetEmission(bool on) {
    constexpr float kSoundFadeSeconds = 0.5f;
    std::ranges::for_each(_paticles, on ? &ParticleEmitter::Play : &ParticleEmitter::Stop);
    for (const Ref<SceneObject>& shown : _objects) {
        shown->SetActive(on);
    }
    for (const Ref<AnimatedTextureUVs>& flame : effects) {
        flame->_targetValue = on ? 1 : 0;
    }

    if (_audioSW && on) {
        _audioSW->Play();
    } else if (_audioSW) {
        _audioSW->Fadeout(kSoundFadeSeconds);
    }
}

void ThrusterDeer::ListFields(FieldList& fields) {
    fields.Add("_audioSource", _audioSource);
    fields.Add("_dashBegin", _dashBegin);
    fields.Add("_dashLoop", _dashLoop);
    fields.Add("_legControler", _legControler);
}

void ThrusterDeer::OnFrame() {
    const bool wasPlaying = std::exchange(_playing, _legControler->isDash() && _legControler->dashSe());
    if (!_playing) {
        _audioSource->Stop();
    } else if (!wasPlaying || !_audioSource->isPlaying()) {
        _audioSource->SetClip(wasPlaying ? _dashLoop : _dashBegin);
        _audioSource->Play();
    }
}

}  // namespace zentrox
