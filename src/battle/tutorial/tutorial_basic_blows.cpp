// The basic lesson's blows: punching, the knock-down, guarding and the claw.
#include <algorithm>
#include <cmath>

#include "battle/tutorial/tutorial_basic.h"
#include "battle/tutorial/tutorial_basic_steps.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "input/ai/input_ai_teacher.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "input/player/input_player.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "touch/layouts/sign_layout.h"
#include "touch/ui_touch_to_stick.h"
#include "touch/widgets/touch_directional.h"

namespace zentrox {

using namespace basic_lesson;

// Two exercises in a row: each arm punches once with the teacher at a distance, then the teacher
// comes close and must be hit kHitsToLand times. The arm offsets, the teacher's arm colliders and
// the punching mode changed here are put back by KnockDown, not by this method.
Routine TutorialBasic::PunchingTut() {
    _phase = ePhase::Punching;
    battlePosition = {};
    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    SetPunchingTut(true);
    const Ref<CreatureBody> teacher = teacherBody();
    const auto teacherArmColliders = [&](bool active) {
        for (int arm = kLeft; teacher && arm <= kRight; ++arm) {
            if (const Ref<PhysicsRotationSyncerArm> phys = teacher->armController()->GetArmPhysics(arm)) {
                phys->SetActiveColliders(active);
            }
        }
    };
    // With these colliders off the teacher's arms cannot stop a punch on its way to the body.
    // KnockDown switches them on again once the teacher is back in place.
    teacherArmColliders(false);
    for (const int right : {kLeft, kRight}) {
        if (inputPlayer) {
            // Shifts the centre of both arms for the punching exercises; KnockDown sets the shift
            // back to zero.
            inputPlayer->SetCenterOfset(right, 0, -0.25f, 0);
        }
    }

    if (TouchOn()) {
        const auto tap = [](std::string_view half) { return "[" + Format(Words("UI_TOUCH_TAP"), Words(half)) + "]"; };
        SetText(Format(Words("TUT_T_ARM_Z"), tap("UI_TOUCH_LEFT"), tap("UI_TOUCH_RIGHT"), 1), 1);
        SetShakePettern(SHAKE_PETTERN::SHAKE_PUNCH);
    } else {
        SetText(Format(Words("TUT_T_ARM_Z"), GetButtonString(eBUTTONS::LT), GetButtonString(eBUTTONS::RT)), 1);
        if (useMotionController()) {
            SetShakePettern(SHAKE_PETTERN::SHOULDER);
            SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::CONTINUOUS);
        } else {
            SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::OFF_AND_ON);
        }
    }

    // Each arm punches once.
    _puntingTut = std::array{false, false};
    // A punch is remembered once seen, so the arms may punch in either order and far apart. The
    // state is polled once per frame.
    while (true) {
        for (const int right : {kLeft, kRight}) {
            if (_myBody->armController()->armSettings(right).armState() == PhysicsRotationSyncerArm::eState::Punching) {
                _puntingTut->at(right) = true;
            }
        }
        if ((_puntingTut->at(kLeft) && _puntingTut->at(kRight)) || skipInput()) {
            break;
        }
        co_await NextFrame();
    }
    Check();
    co_await WaitForSec();
    co_await NextWait();
    co_await WaitForSec();

    // The teacher comes close, and is hit twice.
    SetText(Format(Words("TUT_T_ATTACK"), 0, kHitsToLand), 1);
    // Refilled with false, so GetPunchingTut reports neither arm as having punched when the second
    // exercise begins.
    _puntingTut = std::array{false, false};
    if (teacher) {
        SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
        const Ref<RigidBody> body = teacher->mainRigidbody();
        const bool farKind = _spawner && _spawner->playerInfos().size() > 1 &&
                             _spawner->playerInfos()[1].creatureType == eCreatureType::Blue;
        // The spot lies in front of the teacher, further on for Blue: from z = 6 facing -z it is z
        // = 0.5, or -0.4 for Blue. The size is tested before entry 1 is read. KnockDown uses the
        // same spot to steer the fall and to put the teacher back.
        battlePosition = body->position() + teacher->transform().forward() * (farKind ? 6.4f : 5.5f);
        SetTeacherArms({0, 1, 0}, {1, 1, 0});
        _toDefaultArmStance = true;
        // Awaited, so hits are not counted during the approach. The 1.5 of height belongs to this
        // move alone and is not stored in battlePosition.
        co_await LerpPosition(body, body->position(), battlePosition + Vector3{0, 1.5f, 0}, 4, true, 10);
        _toDefaultArmStance = false;
    }
    if (!TouchOn()) {
        SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::OFF_AND_ON);
    }
    int hitCount = 0;
    std::array<bool, 2> hit{};
    // Skipping is not looked at on the first pass, so a skip pressed for the previous exercise has
    // at least one physics step to pass before it can end this one.
    for (bool first = true; teacher && hitCount < kHitsToLand; first = false) {
        if (!first && skipInput()) {
            break;
        }
        for (const int right : {kLeft, kRight}) {
            const bool now = _myBody->armController()->GetArmPhysics(right)->HasHit(&teacher->object());

            // Counts the start of a contact, not its length: the steps no, yes, yes, no, yes make
            // two hits. An arm left resting on the teacher counts once.
            if (now && !hit[right]) {
                ++hitCount;
                teacher->legController()->SyncLegs();
                SetText(Format(Words("TUT_T_ATTACK"), hitCount, kHitsToLand), 1);
            }
            hit[right] = now;
        }
        co_await NextStep();
    }

    Check();
    const std::vector<Ref<UIDamageOthers>> displays = Scenes::FindAll<UIDamageOthers>();
    // Frames and damage displays are paired by index, up to the end of the shorter list, and empty
    // frame slots are passed over.
    for (int i = 0; i < std::min(std::ssize(displays), std::ssize(_damageUIHighRights)); ++i) {
        if (_damageUIHighRights[i]) {
            _damageUIHighRights[i]->transform().SetParent(displays[i]->transform(), false);
        }
    }
    for (const Ref<SceneObject>& frame : _damageUIHighRights) {
        if (frame) {
            frame->SetActive(true);
        }
    }
    SetText(Words("TUT_DAMAGE"), 1);
    co_await Seconds(2);
    if (teacher) {
        co_await KnockDown();
    }
    // Ends punchingTut() for the steps that follow, and keeps canMove() false, since None comes
    // before Walking.
    _phase = ePhase::None;
}

