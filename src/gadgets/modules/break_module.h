#pragma once

#include "gadgets/modules/gadget_module.h"

namespace zentrox {

/// Wears a gadget down under hits, and blows it apart when its toughness is gone. The owning copy decides.
class BreakModule : public GadgetModule {
public:
    void Setup(Ref<Gadget> gadget) override;

    bool isBroken() const { return _isBroken; }
    /// From 1 when new to 0.
    float toughRatio() const { return Clamp01(_tough / _toughOrg); }
    /// Where the debris appears, if not at the gadget's origin.
    void SetBreakPosition(Ref<Transform> position) { _breakPosition = position; }

    /// To be called ahead of the gadget's own handling of the contact.
    void OnCollision(const Collision& collision);
    void AddVelocityDamage(float rate);
    void Break(bool effect, bool networkForce);

    void ListFields(FieldList& fields);

private:
    void BreakReal(bool effect);
    void RecvBreak(MessageReader& reader);

    float _tough = 10;
    float _explodeThresouldSpeed = 1;  ///< an enemy's touch that is slower does no harm
    float _destoryTime = 0.2f;         ///< seconds from the break to the gadget's removal
    CommonEffets _connmonEffect = CommonEffets::Expl;
    Ref<SceneObject> _explodePrefab;
    Ref<Transform> _effectPosition;

    Ref<Transform> _breakPosition;
    float _toughOrg = 10;
    bool _isBroken = false;
};

}  // namespace zentrox
