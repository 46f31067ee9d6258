#pragma once

#include "gadgets/kinds/gadget_twohand.h"
#include "gadgets/modules/shuriken_module.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class Animator;

/// A two-hand weapon that spins when it is thrown.
class GadgetTwohandShuriken : public GadgetTwohand {
public:
    bool OnPurge(bool throwing) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChangeState(eSTATE state) override;
    bool isThrowingAim() const override { return false; }
    void FixedUpdateOnPurged() override;

private:
    ShurikenModule _shuriken;
};

/// One that a tap of the trigger turns into its next form.
class GadgetTwohandShurikenTr : public GadgetTwohandShuriken {
public:
    int form() const { return _form; }

    bool OnPurge(bool throwing) override;
    void TriggerAction() override { tapModule.TriggerAction(); }
    void TriggerReleaseAction() override;
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool ModifyAiArmVelocity(Vector3& input, int right, Vector3 currentPositionRatio, eARMSTATE armState) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    bool isAiSpinning() const;
    void ShowForm(int form);
    void RecvForm(MessageReader& reader) { ShowForm(reader.ReadIndex(_animState.size())); }

    Ref<Animator> _anim;
    std::vector<std::string> _animState;  ///< one for each form
    AssetRef<AudioClip> _trSound;

    TapModule tapModule;
    TapAiModule _aiTaps;
    Ref<VoskAi> _ai;
    int _form = 0;
};

/// One whose blade moves with its form, and has parts that never cut.
class GadgetTwoHandBardiche : public GadgetTwohandShurikenTr {
public:
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }

protected:
    void ListFields(FieldList& fields) override;
    bool IsNonAttackBox(const Collision& collision) const override;

private:
    std::vector<Box> _nonAttackBoxBlade;  ///< in the blade root's frame
    Ref<Transform> _bladeRoot;
};

}  // namespace zentrox
