#pragma once

#include <optional>

#include "framework/sound/audio_source_wrapper.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/power_modules.h"

namespace zentrox {

class AudioSource;
class CapsuleCollider;
class ParticleController;
class ParticleEmitter;

/// A wand that, while its trigger is held, projects a tornado along its forward axis. The tornado grows while held and
/// shrinks when let go. An enemy that enters it is held and pulled to a point before the holder for as long as the
/// charge lasts, and floating orbs that touch it are sent back. Only a full charge starts it.
class GadgetPsychic : public Gadget {
public:
    float energy() const override { return _consume.Energy(); }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool TriggerStayAction() override;
    bool ModifyAiArmVelocity(Vector3& input, int right, Vector3 currentPositionRatio, eARMSTATE armState) override;
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Stay : eGadgetTriggerType::None;
    }

    /// Along the gadget's z, from its grip.
    float length() const;
    void SetLength(float length);
    float radius() const;
    void SetRadius(float radius);
    bool tractorEnable() const { return _triggerCount > 0; }
    Ref<CreatureBody> trapedTarget() const { return _trapedTarget; }
    /// Lets go of the held creature.
    void TractorStop();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    void TurnRoot();

    float _defaultLength = 1;
    float _maxLength = 20;
    float _maxRadius = 5;         ///< while a creature is held
    float _invokedRadius = 2.5f;  ///< while running without a catch
    Ref<Transform> _tornade;      ///< scaled with the shape
    Ref<ParticleEmitter> _tornadeEffect;
    Ref<ParticleController> _gatherEffect;
    Ref<ParticleController> _tractorEffect;  ///< emits from the held creature
    Ref<CapsuleCollider> _collider;
    Ref<Transform> _tornadeRange;
    Ref<Transform> _root;  ///< turns after the gadget with a lag
    Ref<AudioSource> _loop;
    Ref<AudioSource> _hit;
    float _scaleSpeed = 5;   ///< of the length, a second
    float _waterRadius = 3;  ///< of the ripple that a running tornado stirs on a stage's water
    GadgetEnegyConsume _consume;

    std::optional<AudioSourceWrapper> _loopAudio;
    std::optional<AudioSourceWrapper> _hitAudio;
    Quaternion _rot;
    Ref<CreatureBody> _trapedTarget;
    Ref<Collider> _trapCollider;
    Ref<VoskAi> _voskAi;
    int _triggerCount = 0;  ///< steps that the tornado keeps running
};

}  // namespace zentrox
