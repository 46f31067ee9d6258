#pragma once

#include <vector>

#include "gadgets/gadget.h"

namespace zentrox {

class Collider;
class GadgetChainHook;
class Joint;
class Renderer;

/// A gun that shoots a row of jointed links out of its barrel, headed by a hook. A press shoots them; each press once
/// they are out buys a few steps of reeling them back in, until the row lies stowed in the barrel again.
class GadgetChain : public Gadget {
public:
    MEMBER_ENUM(eCHAIN_STATE, uint8_t, READY, SHOOTED, RELOAD);

    eCHAIN_STATE chainState() const { return _chainState; }
    /// The next link to show while shooting, or the bound of the hidden ones while reeling.
    int currentChain() const { return _currentChain; }
    void TriggerAction() override { Invoke(); }
    void Invoke() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnTeamChange(eTEAM_ID team) override;

private:
    void Shoot();
    Routine MoveRoot();
    Routine ShowLinks();
    void ReelStep();
    void Show(size_t link, bool shown) const;

    std::vector<Ref<RigidBody>> _chains;  ///< link 0 is the root inside the barrel
    std::vector<Ref<Collider>> _chainColliders;
    std::vector<Ref<Renderer>> _renderers;
    std::vector<Ref<Joint>> _joints;
    std::vector<Vector3> _chainlpos;  ///< stowed
    std::vector<Quaternion> _chainrot;
    float _velocity = 20;
    int _currentChain = 0;
    Vector3 _localPosOrg;
    Ref<GadgetChainHook> _hook;
    eCHAIN_STATE _chainState = eCHAIN_STATE::READY;
    bool _accel = false;
    int _exec = 0;  ///< steps in which the last press still works
    float _shotTime = 0;
    bool _aiPress = false;
};

}  // namespace zentrox
