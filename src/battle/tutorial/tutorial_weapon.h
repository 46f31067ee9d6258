#pragma once

#include <array>

#include "battle/tutorial/tutorial_with_teacher.h"

namespace zentrox {

class Gadget;

/// The lesson on gadgets: five swings at a dummy, a right arm that tires against the teacher's guard until its gadget
/// falls, picking it up, throwing both away, getting them back, and a fight.
class TutorialWeapon : public TutorialWithTeacher {
public:
    /// The lesson is counting hits with a gadget.
    static bool swordDamageTutorial();
    /// A gadget hit; hits less than half a second apart count once.
    static void DecrimentSowrd();

    void TutSkip() override;
    /// While `rightPunching`, drives the right arm into a straight punch.
    void ArmInput(Vector3& input, int right, Vector3 currentPos) override;
    bool isProhibitedEquip() const override { return prohibitedEquip; }

    static constexpr int kSwingCount = 5;
    /// The drop button of each hand, left first.
    static constexpr std::array ThrowButton{eBUTTONS::FaceLeft, eBUTTONS::FaceRight};
    /// The buttons lit while the lesson asks for the left hand's throw, and for the right hand's.
    static constexpr std::array ThrowButtonsLeft{eBUTTONS::LT, eBUTTONS::FaceLeft};
    static constexpr std::array ThrowButtonsRight{eBUTTONS::RT, eBUTTONS::FaceRight};

protected:
    void ListFields(FieldList& fields) override;
    Routine TutorialExec() override;
    /// Also makes the teacher lighter and the player tougher for the fight.
    Routine TutFinish() override;

    /// Gives gadget `i` back to hand `i` as soon as it can hold it.
    Routine MyEquip(int i);

    Ref<SceneObject> _dummyTarget;
    bool prohibitedEquip = true;
    bool rightPunching = false;
    Ref<Transform> _swordPos;
    Ref<SceneObject> _staminaArrow;
    int swordCount = 0;
    float _swordHitTime = 0;
    std::array<Ref<Gadget>, 2> _gadgets;

private:
    Routine SwingStep();
    Routine StaminaStep();
    Routine PickupStep();
    Routine ThrowStep();
};

}  // namespace zentrox
