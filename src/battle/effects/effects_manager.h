#pragma once

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "engine/assets/asset.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AudioClip;
struct SoundEffectInfo;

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
};

}  // namespace zentrox