// Tires the teacher, tips it over, lets the count run, then stands it up at battlePosition. It
// needs a teacher and its AI input, and PunchingTut calls it only when there is a teacher. Much of
// what is changed at the start is temporary and is put back further down, so a setting added here
// needs its counterpart there.
Routine TutorialBasic::KnockDown() {
    const Ref<CreatureBody> teacher = teacherBody();
    const Ref<RigidBody> body = teacher->mainRigidbody();
    ClearCheck();
    teacher->SetDownUpY(teacher->downUpY() + 0.1f);
    teacher->SetKnockDownSystemCount(1);
    teacher->legController()->SetGroundCast(false);
    SetTutorialAllowMove(true);
    if (_punchingCage) {
        _punchingCage->SetActive(true);
    }
    teacher->SetFlag(CreatureBody::BodyFlags::MassConst);
    freezeTeacher.SetFreezeMode(FreezeMode::RotForward);
    // Keeps the teacher from spinning about the vertical while it can still tip over. The lock is
    // released below once its up vector points downwards.
    body->SetFrozenAxes(FrozenAxes::RotationY);
    inputAiTeacher->SetArmPoseCutout(kLeft, {0, 1, 0});
    inputAiTeacher->SetArmPoseCutout(kRight, {0, 1, 0});
    if (teacher->voskAi()) {
        teacher->voskAi()->SetFightingRange(2);
    }
    teacher->SetFlag(CreatureBody::BodyFlags::DownToZeroAngVelo | CreatureBody::BodyFlags::DownImmidiate);
    const Ref<BodyController> controller = teacher->bodyController();
    controller->SetTiredVectorOverride(Vector3::back);

    // Tired: the teacher staggers, and falls to a push.
    while (teacher->damageCount() < kTiredDamage) {
        teacher->SetDamageCount(teacher->damageCount() + 2);
        co_await NextFrame();
    }
    teacher->paramH()->SetTiredMultiply(2);
    float limitTime = kFlipAfter;
    while (!teacher->isLoserCounting()) {
        // Its weight goes straight back, away from the player, and up over its shell as it tips past standing.
        const float tipped = Clamp01(Clamp01(teacher->transform().forward().z + 1));
        controller->SetTiredVectorOverride(Lerp(Vector3::back, Vector3::up, tipped).normalized());
        co_await NextStep();
        // On its feet the teacher keeps at most 0.9 of stamina, and min never raises a lower
        // value. Off them it has none, so it cannot catch itself.
        controller->SetBodyStamina(controller->canWalkOnGround() ? std::min(controller->bodyStamina(), 0.9f) : 0);
        if (body->frozenAxes() == FrozenAxes::RotationY && teacher->cachedUp().y < 0) {
            body->SetFrozenAxes(FrozenAxes::None);
        }
        const float v = controller->verticalRatio();
        // The arms sink as the body tips: a vertical ratio of 1 gives 1, 0 gives 0.5 and -1 gives
        // 0.
        const float raised = std::clamp(0.5f * v + 0.5f, 0.0f, 1.0f);
        SetTeacherArms({0, raised, 0}, {1, raised, 0});
        // Grows from 0 when upright to 1 at a ratio of 0.8 or less; 0.9 gives 0.5. The point
        // walked towards thus moves from 0.5 to 1.5 units on the -z side of battlePosition as the
        // teacher begins to tip.
        const float k = std::clamp(5 * (1 - v), 0.0f, 1.0f);
        // The way to that point, turned into the frame of the ground under the legs, because it is
        // used as a stick input. Depth counts double before the clamp: -0.3 becomes -0.6.
        const Vector3 d = teacher->legController()->groundRotation().inverse() *
                          (battlePosition - Vector3{0, 0, k + 0.5f} - body->position());
        inputAiTeacher->forceRatioOverride = {std::clamp(d.x, -1.0f, 1.0f), 0, std::clamp(2 * d.z, -1.0f, 1.0f)};
        // After kFlipAfter seconds, or on a skip, the fall is forced. Setting the time to zero
        // keeps ForceFlip from being started twice. The loop itself goes on until the teacher is
        // being counted.
        if (limitTime > 0) {
            limitTime -= Time::kStepSeconds;
            if (limitTime <= 0 || skipInput()) {
                limitTime = 0;
                StartRoutine(ForceFlip(teacher));
            }
        }
    }

    // Down: the count runs once.
    body->SetFrozenAxes(FrozenAxes::None);
    inputAiTeacher->forceRatioOverride = {};
    for (const Ref<SceneObject>& frame : _damageUIHighRights) {
        if (frame) {
            frame->SetActive(false);
        }
    }
    SetText(Words("TUT_T_TOWIN"), 1);
    teacher->SetRecoverWaitSec(3);
    teacher->legController()->SetLegMaterialModeOverride(LegController::eLegMaterialMode::ZEROFRICTION);
    // Holds the teacher down until the count has begun: its stamina is zeroed in each step while
    // its damage rises by 2 towards kCountedDamage. A skip works from the second pass on.
    for (bool first = true; teacher->knockOutCount() <= 0; first = false) {
        if (!first && skipInput()) {
            break;
        }
        if (teacher->damageCount() < kCountedDamage) {
            teacher->SetDamageCount(teacher->damageCount() + 2);
        }
        inputAiTeacher->SetPoseMode(teacher->isLoserCounting() ? ePoseMode::All : ePoseMode::Arm);
        controller->SetBodyStamina(0);
        co_await NextStep();
    }

    teacher->paramH()->SetTiredMultiply(0);
    for (const int right : {kLeft, kRight}) {
        if (inputPlayer) {
            inputPlayer->SetCenterOfset(right, 0, 0, 0);
        }
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
    SetPunchingTut(false);
    // Holds the player in place again after the fight, together with withdrawing the permission to
    // move below.
    freezeMine.SetFreezeMode(FreezeMode::All);
    teacher->legController()->SetLegMaterialModeOverride(LegController::eLegMaterialMode::NONE);
    SetTutorialAllowMove(false);
    SetText({});
    ClearButtonBlight();
    if (inputPlayer) {
        inputPlayer->SetFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    controller->SetTiredVectorOverride({});
    teacher->legController()->SetGroundCast(true);

    // Up again, and back to its place.
    co_await While([teacher] { return teacher && (teacher->isRecovering() || teacher->isLoserCounting()); });
    teacher->ClearFlag(CreatureBody::BodyFlags::DownToZeroAngVelo | CreatureBody::BodyFlags::DownImmidiate |
                       CreatureBody::BodyFlags::MassConst);
    const Quaternion fromRotation = body->rotation();
    const Vector3 fromPosition = body->position();
    const Quaternion toRotation = Quaternion::Look({0, 0, -1});
    // The sync mode is changed just for the hand-made move and returns to Physics straight after
    // it.
    teacher->paramH()->SetSyncMode(SyncMode::LateUpdete);
    for (float r = 0; r < 1;) {
        // Takes about one second of physics steps. The cap at 1 makes the last step land exactly
        // on battlePosition, facing -z, whatever the step length.
        r = std::min(1.0f, r + Time::kStepSeconds);
        body->RotateTo(Slerp(fromRotation, toRotation, r));
        body->MoveTo(fromPosition + (battlePosition - fromPosition) * r);
        co_await NextStep();
    }
    teacher->paramH()->SetSyncMode(SyncMode::Physics);
    for (int arm = kLeft; arm <= kRight; ++arm) {
        if (const Ref<PhysicsRotationSyncerArm> phys = teacher->armController()->GetArmPhysics(arm)) {
            phys->SetActiveColliders(true);
        }
        inputAiTeacher->SetArmPoseCutout(arm, {});
    }
    if (teacher->voskAi()) {
        teacher->voskAi()->SetFightingRange(0);
    }
    // Comes after the move, so that the teacher is fixed at its spot and not where it got up.
    FreezeTeacherPosition(true);
    teacher->ClearKnockOut();
    teacher->SetKnockDownSystemCount(0);
    if (_punchingCage) {
        _punchingCage->SetActive(false);
    }
}

// On the touch screen a guard is a flick down on the arm's half, which the picture's fingers show until that arm
// guards: there is no button to light.
Routine TutorialBasic::GuardTut() {
    SetShakePettern(TouchOn() ? SHAKE_PETTERN::FLICK_DOWN : SHAKE_PETTERN::SHOULDER);
    guardCount = kGuards;
    const std::string left = GetButtonString(eBUTTONS::LB);
    // When both shoulder buttons have the same name, the second is left blank so that the text
    // names it once.
    const std::string right = GetButtonString(eBUTTONS::RB) == left ? std::string{} : GetButtonString(eBUTTONS::RB);
    SetText(TouchOn() ? Words("UI_TOUCH_GUARD") : Format(Words("TUT_T_SCISSOR"), left, right));
    SetTeacherArms({0.2f, 0.7f, 0}, {0.8f, 0.7f, 0});
    co_await WaitForSec();

    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    if (!TouchOn()) {
        SetButtonBlight(std::array{eBUTTONS::LB, eBUTTONS::RB}, BLINK_PETTERN::CONTINUOUS);
    }
    std::array<bool, 2> guarded{};
    while (true) {
        if (skipInput()) {
            break;
        }
        for (const int arm : {kLeft, kRight}) {
            // A guard is remembered, so the arms may guard one after the other.
            guarded[arm] = guarded[arm] || _myBody->armController()->armSettings(arm).isGuarding();
        }
        if (guarded[kLeft] && guarded[kRight]) {
            co_await WaitForSec();
            break;
        }
        co_await NextFrame();
    }

    // Passing "{0}" and "{1}" as values leaves two placeholders in the result, so the button names
    // are filled in once and the counts on each change. A template ending in "{2}/{3}" becomes
    // "{0}/{1}", and later "1/3".
    const std::string counter = TouchOn() ? Format(Words("UI_TOUCH_GUARD_FLICK2"), "{0}", "{1}")
                                          : Format(Words("TUT_T_GUARD"), left, right, "{0}", "{1}");
    SetText(Format(counter, 0, kGuards), 1);
    inputAiTeacher->SetPunching(kLeft, true);
    inputAiTeacher->SetPunching(kRight, true);
    int seen = guardCount;
    // The text is redrawn only when the counter has changed. The loop tests the copy, so the last
    // guard is shown before it ends.
    for (bool first = true; seen > 0; first = false) {
        if (!first && skipInput()) {
            break;
        }
        if (guardCount != seen) {
            seen = guardCount;
            SetText(Format(counter, kGuards - guardCount, kGuards), 1);
        }
        // Cleared in every frame, so that blows the player fails to guard do not add up during
        // practice.
        _myBody->SetDamageRatio(0);
        co_await NextFrame();
    }
    inputAiTeacher->SetPunching(kLeft, false);
    inputAiTeacher->SetPunching(kRight, false);
    if (TouchOn()) {
        UITouchToStick::Instance()->ClearState();
        SetShakePettern(SHAKE_PETTERN::NONE);
    }
    Check();
    ClearButtonBlight();
}

// Asks for kCatchSeconds of pinching in total. This loop measures contact and time, while ArmInput
// steers the arms from the same timers, and it does so only in this phase.
Routine TutorialBasic::TutScissor() {
    _phase = ePhase::TutScissor;
    const std::string key = TouchOn() ? "TUT_TOUCH_SCISSOR_ATK" : "TUT_T_SCISSOR_ATK";
    const auto counter = [&](float done) {
        return Format(Words(key), Format("{0:F1}", done), Format("{0:F1}", kCatchSeconds));
    };
    const Ref<CreatureBody> teacher = teacherBody();
    freezeTeacher.AddFreezeMode(FreezeMode::Vertical);
    SetTeacherArms({0.6f, 0.5f, 0}, {0.4f, 0.5f, 0});
    inputAiTeacher->SetGuarding(kLeft, true);
    inputAiTeacher->SetGuarding(kRight, true);
    if (teacher) {
        // The teacher may not pinch back during the exercise; the flag is cleared at the end. The
        // player's own ban, set when the lesson began, ends here.
        teacher->SetFlag(CreatureBody::BodyFlags::ProhibitScissor);
    }
    _myBody->ClearFlag(CreatureBody::BodyFlags::ProhibitScissor);
    float catchTime = kCatchSeconds;
    SetModelDisplayMode(PadModelDisplayMode::Model);
    firstHit = true;
    // A pad's or a keyboard's arm is first led to the guard, and the text comes as its claw touches it. A finger
    // flicks up on each half whose arm is not reaching yet.
    if (TouchOn()) {
        SetText(counter(0), 1);
        SetShakePettern(SHAKE_PETTERN::STREACH);
        firstHit = false;
    } else {
        SetShakePettern(SHAKE_PETTERN::SHOULDER);
    }
    // ArmInput shares these three, so both arms begin by drawing back, with their full 5 s of
    // steering ahead.
    armTimer = {};
    armNotHitTimer = {};
    armZState = {};

    const Ref<ArmController> arms = _myBody->armController();
    while (catchTime > 0 && !skipInput()) {
        std::vector<eBUTTONS> lit;
        bool anyHit = false;
        for (const int right : {kLeft, kRight}) {
            const Ref<AttackSensorScissor> sensor = arms->GetAttackSensorScissor(right);
            const bool castHit = sensor && sensor->castHit != AttackSensorScissor::eScissorHit::None;
            anyHit = anyHit || castHit;
            if (castHit) {
                lit.push_back(ShoulderOf(right));
                armNotHitTimer[right] = 0;
            } else {
                armNotHitTimer[right] += Time::kStepSeconds;
                // A reaching claw that has not touched is drawn to a point in front of the
                // teacher. The sides are mirrored because the two face each other: the player's
                // right claw goes to the teacher's -0.2. The pull grows with the distance, so
                // twice as far away means twice the acceleration.
                if (teacher && ArmRatio(right).z > 0.5f) {
                    if (const Ref<RigidBody> claw = arms->GetArmPhysics(right)->lastBody()) {
                        const Vector3 point = teacher->transform().PointToWorld({right ? -0.2f : 0.2f, 1, 0.8f});
                        claw->AddForce((point - claw->position()) * kPullAcceleration, Push::Acceleration);
                    }
                }
            }
        }
        // From the first touch on, ArmInput steers sideways only until an arm has gone 5 s without
        // contact.
        if (firstHit && anyHit) {
            firstHit = false;
            SetText(counter(0), 1);
        }
        if (!TouchOn()) {
            // Lights the shoulder button of just those arms whose claw is on the target, and none
            // while neither is.
            SetButtonBlight(lit, BLINK_PETTERN::CONTINUOUS);
        }
        const bool catching = std::ranges::any_of(std::array{kLeft, kRight}, [&](int right) {
            const Ref<AttackSensorScissor> sensor = arms->GetAttackSensorScissor(right);
            return sensor && sensor->catching();
        });
        if (catching) {
            firstHit = false;
            catchTime -= Time::kStepSeconds;
            SetText(counter(std::max(kCatchSeconds - catchTime, 0.0f)), 1);
        } else if (catchTime < 1) {
            catchTime = 0;
            SetText(counter(kCatchSeconds), 1);
        }
        co_await NextStep();
    }

    SetModelDisplayMode(PadModelDisplayMode::None);
    Check();
    inputAiTeacher->SetGuarding(kLeft, false);
    inputAiTeacher->SetGuarding(kRight, false);
    for (const int right : {kLeft, kRight}) {
        arms->GetArmPhysics(right)->SetSyncMode(SyncMode::Physics);
    }
    // The phase ends before the guard bans are cleared below. While it lasts, ArmInput would set
    // them again for a claw that is off the target.
    _phase = ePhase::None;
    if (TouchOn()) {
        UITouchToStick::Instance()->ClearState();
        SetShakePettern(SHAKE_PETTERN::NONE);
    }
    if (teacher) {
        teacher->ClearFlag(CreatureBody::BodyFlags::ProhibitScissor);
    }
    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitGuardL);
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitGuardR);
    }
    co_await WaitForSec();
    co_await NextWait();
}

}  // namespace zentrox
