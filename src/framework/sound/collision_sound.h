#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math/random.h"
#include "engine/physics/contact.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioSource;

/// Plays a clip when a fighter or gadget strikes its object during a battle, louder for a harder blow.
class CollisionSound : public Component, public ContactListener {
public:
    MEMBER_ENUM(eSelectMode, int, Random, Serial);

    void OnContactBegin(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;

private:
    AudioSource& Source();
    const AssetRef<AudioClip>& NextClip();

    eSelectMode _mode = eSelectMode::Random;
    std::vector<AssetRef<AudioClip>> _sounds;
    float _volumeSpeed = 0;  ///< the speed of a blow at full volume; 0 leaves the volume alone
    float _maxVolume = 1;

    Ref<AudioSource> _audioSource;
    int _index = 0;  ///< in serial mode, the next clip; it stays on the last
    RandomStream _random;
};

}  // namespace zentrox
