#pragma once

#include "battle/tutorial/tutorial.h"

namespace zentrox {

class InputAiTeacher;

/// A lesson taught by a second creature on the enemy side, steered by `InputAiTeacher`. The lesson holds the teacher
/// facing the player, moves it, may turn it onto its back, and at the end of the taught part (`TutFinish`) frees both
/// creatures for a fight. Winning that fight finishes the level.
class TutorialWithTeacher : public Tutorial {
public:
    /// Guards still expected from the player; each punch that a guarding arm of the player's side stops counts one.
    static inline int guardCount = 0;

    /// The punching part of a lesson runs: a teacher on its back does not walk, and the teacher may turn.
    static bool isPunchingTut() { return _isPunchingTut; }
    static void SetPunchingTut(bool running) { _isPunchingTut = running; }

    void TutSkip() override;
    /// While `_toDefaultArmStance`, drives both of the player's arms to the resting stance.
    void ArmInput(Vector3& input, int right, Vector3 currentPos) override;

protected:
    void ListFields(FieldList& fields) override;
    /// Subscribes `OnFinish` to the battle's win, then runs the lesson.
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnDisable() override;

    /// As the framework's, and waits until the spawner has made the teacher, which is then held.
    Routine TutPrepare() override;
    /// Ends the taught part: the teacher, the player's side and the walking rules are set free. A second call does
    /// nothing. The player's own freeze is left to the lesson.
    virtual Routine TutFinish();

    /// Holds or releases the teacher; in both cases it is turned to face the player, and that becomes its held turn.
    void FreezeTeacherPosition(bool freeze);
    /// Clears the lights, waits a second, clears the text and the tick, waits another.
    Routine NextWait();
    /// Slides `enemybody` from `currentpos` to `targetpos` in `time` seconds of physics steps while its legs walk at
    /// `legspeed`; with `fixleg` its joint chains follow the body late in the frame meanwhile.
    Routine LerpPosition(Ref<RigidBody> enemybody, Vector3 currentpos, Vector3 targetpos, float time, bool fixleg,
                         float legspeed);
    /// Turns the creature onto its back over 2 s, and ends once its down count runs.
    Routine ForceFlip(Ref<CreatureBody> creature);

    Ref<CreatureBody> teacherBody() const;

    Ref<InputAiTeacher> inputAiTeacher;
    Ref<SceneObject> _teatcherWall;
    Ref<SceneObject> _punchingCage;
    Ref<Transform> _weaponSpawnPos;
    bool _toDefaultArmStance = false;
    FreezeModule freezeTeacher;

private:
    Routine TakeTeacher();

    static inline bool _isPunchingTut = false;
};

}  // namespace zentrox
