/*
 * Runs the first lesson as one coroutine that awaits its steps in turn, with one order for touch
 * and another for the other inputs. An arm step shows a text and a picture, then polls the
 * player's arms frame by frame until the movement has been made for long enough or the player
 * skips. The current phase ties this to the rest of the game: static queries report it outwards,
 * and the input hook reads it to bend the player's arm input. Moves prohibited at the start are
 * released by the steps that teach them, so the order of the steps matters.
 */
#include "battle/tutorial/tutorial_basic.h"

#include <algorithm>
#include <cmath>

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
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/catalogue/gadget_parameter.h"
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

REGISTER_COMPONENT(TutorialBasic);

// Three cases allow walking: no tutorial runs, the running one is not this lesson, or this one has
// reached Walking. The comparison goes by the order of ePhase, so a phase added after Walking
// would allow it too. Steps that end by setting the phase back to None keep the player standing.
bool TutorialBasic::canMove() {
    if (!tutorialExec()) {
        return true;
    }
    const Ref<TutorialBasic> lesson = Running();
    return !lesson || ToInt(lesson->_phase) >= ToInt(ePhase::Walking);
}

// The array is static and can outlive a lesson, so Running() is asked first. The optional stays
// empty until PunchingTut fills it.
bool TutorialBasic::GetPunchingTut(int right) { return Running() && _puntingTut && _puntingTut->at(right); }

bool TutorialBasic::IsCastHit(int right) {
    const Ref<TutorialBasic> lesson = Running();
    return lesson && lesson->_phase == ePhase::TutScissor && lesson->armTimer.at(right) == 0;
}

// The box starts inverted, max at -1 and min at 1, so the first ratio inside those bounds sets
// both and the range is zero. After x values of 0.5, 0.7 and 0.4 the range in x is 0.3.
void TutorialBasic::RatioRange::Widen(Vector3 ratio) {
    max = {std::max(max.x, ratio.x), std::max(max.y, ratio.y), std::max(max.z, ratio.z)};
    min = {std::min(min.x, ratio.x), std::min(min.y, ratio.y), std::min(min.z, ratio.z)};
    range = {std::max(max.x - min.x, 0.0f), std::max(max.y - min.y, 0.0f), std::max(max.z - min.z, 0.0f)};
}

// Without a body both arms count as centred, which passes neither CheckLR nor CheckRise at the
// thresholds used here.
Vector3 TutorialBasic::ArmRatio(int right) const {
    return _myBody ? _myBody->armController()->GetArmRatio(right) : Vector3{0.5f, 0.5f, 0};
}

// With t = 0.1 the left arm must be at 0.1 or less and the right arm at 0.9 or more, both at the
// same moment.
bool TutorialBasic::CheckLR(float t) const { return ArmRatio(kLeft).x <= t && ArmRatio(kRight).x >= 1 - t; }

bool TutorialBasic::CheckRise(float t) const { return ArmRatio(kLeft).y >= 1 - t && ArmRatio(kRight).y >= 1 - t; }

void TutorialBasic::SetTeacherArms(Vector3 left, Vector3 right) const {
    if (inputAiTeacher) {
        inputAiTeacher->SetArmPose(kLeft, left);
        inputAiTeacher->SetArmPose(kRight, right);
    }
}

