#pragma once

#include "gadgets/gadget.h"
#include "gadgets/modules/shuriken_module.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

/// A folding fan for one claw, which a tap opens or closes. Its ribs spread as it opens, and it has a collider for
/// each state. Closed it strikes like a club; thrown open it spins like a throwing star. The state that it is going
/// to travels to the other copies as one message.
class GadgetFan : public Gadget {
public:
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool OnPurge(bool throwing) override;
    CommonEffets GetAttackEffect(bool stay, Ref<Collider> collider) const override;
    void TriggerAction() override;
    void TriggerReleaseAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }

    /// From 0 closed to 1 open.
    float ratio() const { return _ratio; }
    bool isSetOpen() const { return _targetRatio >= 1; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnChangeState(eSTATE state) override;
    void FixedUpdateOnPurged() override;

private:
    void Unfold();
    void RecvMode(MessageReader& reader);

    std::vector<Ref<Transform>> _fans;  ///< the ribs, in order
    float _angle = 150;                 ///< the whole spread, in degrees, when open
    ShurikenModule _shuriken;
    Ref<Collider> _coliClose;
    Ref<Collider> _coliOpen;
    TapModule tapModule;
    TapAiModule tapAiModule;
    float _ratio = 0;
    float _targetRatio = 0;
};

}  // namespace zentrox
