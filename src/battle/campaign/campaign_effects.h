#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class ParticleController;

/// What the campaign's result scene shows as the way leads on to the next level's stage.
class CampaignEffects : public SingletonBehaviour<CampaignEffects> {
public:
    /// Plays the burst that covers the change to the next level's scene.
    void NextSceneEffect();

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<ParticleController> _nextSceneEffect;
};

}  // namespace zentrox