Routine TutorialBasic::TutorialExec() {
    Configure::SetHideHud(false);
    co_await TutPrepare();
    if (TouchOn()) {
        // The guard stick returns after the punching step, the camera control not before
        // TutFinish.
        UITouchToStick::Instance()->SetGuardStickActive(false);
        UITouchToStick::Instance()->SetCamrotActive(false);
    }
    if (inputPlayer) {
        // PunchingTut lifts this ban, KnockDown sets it again at its end, and GuardTut lifts it
        // once more.
        inputPlayer->SetFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    // Stays set until TutScissor clears it, so the earlier steps run without the player's pinch.
    _myBody->SetFlag(CreatureBody::BodyFlags::ProhibitScissor);

    SetText(Words("TUT_T_WELCOME"));
    co_await ReadWait();
    SetText(Words("TUT_T_WELCOME2"));
    co_await ReadWait();

    co_await ArmFirstTut();
    if (TouchOn()) {
        // The free movement just before may have left the arms spread or raised already. Spread
        // arms skip the first exercise, and arms both spread and raised skip the two of them. The
        // limit of 0.15 is looser than the 0.1 that the exercises ask for.
        if (!CheckLR(0.15f)) {
            co_await ArmLRTut();
        } else if (!CheckRise(0.15f)) {
            co_await ArmRiseTut();
        }
    } else {
        co_await ArmRiseTut();
    }
    co_await NextWait();
    if (!TouchOn()) {
        co_await ArmLRTut();
        co_await NextWait();
    }
    if (OnPad()) {
        co_await ArmReturnTut();
    }
    co_await NextWait();

    co_await PunchingTut();
    co_await NextWait();
    if (TouchOn()) {
        UITouchToStick::Instance()->SetGuardStickActive(true);
    }
    co_await GuardTut();
    co_await NextWait();
    co_await TutScissor();
    co_await NextWait();

    // The teacher steps back behind its wall, and the player may walk. It gets its breath back first: two claws held
    // through the whole of their step can leave it hurt enough to fall over by itself, and to be counted out, while
    // the player is still learning to walk.
    SetShakePettern(SHAKE_PETTERN::NONE);
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        teacher->SetDamageRatio(0);
        if (const Ref<ArmController> arms = teacher->armController()) {
            for (int arm = kLeft; arm <= kRight; ++arm) {
                if (const Ref<PhysicsRotationSyncerArm> phys = arms->GetArmPhysics(arm)) {
                    phys->SetActiveColliders(false);
                }
            }
        }
        if (_teatcherWall) {
            _teatcherWall->SetActive(true);
        }
        SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
        const Ref<RigidBody> body = teacher->mainRigidbody();
        // Started without being awaited, so the lesson goes on while the teacher slides 2 units
        // along +z.
        StartRoutine(LerpPosition(body, body->position(), body->position() + Vector3{0, 0, 2}, 4, false, 30));
    }
    FreezeMyPosition(false);
    SetText({});
    co_await WaitForSec();

    // Touch players get no separate camera step and no walk forwards and back; the others learn
    // the camera before they walk.
    if (TouchOn()) {
        co_await TutTurning();
        co_await TutMoveLR();
        co_await TutDush(eBUTTONS::DirecRight);
        co_await WaitForSec();
    } else {
        co_await CameraLR();
        co_await TutMoveLR();
        co_await TutDush(eBUTTONS::DirecRight);
        co_await TutMoveFB();
        co_await WaitForSec();
        co_await TutTurning();
        co_await WaitForSec();
    }

    ClearButtonBlight();
    SetText(Words("TUT_OK_GO"));
    co_await Seconds(2);
    if (_teatcherWall) {
        _teatcherWall->SetActive(false);
    }
    co_await TutFinish();
    SetText(Words("TUT_T_TOWIN"));
    co_await Seconds(5);
    SetText({});
}

// Overrides the base step so that both touch controls are back before the base class's ending
// runs.
Routine TutorialBasic::TutFinish() {
    if (TouchOn()) {
        UITouchToStick::Instance()->SetGuardStickActive(true);
        UITouchToStick::Instance()->SetCamrotActive(true);
    }
    co_await TutorialWithTeacher::TutFinish();
}

