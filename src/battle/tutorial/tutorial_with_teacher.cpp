/*
 * Carries the parts shared by lessons with a second creature: it waits for the spawner to make the
 * teacher, holds it in place, and offers movements that a lesson awaits from its own TutorialExec.
 * The hold lives in freezeTeacher, which OnStep applies on each physics step, so code that moves
 * the teacher has to move or release the hold too. A lesson ends through TutFinish, either from
 * its own routine or through TutSkip, and _tutorialSet lets the base part run once. From then on
 * the win event, subscribed before the lesson starts, finishes the level.
 */
#include "battle/tutorial/tutorial_with_teacher.h"

#include <algorithm>

#include "battle/battle_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/joints/physics_rotation_syncer_simple.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "input/ai/input_ai_teacher.h"
#include "input/player/input_player.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialWithTeacher);

namespace {

/// The teacher stands on the far side and looks back at the player.
const Quaternion kFacingPlayer = Quaternion::Euler({0, 180, 0});

}  // namespace

void TutorialWithTeacher::ListFields(FieldList& fields) {
    Tutorial::ListFields(fields);
    fields.Add("_teatcherWall", _teatcherWall);
    fields.Add("_punchingCage", _punchingCage);
    fields.Add("_weaponSpawnPos", _weaponSpawnPos);
}

Routine TutorialWithTeacher::OnStartRoutine() {
    // Static, so a count left by an earlier lesson would otherwise carry over.
    guardCount = 0;
    co_await LoadStage();
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        battle->onWin.Subscribe(this, &TutorialWithTeacher::OnFinish);
    }
    // Has to be true before the lesson can reach TutFinish, which does nothing without it. The
    // handle kept below is what TutSkip stops.
    _tutorialSet = true;
    _tutorial = StartRoutine(TutorialExec());
}

void TutorialWithTeacher::OnStep() {
    Tutorial::OnStep();
    freezeTeacher.Update();
}

void TutorialWithTeacher::OnDisable() {
    // The framework's reset also lets go of a decide wait that a skip interrupted, so that the drop buttons work
    // again in later battles.
    Tutorial::OnDisable();
    // The flag is static and outlives this component; left on, it would still be read as a
    // punching lesson in the next battle.
    SetPunchingTut(false);
}

Routine TutorialWithTeacher::TakeTeacher() {
    co_await Until([this] { return _spawner && _spawner->inputTeacher; });
    inputAiTeacher = _spawner->inputTeacher;
    FreezeTeacherPosition(true);
}

Routine TutorialWithTeacher::TutPrepare() {
    // Runs beside the framework's preparation, so the teacher is held as soon as it appears and
    // not only after those waits.
    StartRoutine(TakeTeacher());
    co_await Tutorial::TutPrepare();
    co_await Until([this] { return _spawner && _spawner->inputTeacher; });
}

// Null until TakeTeacher has stored the teacher, so callers test the result.
Ref<CreatureBody> TutorialWithTeacher::teacherBody() const {
    return inputAiTeacher ? inputAiTeacher->GetComponent<CreatureBody>() : nullptr;
}

void TutorialWithTeacher::FreezeTeacherPosition(bool freeze) {
    const Ref<CreatureBody> teacher = teacherBody();
    // Lets TutFinish run for a skip that comes before the teacher exists.
    if (!teacher) {
        return;
    }
    freezeTeacher.Freeze(teacher->mainRigidbody(), freeze);
    teacher->transform().SetRotation(kFacingPlayer);
    freezeTeacher.SetFreezeRotation(kFacingPlayer);
}

Routine TutorialWithTeacher::NextWait() {
    ClearButtonBlight();
    co_await WaitForSec();
    SetText({});
    ClearCheck();
    co_await WaitForSec();
}

