#pragma once

#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"
#include "framework/sound/sound_effect_info.h"

namespace zentrox {

/// The sounds that one kind of creature makes in place of the common ones.
class CustomSounds : public DataAsset {
public:
    SoundEffectInfo _punchEffect;     ///< the swing
    SoundEffectInfo _punchHitEffect;  ///< a bare claw landing
    SoundEffectInfo _shockwave;       ///< two arms clashing
    SoundEffectInfo _foot;            ///< a foot coming down
    AssetRef<AudioClip> _punch;
    AssetRef<AudioClip> _walk;  ///< once for each turn of the gait
    AssetRef<AudioClip> _dash;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_punchEffect", _punchEffect);
        fields.Add("_punchHitEffect", _punchHitEffect);
        fields.Add("_shockwave", _shockwave);
        fields.Add("_foot", _foot);
        fields.Add("_punch", _punch);
        fields.Add("_walk", _walk);
        fields.Add("_dash", _dash);
    }
};

}  // namespace zentrox
