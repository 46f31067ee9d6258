/*
 * Drives a particle effect through the emitter on its own object, along with an optional light
 * and, in one subclass, a sound. Creation records the authored colour, size and lifetime, which
 * later tints and strengths multiply. One-shot effects ask each frame whether their emitter still
 * plays and go back to a pool when it doesn't. The fader stands apart from the controllers and
 * dims a material directly.
 */
#include "battle/effects/particle_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "framework/pools/pool_manager.h"

namespace zentrox {

REGISTER_COMPONENT(ParticleController);
REGISTER_COMPONENT(OneshotParticle);
REGISTER_COMPONENT(OneshotParticleSouls);
REGISTER_COMPONENT(OneshotParticleWeaken);
REGISTER_COMPONENT(ParticleControllerMesh);
REGISTER_COMPONENT(ParticleControllerWithAudio);
REGISTER_COMPONENT(ParticleFader);

void ParticleController::ListFields(FieldList& fields) {
    fields.Add("_targetParticles", _targetParticles);
    fields.Add("_light", _light);
}

ParticleEmitter& ParticleController::mainEmitter() const { return *GetComponent<ParticleEmitter>(); }

void ParticleController::OnCreate() {
    // Has to run before any setting is changed, because SetColor and SetStrength take these copies
    // for the authored values.
    for (const Ref<ParticleEmitter>& emitter : _targetParticles) {
        const ParticleSettings& authored = emitter->settings();
        _recordedParticleValue.push_back({emitter, authored.lifetime, authored.size, authored.color});
    }
    _originalColor = mainEmitter().settings().color;
    _lightDefault = _light ? _light->intensity() : 0;
}

bool ParticleController::isPlaying() const { return mainEmitter().isPlaying(); }

void ParticleController::Play() {
    if (_light) {
        _light->SetEnabled(true);
    }
    // An inactive object is only activated. The emitter gets an explicit Play just when the object
    // is active already and the emitter idle.
    if (!object().activeSelf()) {
        object().SetActive(true);
    } else if (!isPlaying()) {
        mainEmitter().Play();
    }
}

void ParticleController::Stop(bool clear) {
    PSStop();
    if (_light) {
        _light->SetEnabled(false);
    }
    if (clear) {
        mainEmitter().Clear();
    }
}

void ParticleController::PSStop() { mainEmitter().Stop(); }

void ParticleController::Emit() {
    if (!isPlaying()) {
        mainEmitter().Play();
    }
    mainEmitter().Emit(1);
}

void ParticleController::SetColor(Color color) {
    // Before creation nothing has been recorded to multiply.
    if (!isCreated()) {
        return;
    }
    // Multiplying the record and not the current colour keeps tints from piling up: a tint of half
    // applied twice still gives half.
    for (const ParticleDefaultValues& target : _recordedParticleValue) {
        target.emitter->settings().color = target.originalColor * color;
    }
    mainEmitter().settings().color = _originalColor * color;
}

void ParticleController::SetStrength(float ratio) {
    if (_light) {
        _light->SetIntensity(_lightDefault * ratio);
    }
}

void ParticleController::SetMeshShapeOrSkin(Ref<Renderer> renderer) {
    // A renderer of another kind makes the cast null, and the current source mesh stays in use.
    if (const Ref<MeshRenderer> mesh = renderer.As<MeshRenderer>()) {
        mainEmitter().SetSourceMesh(mesh);
    }
}

void ParticleController::SetMaterial(AssetRef<Material> material) {
    mainEmitter().SetSharedMaterial(std::move(material));
}

void OneshotParticle::OnFrame() {
    if (!isPlaying()) {
        componentPool ? PoolManager::PushInstanceRealC(this) : PoolManager::PushInstance(object());
    }
}

void OneshotParticleSouls::SetTarget(Ref<Transform> target) {
    _targetPosition = target;
    // The start is taken at this moment, so the object has to be placed before the target is set.
    _position = transform().position();
}

void OneshotParticleSouls::OnLateFrame() {
    if (_targetPosition) {
        // With a duration of 2 and a time of 0.5 the effect is a quarter of the way. The target's
        // position is read anew each frame, so a moving one is followed.
        const float progress = InverseLerp(0, mainEmitter().settings().duration, mainEmitter().time());
        transform().SetPosition(Lerp(_position, _targetPosition->position(), progress));
    }
}

void OneshotParticleWeaken::ListFields(FieldList& fields) {
    ParticleController::ListFields(fields);
    fields.Add("strengthMode", strengthMode);
}

// Replaces the base version without calling it, so the light keeps its intensity here.
void OneshotParticleWeaken::SetStrength(float ratio) {
    for (const ParticleDefaultValues& target : _recordedParticleValue) {
        if (strengthMode == StrengthMode::Lifetime) {
            target.emitter->settings().lifetime = target.startLifetime * ratio;
        } else {
            target.emitter->settings().size = target.startSize * ratio;
        }
    }
}

void ParticleControllerMesh::SetMeshRenderer(Ref<MeshRenderer> renderer) { SetMeshShapeOrSkin(renderer); }

void ParticleControllerWithAudio::ListFields(FieldList& fields) {
    ParticleController::ListFields(fields);
    fields.Add("_audioSource", _audioSource);
    fields.Add("_fadeoutTime", _fadeoutTime);
}

void ParticleControllerWithAudio::OnCreate() {
    ParticleController::OnCreate();
    if (_audioSource) {
        _wrapper.emplace(_audioSource, this);
    }
}

void ParticleControllerWithAudio::Play() {
    ParticleController::Play();
    if (_wrapper) {
        _wrapper->Play();
    }
}

void ParticleControllerWithAudio::Stop(bool clear) {
    // False here, since clearing now would remove the living particles before the fade has ended.
    ParticleController::Stop(false);
    if (_wrapper && object().activeInHierarchy()) {
        _wrapper->Fadeout(_fadeoutTime, clear ? Callback<>{this, [this] { mainEmitter().Clear(); }} : nullptr);
    }
}

void ParticleControllerWithAudio::SetVolume(float volume) {
    if (_wrapper) {
        _wrapper->SetVolume(volume);
    }
}

void ParticleFader::ListFields(FieldList& fields) {
    fields.Add("_psRenderer", _psRenderer);
    fields.Add("_alpha", _alpha);
    fields.Add("_fadeSpeed", _fadeSpeed);
}

void ParticleFader::OnStart() {
    _material = _psRenderer->material();
    _color = _material->color();
}

void ParticleFader::OnFrame() {
    // At the default speed of 2 the alpha falls from 1 to 0 in half a second, then stays at 0
    // until Show sets it back to 1.
    _alpha = std::max(0.0f, _alpha - _fadeSpeed * Time::delta());
    _material->SetColor(_color * _alpha);
}

}  // namespace zentrox
