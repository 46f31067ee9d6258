/*
 * Switches on and plays the effect that leads over to the next level's scene; where none is
 * assigned, the call does nothing.
 */
#include "battle/campaign/campaign_effects.h"

#include "battle/effects/particle_controller.h"

namespace zentrox {

REGISTER_COMPONENT(CampaignEffects);

void CampaignEffects::ListFields(FieldList& fields) { fields.Add("_nextSceneEffect", _nextSceneEffect); }

void CampaignEffects::NextSceneEffect() {
    if (_nextSceneEffect) {
        _nextSceneEffect->object().SetActive(true);
        _nextSceneEffect->Play();
    }
}

}  // namespace zentrox
