#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace zentrox {

/// Names a scene's music, starts it once the scene change has taken effect, and then removes its object.
class BgmRequest : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    AssetRef<AudioClip> m_bgmIntro;
    AssetRef<AudioClip> m_bgm;
    float time_ = 0;   ///< seconds into the music at which it starts
    float fadein = 0;  ///< seconds
};

}  // namespace zentrox
