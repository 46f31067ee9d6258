#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace zentrox {

/// The clips of the menus and the announcer.
class SystemSounds : public DataAsset {
public:
    std::vector<AssetRef<AudioClip>> _systemSounds;  ///< by `SoundManager::eSystemSound`
    std::vector<AssetRef<AudioClip>> _roundVoices;   ///< the first round's comes first

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_systemSounds", _systemSounds);
        fields.Add("_roundVoices", _roundVoices);
    }
};

}  // namespace zentrox
