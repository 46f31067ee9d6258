#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/render/effects/particle_emitter.h"
#include "gadgets/skills/skill.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

/// A skill that the arms charge up, and then launch at a target.
template <NamedEnum State>
class SkillArmChargeAction : public SkillArmAction<State> {
public:
    /// The centre of the creature's target, or a point straight ahead.
    Vector3 targetPos() const {
        constexpr float kDistanceAhead = 10;  ///< units
        if (const Ref<VoskAi> ai = this->creatureBody->voskAi(); ai && ai->targetBody()) {
            return ai->targetBody()->centerPos();
        }
        return this->transform().position() + this->transform().forward() * kDistanceAhead;
    }

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_chargeEffects", _chargeEffects);
        fields.Add("seCharged", seCharged);
        fields.Add("seLaunched", seLaunched);
    }

    /// Whether `PlayEffect` starts over the effects that are playing already.
    virtual bool reactiveCharge() const { return true; }

    virtual void PlayEffect() {
        for (const Ref<ParticleEmitter>& effect : _chargeEffects) {
            if (reactiveCharge()) {
                effect->object().SetActive(false);
            }
            effect->object().SetActive(true);
            if (!effect->isPlaying()) {
                effect->Play();
            }
        }
    }

    void StopEffect() const { std::ranges::for_each(_chargeEffects, &ParticleEmitter::Stop); }

    std::vector<Ref<ParticleEmitter>> _chargeEffects;
    AssetRef<AudioClip> seCharged;
    AssetRef<AudioClip> seLaunched;
};

}  // namespace zentrox
