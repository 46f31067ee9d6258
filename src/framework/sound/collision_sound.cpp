/*
 * Turns contacts into clips on a single source, which is found or added at the first contact that
 * gets past the opening checks. While that source is still playing, further contacts are dropped,
 * and the serial index does not advance.
 */
#include "framework/sound/collision_sound.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "engine/audio/audio_source.h"

namespace zentrox {
namespace {

constexpr int kDefaultLayer = 0;
constexpr int kStageLayer = 8;

bool IsBattleRunning() {
    return BattleManager::isExists() &&
           BattleManager::Instance()->timeScaleMode() == BattleManager::eTimeScaleMode::Battle;
}

}  // namespace

REGISTER_COMPONENT(CollisionSound);

void CollisionSound::ListFields(FieldList& fields) {
    fields.Add("_mode", _mode);
    fields.Add("_sounds", _sounds);
    fields.Add("_volumeSpeed", _volumeSpeed);
    fields.Add("_maxVolume", _maxVolume);
}

void CollisionSound::OnContactBegin(const Collision& collision) {
    if (!IsBattleRunning() || _sounds.empty() || !collision.otherObject) {
        return;
    }
    AudioSource& source = Source();
    const int layer = collision.otherObject->layer();
    // Touching an object on the default or stage layer makes no sound.
    if (source.isPlaying() || layer == kDefaultLayer || layer == kStageLayer) {
        return;
    }

    source.SetClip(NextClip());
    if (_volumeSpeed > 0) {
        // With `_volumeSpeed` 10 and `_maxVolume` 1, a blow at 4 plays at 0.4 and one at 30 is
        // capped at 1.
        source.SetVolume(std::min(collision.relativeVelocity.magnitude() / _volumeSpeed, _maxVolume));
    }
    source.Play();
}

AudioSource& CollisionSound::Source() {
    if (!_audioSource) {
        const Ref<AudioSource> own = GetComponent<AudioSource>();
        _audioSource = own ? own : object().AddComponent<AudioSource>();
        // Set only when the source is first bound, whereas the mixer is set again at every call.
        _audioSource->SetSpatialBlend(EffectsManager::defaultSpatialBlend);
    }
    _audioSource->SetMixer(AudioMixer::Effects);
    return *_audioSource;
}

// Needs a non-empty list, which the caller has checked. Three clips in serial mode give 0, 1, 2, 2
// and so on.
const AssetRef<AudioClip>& CollisionSound::NextClip() {
    const int count = static_cast<int>(_sounds.size());
    if (_mode == eSelectMode::Random) {
        return _sounds[_random.Range(0, count)];
    }
    return _sounds[std::exchange(_index, std::min(_index + 1, count - 1))];
}

}  // namespace zentrox
