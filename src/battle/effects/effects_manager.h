#pragma once

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "engine/audio/audio.h"
#include "engine/core/math/random.h"
#include "framework/math/axis.h"
#include "framework/singletons/singleton_behaviour.h"
#include "framework/sound/sound_effect_info.h"

namespace zentrox {

class AudioSource;
class MessageReader;
class ParticleEmitter;

struct EffectOptions {
    bool forceFallback = false;  ///< play the lesser effect whatever the speed
    float speed = 0;             ///< of the impact; 0 for full strength
    Ref<Transform> parent;
    const SoundEffectInfo* customAudio = nullptr;
    bool onlineSend = false;
};

/// Plays the common effects and sounds of a battle. Without a manager in the scene, each call does nothing.
class EffectsManager : public SingletonBehaviour<EffectsManager> {
public:
    static constexpr float defaultSpatialBlend = 1;
    static constexpr float defaultMinDistance = 3;

    /// The answer is the spawned object, if there is one.
    static Ref<SceneObject> CommonEffect(CommonEffets effect, const Vector3& position, const Quaternion& rotation,
                                         eTEAM_ID team, const EffectOptions& options = {});
    static Ref<SceneObject> CommonEffect(CommonEffets effect, const Vector3& position, const Vector3& normal,
                                         eTEAM_ID team, const EffectOptions& options = {});

    /// The same, answering with a component of the spawned object.
    template <class T>
    static Ref<T> CommonEffect(CommonEffets effect, const Vector3& position, const Vector3& normal, eTEAM_ID team,
                               const EffectOptions& options = {}) {
        const Ref<SceneObject> spawned = CommonEffect(effect, position, normal, team, options);
        return spawned ? spawned->GetComponent<T>() : nullptr;
    }

    /// Attached to `parent`.
    template <class T>
    static Ref<T> CommonEffect(CommonEffets effect, Transform& parent, eTEAM_ID team) {
        return CommonEffect<T>(effect, parent.position(), parent.up(), team, {.parent = parent});
    }

    /// On the ground that lies against `bodyNormal` from the position.
    static Ref<SceneObject> CommonEffectOnGround(CommonEffets effect, const Vector3& position,
                                                 const Vector3& effectNormal, const Vector3& bodyNormal, eTEAM_ID team,
                                                 Ref<Transform> parent = nullptr);
    static void CommonEnvEffect(CommonEnvEffets effect, const Vector3& position, eTEAM_ID team);

    static void CommonSoundEffect(CommonSound sound, const Vector3& position, eTEAM_ID team, float volume = 1);
    static void SoundEffect(const AssetRef<AudioClip>& clip, const Vector3& position);
    static void SoundEffect(const SoundEffectInfo& sound, const Vector3& position);

    /// Shows an effect on the peers, and the one that a peer asked for here.
    static void CommonEffectNetwork(CommonEffets effect, const Vector3& position, const Quaternion& rotation,
                                    eTEAM_ID team);
    void RecvEffectNetwork(MessageReader& reader);

    /// The shortest turn that points that axis along `normal`.
    static Quaternion GetAxisRotation(const Vector3& normal, eAXIS axis);
    /// By team. Level 0 is the brightest.
    const std::vector<Color>& GetColor(int darkLevel) const;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    static constexpr int NUM_SOURCES = 10;

    /// The variants of one sound.
    struct SoundInfo {
        void ListFields(FieldList& fields);

        std::vector<SoundEffectInfo> _mineSE;
        std::vector<SoundEffectInfo> _enemySE;  ///< take the place of those at the same index for the other team
        float _pitch = 1;
        float _seInterval = 0;  ///< seconds before it may sound again
        float _prevSePlayTime = -kInfinity;
    };

    struct EffectInfo : SoundInfo {
        void ListFields(FieldList& fields);

        /// What shows it: one emitter in the scene that all uses share, or else a template that is pooled.
        Ref<ParticleEmitter> _disposedParticle;
        Ref<SceneObject> _prefab;
        bool _constantParam = false;  ///< the shared emitter keeps its own colour, lifetime and size
        eAXIS effectAxis = eAXIS::Y;  ///< is turned onto the surface's normal
        int darkColor = 0;

        float strengthSpeed = 0;  ///< the speed of impact that gives strength 1
        float maxStrength = 1;
        float defaultScale = 1;
        float fallbackSpeed = 0;  ///< below it the fallback plays instead
        CommonEffets fallback = CommonEffets::None;

        int maxPerFrame = 50;
        int prepareCount = 0;
        int maxCount = 300;
        int instanceCountPerFrame = 0;
    };

    struct CommonEnvEffet {
        void ListFields(FieldList& fields);

        std::vector<Ref<ParticleEmitter>> effects;  ///< by team; the last serves the rest
        CommonSound _commonSound = CommonSound::None;
        int count = 1;
    };

    /// Null without a manager, or for an effect that it does not have.
    static EffectInfo* FindEffect(CommonEffets effect);
    Ref<SceneObject> Show(const EffectInfo& info, const Vector3& position, const Quaternion& rotation, eTEAM_ID team,
                          float strength, const EffectOptions& options) const;
    void Play(SoundInfo& sound, const Vector3& position, float volume, eTEAM_ID team, const SoundEffectInfo* custom);
    void PlayOnNextSource(const SoundEffectInfo& sound, const Vector3& position);

    std::vector<Color> teamColor;
    std::vector<Color> teamColorDark;
    std::vector<Color> teamColorDark2;
    std::map<CommonEffets, EffectInfo> commonEffectsInfo;
    std::map<CommonSound, SoundInfo> soundEffectsInfo;
    std::map<CommonEnvEffets, CommonEnvEffet> commonEnvEffects;
    AudioMixer _audioMixerGroup = AudioMixer::Effects;

    std::vector<Ref<AudioSource>> audioSources;  ///< used in turn, so that the oldest sound gives way
    size_t _audioSourceIndex = 0;
    RandomStream _variety;
};

/// Plays an effect where it stands, when an animation or a control calls for it.
class EffectsTrigger : public Component {
public:
    void Play() { EffectsManager::CommonEffect(_commonEffect, transform().position(), transform().rotation(), _team); }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    CommonEffets _commonEffect = CommonEffets::Collide;
    eTEAM_ID _team = eTEAM_ID::P0;
};

}  // namespace zentrox
