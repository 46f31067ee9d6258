#pragma once

#include <array>

#include "framework/sound/audio_in_loop_out.h"
#include "gadgets/kinds/gadget_twohand.h"
#include "gadgets/modules/power_modules.h"

namespace zentrox {

class Animator;
class AudioSource;
class Renderer;

/// A saw for both claws, whose chain runs while the trigger is held and the fuel lasts. Running, it hurts on the touch
/// and for as long as it bites, cuts through what breaks, glows, and keeps both arms from recovering. The running
/// state travels to the other copies as one message; the rest follows from the invoke count.
class GadgetChainsaw : public GadgetTwohand {
public:
    float energy() const override { return _consume.Energy(); }
    float staminaWastePerSec() const override { return _consume.staminaWastePerSec(); }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool OnPurge(bool throwing) override;
    void TriggerAction() override;
    bool TriggerStayAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Stay : eGadgetTriggerType::None;
    }
    bool chainActive() const { return _chainActive.value(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void OnFrame() override;
    eAttackType continuous() const override { return chainActive() ? eAttackType::EnterStayV : eAttackType::Enter; }
    float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

private:
    void OnChainActive(bool active);
    void SetArmsRecovering(bool recovering) const;
    void RecvState(MessageReader& reader) { _chainActive.Set(reader.ReadByte() == 1); }

    Ref<Animator> _animator;  ///< the chain's run, at speed 1 or 0
    AudioInLoopOut _audios;
    Ref<AudioSource> audioSource;
    Ref<Transform> _light;  ///< the sparks where it bites
    GadgetEnegyConsume _consume;
    std::array<Ref<Transform>, 2> _blades;  ///< two points along the edge, from the body out
    Ref<Renderer> _bladeRenderer;
    Color _emissionColor = Color::red;
    float _damMult = 1;  ///< on the attack speed while running

    Observable<bool> _chainActive{false};
    int _collided = 0;  ///< steps that the sparks stay
};

}  // namespace zentrox
