#pragma once

#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/kinds/gadget_twohand.h"
#include "gadgets/modules/break_module.h"

namespace zentrox {

class Material;
class Renderer;

/// A street lamp for both claws, which a stage plants on its post. Its lamp burns while the post stands fast, and goes
/// dark once it has been knocked loose; hits wear it down until it breaks.
class GadgetTwohandLightPole : public GadgetTwohand, public IBreakable {
public:
    float energy() const override { return _breakModule.toughRatio(); }
    void AddVelocityDamage(float rate) override { _breakModule.AddVelocityDamage(rate); }
    bool isBroken() const override { return _breakModule.isBroken(); }
    void Break(bool effect, bool networkForce) override { _breakModule.Break(effect, networkForce); }
    bool isLightOff() const { return _lightOff; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

private:
    void SetLightOff(bool off);

    BreakModule _breakModule;
    Ref<Renderer> _renderer;        ///< the lamp's
    AssetRef<Material> _sharedMat;  ///< lit, as the renderer had it
    AssetRef<Material> _material;   ///< a dark copy, made on the first use
    bool _lightOff = false;
};

}  // namespace zentrox
