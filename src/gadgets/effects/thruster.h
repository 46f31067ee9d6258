#pragma once

#include "creatures/extras/head_look_at.h"
#include "engine/assets/asset.h"
#include "framework/sound/audio_source_wrapper.h"

namespace zentrox {

class AudioClip;
class BodyController;
class LegController;
class ParticleEmitter;
class Renderer;

/// A flame that plays a strip of pictures, and swells and brightens towards a target.
class AnimatedTextureUVs : public Component {
public:
    float _targetValue = 0;  ///< 0 for out, 1 for full

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    int _pictureCount = 1;  ///< side by side in the texture
    float _picturesPerSecond = 30;

    Ref<Renderer> _renderer;
    Vector3 _fullScale;
    float _value = 0;
};

/// A creature's jet nozzle, which fires against the way of a dash.
class Thruster : public HeadLookAt {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void SetEmission(bool on);

    std::vector<Ref<ParticleEmitter>> _paticles;
    std::vector<Ref<SceneObject>> _objects;  ///< shown while it fires
    std::vector<Ref<AnimatedTextureUVs>> effects;
    Ref<AudioSource> _audioSource;  ///< may be absent

    Observable<bool> _isEmission;
    std::optional<AudioSourceWrapper> _audioSW;
    Ref<BodyController> _bodyC;
};

/// The sound of a galloping dash: an opening, and then a loop for as long as it lasts.
class ThrusterDeer : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    Ref<AudioSource> _audioSource;
    AssetRef<AudioClip> _dashBegin;
    AssetRef<AudioClip> _dashLoop;
    Ref<LegController> _legControler;

    bool _playing = false;
};

}  // namespace zentrox
