#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"

namespace zentrox {

class AudioSource;

/// A sound that winds up, runs for as long as it is wanted, and winds down, all on one source.
class AudioInLoopOut {
public:
    /// Binds the source and starts the intro.
    void Play(Ref<AudioSource> source);
    /// Call every frame, with whether the sound is still wanted.
    void Update(bool on);
    bool isPlaying() const;

    void ListFields(FieldList& fields);

private:
    void SwitchTo(const AssetRef<AudioClip>& clip);

    AssetRef<AudioClip> _intro;
    AssetRef<AudioClip> _loop;
    AssetRef<AudioClip> _finish;
    Ref<AudioSource> _audioSource;
};

}  // namespace zentrox
