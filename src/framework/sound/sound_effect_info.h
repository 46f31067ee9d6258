#pragma once

#include "engine/audio/audio_clip.h"

namespace zentrox {

/// A clip, and how it is to be played.
struct SoundEffectInfo {
    AssetRef<AudioClip> _audio;
    float _volume = 1;
    float _pitch = 1;

    bool isValid() const { return _audio != nullptr; }

    void ListFields(FieldList& fields) {
        fields.Add("_audio", _audio);
        fields.Add("_volume", _volume);
        fields.Add("_pitch", _pitch);
    }
};

}  // namespace zentrox
