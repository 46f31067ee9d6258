#pragma once

#include <optional>

#include "engine/assets/asset.h"
#include "engine/render/effects/particle_settings.h"
#include "engine/scene/component.h"
#include "framework/sound/audio_source_wrapper.h"

namespace zentrox {

class Light;
class Material;
class MeshRenderer;
class ParticleEmitter;
class Renderer;

/// Plays, stops, tints and weakens the particle effect on its object, the same way for every effect.
class ParticleController : public Component {
public:
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying(); }
    void SetPlaying(bool playing) { playing ? Play() : Stop(); }
    virtual void Play();
    /// With `clear` the living particles go too.
    virtual void Stop(bool clear = false);
    /// Leaves the light and the sound as they are.
    void PSStop();
    void Emit();

    /// These two start from the authored values every time.
    virtual void SetColor(Color color);
    virtual void SetStrength(float ratio);

    /// Particles start on that renderer's mesh, skinned or not.
    void SetMeshShapeOrSkin(Ref<Renderer> renderer);
    void SetMaterial(AssetRef<Material> material);

    /// It goes back to its pool alone, without looking for clones among its children.
    bool componentPool = false;

protected:
    /// What content gave an emitter that is tinted and weakened.
    struct ParticleDefaultValues {
        Ref<ParticleEmitter> emitter;
        FloatRange startLifetime;
        FloatRange startSize;
        Color originalColor;
    };

    void ListFields(FieldList& fields) override;
    void OnCreate() override;

    ParticleEmitter& mainEmitter() const;

    std::vector<ParticleDefaultValues> _recordedParticleValue;

private:
    std::vector<Ref<ParticleEmitter>> _targetParticles;
    Ref<Light> _light;
    float _lightDefault = 0;
    Color _originalColor;
};

/// Goes back to its pool once it has played.
class OneshotParticle : public ParticleController {
protected:
    void OnFrame() override;
};

/// Flies to a target as it plays.
class OneshotParticleSouls : public OneshotParticle {
public:
    void SetTarget(Ref<Transform> target);

protected:
    void OnLateFrame() override;

private:
    Ref<Transform> _targetPosition;
    Vector3 _position;  ///< where it set out
};

/// Shows its strength in the size or the lifetime of its particles.
class OneshotParticleWeaken : public OneshotParticle {
public:
    MEMBER_ENUM(StrengthMode, int, Lifetime, Size);

    void SetStrength(float ratio) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    StrengthMode strengthMode = StrengthMode::Lifetime;
};

/// Rises from the surface of a mesh.
class ParticleControllerMesh : public ParticleController {
public:
    void SetMeshRenderer(Ref<MeshRenderer> renderer);
};

/// Sounds for as long as it plays.
class ParticleControllerWithAudio : public ParticleController {
public:
    void Play() override;
    /// The sound fades out, and any clearing waits for that.
    void Stop(bool clear = false) override;
    float volume() const { return _wrapper ? _wrapper->volume() : 0; }
    void SetVolume(float volume);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<AudioSource> _audioSource;
    float _fadeoutTime = 0.5f;  ///< seconds
    std::optional<AudioSourceWrapper> _wrapper;
};

/// Fades an effect away unless it is shown again and again.
class ParticleFader : public Component {
public:
    void Show() { _alpha = 1; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Renderer> _psRenderer;
    float _alpha = 1;
    float _fadeSpeed = 2;  ///< of the alpha, each second
    AssetRef<Material> _material;
    Color _color;
};

}  // namespace zentrox
