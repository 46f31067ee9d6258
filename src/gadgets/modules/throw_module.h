#pragma once

#include "gadgets/modules/gadget_module.h"

namespace zentrox {

/// Teaches the computer to throw a gadget at an enemy that it cannot reach.
class ThrowModule : public GadgetModule {
public:
    bool CheckThrowAiActive(Ref<VoskAi> ai) const;
    /// Decides on a throw when the arm is striking at a target that lies towards `forward` and beyond `distance`.
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai, Vector3 forward, float distance);
    /// Stretches the reach to an enemy in plain sight, so that the attack begins from afar.
    bool GetRange(float& range) const;

    void ListFields(FieldList& fields);

private:
    float _throwDirectionCos = 0.5f;
    int _throwAiLevel = 0;
    float _throwMaxRange = 30;

    Ref<VoskAi> _voskAi;  ///< the one that asked last
};

}  // namespace zentrox
