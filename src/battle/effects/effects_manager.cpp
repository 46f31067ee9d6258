#include "battle/effects/effects_manager.h"

// TODO(battle): the tables of effects and sounds, and playing from them.

namespace zentrox {

Ref<SceneObject> EffectsManager::CommonEffect(CommonEffets, const Vector3&, const Quaternion&, eTEAM_ID,
                                              const EffectOptions&) {
    return nullptr;
}

Ref<SceneObject> EffectsManager::CommonEffect(CommonEffets, const Vector3&, const Vector3&, eTEAM_ID,
                                              const EffectOptions&) {
    return nullptr;
}

Ref<SceneObject> EffectsManager::CommonEffectOnGround(CommonEffets, const Vector3&, const Vector3&, const Vector3&,
                                                      eTEAM_ID, Ref<Transform>) {
    return nullptr;
}

void EffectsManager::CommonEnvEffect(CommonEnvEffets, const Vector3&, eTEAM_ID) {}
void EffectsManager::CommonSoundEffect(CommonSound, const Vector3&, eTEAM_ID, float) {}
void EffectsManager::SoundEffect(const AssetRef<AudioClip>&, const Vector3&) {}
void EffectsManager::SoundEffect(const SoundEffectInfo&, const Vector3&) {}

}  // namespace zentrox
