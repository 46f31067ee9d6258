#pragma once

#include "creatures/arms/arm_controller.h"
#include "creatures/body/hyper_mode.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_type.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {

/// A battle with a gadget registry.
class GadgetTest : public CreatureTest {
protected:
    /// The claws, as `right` names them.
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    void SetUp() override;

    /// Fresh from its template, and in nobody's hand.
    Ref<Gadget> MakeGadget(eGadgetType type, Vector3 position = {});
    /// Held still, as a stage offers it.
    Ref<Gadget> Lay(eGadgetType type, Vector3 position);
    /// In the hand at once.
    Ref<Gadget> Give(const Fighter& fighter, eGadgetType type, int right = 0);
    /// Winds the arm up and strikes.
    void Punch(const Fighter& fighter, int right = 0);
    /// Lets go of what the hand holds, at a throw's least speed.
    void Throw(const Fighter& fighter, Vector3 direction, int right = 0);
    /// Gives the creature these skills as a battle does, its slot's hyper mode lasting `hyperModeMultiply` times as
    /// long, and answers its hyper mode once they are in place.
    Ref<HyperMode> SetUpSkills(const Fighter& fighter, eSkillFlags skills, float hyperModeMultiply = 1);
    /// Takes the damage that hyper mode needs and presses for it until it begins; `keepPressing` leaves the press
    /// held, which the armour burst asks for next.
    void EnterHyperMode(const Fighter& fighter, bool keepPressing = false);
    /// Puts a part with a collider on top of the creature's shell, pressed a little into it. One buried deeper would
    /// be thrown out of it hard enough to tear whatever holds it.
    static void LayOn(Transform& part, const Fighter& fighter);
};

/// A holder, and a rival a few units before it, for gadgets worked by their trigger.
class TriggeredGadgetTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = EnterSettled(eCreatureType::Zwi);
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 7}, 180, eTEAM_ID::P1);
    }

    /// In the holder's left claw, and settled there.
    template <class T>
    Ref<T> Arm(eGadgetType type) {
        const Ref<T> gadget = Give(holder, type).As<T>();
        Play(1);
        return gadget;
    }

    void HoldTrigger(bool held) {
        holder.arms->SetArmStamina(0, 1);
        holder.input->arms[0].guards = held;
    }

    /// Presses and lets go of the trigger within a tenth of a second.
    void Tap() {
        HoldTrigger(true);
        RunSteps(2);
        HoldTrigger(false);
        RunSteps(2);
    }

    Fighter holder;
    Fighter rival;
};

}  // namespace zentrox
