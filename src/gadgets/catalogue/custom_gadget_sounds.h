#pragma once

#include "engine/assets/asset.h"
#include "framework/sound/sound_effect_info.h"

namespace zentrox {

/// Sounds that a family of gadgets shares. Each valid one takes the place of the gadget's own.
class CustomGadgetSounds : public DataAsset {
public:
    SoundEffectInfo _collideOtherAttack;  ///< a clash with an attacking part
    SoundEffectInfo _collideOtherGadget;
    SoundEffectInfo _colliSoundGround;
    SoundEffectInfo _colliSoundHit;
    SoundEffectInfo _colliSoundSwing;
    SoundEffectInfo _soundSwingOtherHand;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_collideOtherAttack", _collideOtherAttack);
        fields.Add("_collideOtherGadget", _collideOtherGadget);
        fields.Add("_colliSoundGround", _colliSoundGround);
        fields.Add("_colliSoundHit", _colliSoundHit);
        fields.Add("_colliSoundSwing", _colliSoundSwing);
        fields.Add("_soundSwingOtherHand", _soundSwingOtherHand);
    }
};

}  // namespace zentrox
