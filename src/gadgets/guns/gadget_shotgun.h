#pragma once

#include "gadgets/guns/gadget_gun.h"

namespace zentrox {

/// A gun that fires a spread of pellets for each round, from its muzzles in turn.
class GadgetShotgun : public GadgetGun {
public:
    Ref<ParticleEmitter> muzzleEffect() const override;
    Ref<Transform> muzzlePos() const override;
    float bulletDamage() const override;
    void TriggerGun() override;
    int muzzleIndex() const { return muzzeIndex; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    int _fireNum = 6;  ///< pellets a shot
    float _angle = 8;  ///< degrees that a pellet strays from the barrel, at most
    std::vector<Ref<Transform>> _muzzles;
    std::vector<Ref<ParticleEmitter>> _muzzleEffects;  ///< the flash under each muzzle
    int muzzeIndex = 0;
};

}  // namespace zentrox
