#pragma once

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "gadgets/skills/skill_interface.h"

namespace zentrox {

/// A special move of hyper mode: a small state machine on a child of its creature, whose owner replicates the state.
template <NamedEnum State>
class Skill : public NetworkPlatformBehaviourWithState<State>, public ISkill {
public:
    eSkills skillType() const final { return _skillType; }
    void SetSkillType(eSkills type) final { _skillType = type; }

protected:
    void OnStart() override {
        creatureBody = this->template GetComponentInParent<CreatureBody>();
        _hyper = this->template GetComponentInParent<HyperMode>();
        NetworkPlatformBehaviourWithState<State>::OnStart();
    }

    bool isHyperMode() const { return _hyper && _hyper->isHyperMode(); }
    eTEAM_ID teamId() const { return creatureBody->teamId(); }

    /// Ends hyper mode and spends the gauge.
    void Consume() const {
        if (_hyper) {
            _hyper->Consume();
        }
    }

    /// Lets the gauge fill again.
    void Finish() const {
        if (_hyper) {
            _hyper->Finish();
        }
    }

    Ref<CreatureBody> creatureBody;
    Ref<HyperMode> _hyper;

private:
    eSkills _skillType = eSkills::None;
};

/// A skill that is made with both arms.
template <NamedEnum State>
class SkillArmAction : public Skill<State> {
protected:
    void OnStart() override {
        Skill<State>::OnStart();
        const ArmController& controller = *this->creatureBody->armController();
        arms = {controller.GetArmPhysics(0), controller.GetArmPhysics(1)};
    }

    std::array<Ref<PhysicsRotationSyncerArm>, 2> arms;
};

}  // namespace zentrox
