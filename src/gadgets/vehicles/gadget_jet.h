#pragma once

#include <memory>

#include "gadgets/kinds/gadget_trigger_stay.h"
#include "gadgets/modules/power_modules.h"

namespace zentrox {

class Light;
class MeshRenderer;
class MeshRendererWrapper;
class ParticleEmitter;

/// A rocket for one claw. While the trigger is held and its charge lasts it burns, and drags its holder along the way
/// that the arm points; the first moments of each press cost more, and a creature lying tilted and tired pays more
/// again. Thrown, it flies on its own flame until the throw ends.
class GadgetJet : public GadgetTriggerStay {
public:
    float energy() const override { return _consume.Energy(); }
    float staminaWastePerSec() const override { return _consume.staminaWastePerSec(); }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    void TriggerAction() override;
    bool TriggerStayAction() override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Stay : eGadgetTriggerType::None;
    }

    bool isJetPlaying() const;
    void SetJetPlaying(bool playing);
    /// How much more a tilted, tired holder pays for the flame: from 1 up to 1.5 for one on its back.
    float upVectorMultiply() const;
    float startWeight() const { return triggerTime; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnStep() override;
    void OnChangeState(eSTATE state) override;
    void FixedUpdateOnPurged() override;
    void OnThrowFinish() override;
    void TriggerDeactivateAction() override;

private:
    bool isInFlight() const { return isThrowing() && state() == eSTATE::Purged; }
    void RecvJet(MessageReader& reader);

    Ref<MeshRenderer> _jetMesh;
    std::unique_ptr<MeshRendererWrapper> _jetEffect;
    Ref<ParticleEmitter> _smokes;
    GadgetModuleThrust _thrust;
    float _outofAreaRatio = 1;
    Ref<Light> _light;
    GadgetEnegyConsume _consume;

    Ref<CreatureBody> _parentCreature;
    float triggerTime = 0;
};

}  // namespace zentrox