// Touch trains one arm after the other, right first. A motion controller trains both at once, and
// a plain pad or keyboard just shows the text for its reading time, without checking any movement.
Routine TutorialBasic::ArmFirstTut() {
    _phase = ePhase::ArmFirstTut;
    if (TouchOn()) {
        const std::string counter = Words("LESSON_COUNTER");
        for (const int right : {kRight, kLeft}) {
            const std::string_view key = right ? "TUT_T_ARM_TOUCH_RIGHT" : "TUT_T_ARM_TOUCH_LEFT";
            SetText(Counter(counter, key, 0, kFirstArmSeconds));
            SetShakePettern(right ? SHAKE_PETTERN::RIGHT_ARM : SHAKE_PETTERN::LEFT_ARM);
            RatioRange record;
            float hold = kFirstArmSeconds;
            while (true) {
                record.Widen(ArmRatio(right));
                co_await NextFrame();
                // Time starts to count once the diagonal of the covered box exceeds kRangeToCount.
                // The box never shrinks, so from then on a resting arm counts as well.
                if (record.range.magnitude() > kRangeToCount) {
                    hold -= Time::delta();
                    SetText(Counter(counter, key, kFirstArmSeconds - std::max(hold, 0.0f), kFirstArmSeconds));
                }
                if (skipInput() || hold <= 0) {
                    break;
                }
            }
            Check();
            SetShakePettern(SHAKE_PETTERN::NONE);
            co_await NextWait();
        }
        co_return;
    }
    if (useMotionController()) {
        co_await NextFrame();
        SetButtonBlight(std::array{eBUTTONS::LStickUp, eBUTTONS::RStickUp}, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_T_ARM"));
        SetShakePettern(SHAKE_PETTERN::STICK);
        std::array<RatioRange, 2> records;
        float time = kFirstArmSeconds;
        // The step lasts until both arms have covered their range and the time is up, whichever
        // comes later. An arm that stays still keeps it going until the player skips.
        while (records[kLeft].range.magnitude() < kRangeToCount || records[kRight].range.magnitude() < kRangeToCount ||
               time > 0) {
            records[kLeft].Widen(ArmRatio(kLeft));
            records[kRight].Widen(ArmRatio(kRight));
            co_await NextFrame();
            time -= Time::delta();
            if (skipInput()) {
                break;
            }
        }
        co_await WaitForSec();
        SetShakePettern(SHAKE_PETTERN::NONE);
        SetPadShoulderVisible(true);
        co_await NextWait();
        co_return;
    }
    SetPadVisible(true);
    co_await NextFrame();
    if (easyCtrl()) {
        SetButtonBlight(kMouseArms, BLINK_PETTERN::CONTINUOUS);
    } else {
        SetButtonBlight(kEightDirections, BLINK_PETTERN::CONTINUOUS);
    }
    SetText(ArmWords("TUT_T_ARM"));
    co_await ReadWait();
}

Routine TutorialBasic::ArmLRTut() {
    _phase = ePhase::ArmLRTut;
    if (easyCtrl()) {
        SetText(Format(Words("TUT_T_ARM_WIDE_MOUSE"), GetButtonString(eBUTTONS::LStickLeft)));
    } else {
        SetText(Words("TUT_T_ARM_WIDE"), TouchTop());
    }
    SetShakePettern(SHAKE_PETTERN::STICK_OPEN);
    SetTeacherArms({0, 0.5f, 0}, {1, 0.5f, 0});
    SetButtonBlight(std::array{eBUTTONS::LStickLeft, eBUTTONS::RStickRight}, BLINK_PETTERN::CONTINUOUS);
    // Counts the spread time in total and is not refilled when the arms drift in: 0.3 s, a break
    // and another 0.2 s are enough. Check() is reached by holding the pose, not by skipping.
    float hold = 0.5f;
    while (true) {
        const bool spread = CheckLR(0.1f);
        co_await NextFrame();
        if (spread) {
            hold -= Time::delta();
            if (hold <= 0) {
                Check();
            }
        }
        SetShakeLoopStop(spread);
        if (skipInput() || hold <= 0) {
            break;
        }
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
}

Routine TutorialBasic::ArmRiseTut() {
    SetText(ArmWords("TUT_T_ARM_UP"));
    SetShakePettern(SHAKE_PETTERN::STICK_UP);
    SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
    SetButtonBlight(easyCtrl() ? kMouseArms : std::array{eBUTTONS::LStickUp, eBUTTONS::RStickUp},
                    BLINK_PETTERN::CONTINUOUS);
    // One second in total, again without a refill. Check() stands after the loop here, so a skip
    // reaches it too.
    float hold = 1;
    while (true) {
        const bool raised = CheckRise(0.1f);
        co_await NextFrame();
        if (raised) {
            hold -= Time::delta();
        }
        SetShakeLoopStop(raised);
        if (skipInput() || hold <= 0) {
            break;
        }
    }
    Check();
    SetShakePettern(SHAKE_PETTERN::NONE);
    if (useMotionController()) {
        SetShakeLoopStop(true);
        co_await WaitForSec();
    }
}

Routine TutorialBasic::ArmReturnTut() {
    SetText(Words("TUT_T_ARM_RETURN"));
    SetTeacherArms({0.3f, 0.5f, 0}, {0.7f, 0.5f, 0});
    ClearButtonBlight();
    SetShakePettern(SHAKE_PETTERN::NONE);
    // As in the player's own input, an empty claw rests at the stance of holding nothing.
    const Vector3 bareClaw =
        GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::None)->parameter()->_armEquipedCenterOfset;
    // Each target is computed as the input would place an arm whose stick is at rest: around that
    // arm's own centre, shifted by the empty claw's offset. A change to those settings therefore
    // moves the goal along with the arm.
    std::array<Vector3, 2> targets;
    for (const int right : {kLeft, kRight}) {
        const Vector3 center = _myBody->armController()->armSettings(right).centerOffset + bareClaw;
        targets[right] = ControlManager::GetArmTarget({}, right, center);
    }
    while (true) {
        // Both arms must be within 0.1 of their targets in x and y in the same frame. Depth is not
        // compared.
        const bool home = std::ranges::all_of(std::array{kLeft, kRight}, [&](int right) {
            const Vector3 ratio = ArmRatio(right);
            return std::abs(ratio.x - targets[right].x) <= 0.1f && std::abs(ratio.y - targets[right].y) <= 0.1f;
        });
        co_await NextFrame();
        if (home) {
            Check();
            break;
        }
        if (skipInput()) {
            break;
        }
    }
}

// Changes the input in place, in two phases only; in the others the player's input passes through
// untouched.
void TutorialBasic::ArmInput(Vector3& input, int right, Vector3 currentPos) {
    // The mouse moves both arms together, which cannot spread them. So that a keyboard's player can, the left arm
    // follows the keys of the left stick, which the picture lights, as a pad's left stick moves it.
    if (_phase == ePhase::ArmLRTut && right == kLeft && easyCtrl()) {
        if (const Vector2 keys = ControlManager::Instance()->GetStick(0, kLeft); keys != Vector2::zero) {
            input = {keys.x, keys.y, input.z};
        }
        return;
    }
    // On touch an arm is led only while its finger gesture has it reaching. Otherwise the input
    // stands and this arm's cycle does not advance.
    if (_phase != ePhase::TutScissor || (TouchOn() && !UITouchToStick::Instance()->GetArmStreaching(right))) {
        return;
    }
    const InputPlayer::eInputFlags guardFlag =
        right ? InputPlayer::eInputFlags::ProhibitGuardR : InputPlayer::eInputFlags::ProhibitGuardL;
    const Ref<AttackSensorScissor> sensor = _myBody->armController()->GetAttackSensorScissor(right);
    // The claw is on the target: zero input holds it there, and guarding is allowed again. The
    // zeroed timer is what IsCastHit looks for.
    if (sensor && sensor->castHit != AttackSensorScissor::eScissorHit::None) {
        input = {};
        armTimer[right] = 0;
        if (inputPlayer) {
            inputPlayer->ClearFlag(guardFlag);
        }
        return;
    }
    // The arm alternates between drawing back and reaching. The timer runs at half speed while
    // reaching, so at one call per step a reach lasts about two seconds and a withdrawal about
    // one.
    armTimer[right] += armZState[right] ? Time::kStepSeconds / 2 : Time::kStepSeconds;
    if (armTimer[right] > 1) {
        armTimer[right] = 0;
        armZState[right] = !armZState[right];
    }
    // Until the first touch, and afterwards while the last touch is less than 5 s old, the arm is
    // steered to x 0.5 and y 0.54: from x 0.3 the input is 0.2. Depth gets full input either way,
    // so at z 0.4 it is 1 when reaching and -1 when drawing back. Later on just the reach is
    // forced, and the player aims.
    if (firstHit || armNotHitTimer[right] < 5) {
        const float z = (armZState[right] ? 1.0f : 0.0f) - currentPos.z;
        input = {0.5f - currentPos.x, 0.54f - currentPos.y, z < 0 ? -1.0f : 1.0f};
    } else if (armZState[right]) {
        input.z = 1;
    }
    if (inputPlayer) {
        inputPlayer->SetFlag(guardFlag);
    }
}

}  // namespace zentrox
