#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace zentrox {

/// Plays a clip where its object stands, each time it is enabled.
class SoundEffect : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    AssetRef<AudioClip> _audioClip;
};

}  // namespace zentrox