Routine TutorialWithTeacher::LerpPosition(Ref<RigidBody> enemybody, Vector3 currentpos, Vector3 targetpos, float time,
                                          bool fixleg, float legspeed) {
    if (!enemybody) {
        co_return;
    }
    const bool interpolated = enemybody->interpolates();
    enemybody->SetInterpolate(true);
    const Ref<CreatureBody> body = enemybody->GetComponent<CreatureBody>();
    const Ref<LegController> legs = body ? body->legController() : nullptr;
    const Ref<ParameterHolder> params = body ? body->paramH() : nullptr;
    if (legs) {
        legs->SetMoving(Vector3{0, 0, 1} * legspeed, 0);
    }
    if (fixleg && params) {
        params->SetSyncMode(SyncMode::LateUpdete);
    }
    for (float ratio = 0; ratio < 1 && enemybody;) {
        // Each step adds its share of the time: with 0.02 s steps and a time of 2 s that is 0.01,
        // so 100 steps. The cap makes the last position exactly the target.
        ratio = std::min(1.0f, ratio + Time::kStepSeconds / time);
        const Vector3 position = currentpos + (targetpos - currentpos) * ratio;
        enemybody->MoveTo(position);
        // Moves the hold point along; otherwise the update in OnStep would hold the teacher at its
        // old place against this movement.
        freezeTeacher.SetPos(position);
        enemybody->RotateTo(freezeTeacher.freezeRotation());
        co_await NextStep();
    }
    if (fixleg && params) {
        params->SetSyncMode(SyncMode::Physics);
    }
    if (legs) {
        legs->SetMoving({}, 0);
    }
    if (enemybody) {
        enemybody->SetInterpolate(interpolated);
    }
}

Routine TutorialWithTeacher::ForceFlip(Ref<CreatureBody> creature) {
    // Released first, since the hold would work against the turn.
    freezeTeacher.freeze = FreezeMode::None;
    if (!creature) {
        co_return;
    }
    const Ref<RigidBody> rigid = creature->mainRigidbody();
    const Quaternion start = rigid->rotation();
    // However it leans, it ends with its back straight down.
    const Quaternion target = Quaternion::FromTo(start * Vector3::up, Vector3::down) * start;
    float ratio = 0;
    // Needs both the finished turn and a running down count. Ratio gains 0.5 a second, so the turn
    // takes 2 s; if the count has not begun by then, the loop keeps the creature on its back and
    // goes on adding damage with body stamina at zero.
    while (creature && (ratio < 1 || !creature->isLoserCounting())) {
        creature->SetDamageCount(creature->damageCount() + 2);
        if (const Ref<BodyController> body = creature->bodyController()) {
            body->SetBodyStamina(0);
        }
        rigid->RotateTo(Slerp(start, target, ratio));
        ratio = std::clamp(ratio + Time::kStepSeconds * 0.5f, 0.0f, 1.0f);
        co_await NextStep();
    }
}

Routine TutorialWithTeacher::TutFinish() {
    if (!_tutorialSet) {
        co_return;
    }
    _tutorialSet = false;
    // Only lets go of the handle. A lesson may have more to do after its TutFinish, as the gadget
    // lesson does with its closing text.
    _tutorial = {};
    ClearCheck();
    FreezeTeacherPosition(false);
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        teacher->SetDamageRatio(0);
        if (const Ref<ArmController> arms = teacher->armController()) {
            for (int arm = 0; arm < 2; ++arm) {
                if (const Ref<PhysicsRotationSyncerArm> phys = arms->GetArmPhysics(arm)) {
                    phys->SetActiveColliders(true);
                }
            }
        }
        teacher->mainRigidbody()->SetFrozenAxes(FrozenAxes::None);
    }
    if (inputAiTeacher) {
        inputAiTeacher->ClearMotion();
        inputAiTeacher->forceRatioOverride = {};
    }
    SetPadVisible(false);
    if (_myBody) {
        _myBody->SetInvicible(false);
        _myBody->ClearFlag(CreatureBody::BodyFlags::ProhibitScissor);
    }
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    SetPunchingTut(false);
    co_await WaitForSec();
}

void TutorialWithTeacher::TutSkip() {
    // Stopped before the cleanup so that the lesson cannot freeze or move anything again
    // afterwards.
    _tutorial.Stop();
    StartRoutine(TutFinish());
    SetText({});
    // TutFinish leaves the player's own freeze alone, so a skip has to lift it here.
    FreezeMyPosition(false);
    if (inputPlayer) {
        inputPlayer->ClearFlag();
    }
    object().SetActive(false);
    if (_myBody) {
        _myBody->SetInvicible(false);
    }
    _toDefaultArmStance = false;
}

void TutorialWithTeacher::ArmInput(Vector3& input, int /*right*/, Vector3 currentPos) {
    if (_toDefaultArmStance) {
        // The input is the remaining offset, so it shrinks to zero at the stance: an arm at (1,
        // 0.5, 0) gets (-0.5, 0, 0).
        input = Vector3{0.5f, 0.5f, 0} - currentPos;
    }
}

}  // namespace zentrox
