/*
 * Runs the gadget lesson as four steps in a fixed order: swing, tire the right arm, pick up,
 * throw. The swing step stores both gadgets in _gadgets, and the later steps and the final
 * re-equip work on those same two, so it has to come first. Hits reach the lesson through a static
 * call that lowers swordCount, which the swing loop polls once a frame. Two flags steer the player
 * from inside the steps: rightPunching takes over the right arm, and prohibitedEquip holds back
 * equipping until the pickup step. A skip stops the routine midway, so TutSkip resets those fields
 * itself.
 */
#include "battle/tutorial/tutorial_weapon.h"

#include <array>
#include <cmath>

#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "gadgets/gadget.h"
#include "input/ai/input_ai_teacher.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "input/player/input_player.h"
#include "touch/layouts/sign_layout.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialWeapon);

namespace {

constexpr float kHitGap = 0.5f;
/// Left of the touch arm's time to fetch the fallen gadget, from which the lesson puts the gadget in its claw.
constexpr float kHandOverSeconds = 2;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr std::array kSwingButtons{
    eBUTTONS::LStickUp,    eBUTTONS::LStickRight, eBUTTONS::LStickDown, eBUTTONS::LStickLeft, eBUTTONS::RStickUp,
    eBUTTONS::RStickRight, eBUTTONS::RStickDown,  eBUTTONS::RStickLeft, eBUTTONS::RT,         eBUTTONS::LT};

// Null when no tutorial runs or when it is a different lesson, so the static functions below can
// be called in ordinary battles too.
Ref<TutorialWeapon> Running() { return Tutorial::InstanceIfExist().As<TutorialWeapon>(); }

std::string Words(std::string_view key) { return Localization::Get(key); }

Ref<UITouchToStickScreenEasy1> EasyLayout() {
    const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(0);
    return touch ? touch->currentScreen().As<UITouchToStickScreenEasy1>() : nullptr;
}

}  // namespace

// True only during the swing step: swordCount starts at 0, is set to 5 there, and goes back to 0
// when the step ends or is skipped.
bool TutorialWeapon::swordDamageTutorial() {
    const Ref<TutorialWeapon> lesson = Running();
    return lesson && lesson->swordCount > 0;
}

void TutorialWeapon::DecrimentSowrd() {
    const Ref<TutorialWeapon> lesson = Running();
    const float now = Time::now();
    if (lesson && now - lesson->_swordHitTime > kHitGap) {
        lesson->_swordHitTime = now;
        --lesson->swordCount;
    }
}

void TutorialWeapon::ListFields(FieldList& fields) {
    TutorialWithTeacher::ListFields(fields);
    fields.Add("_dummyTarget", _dummyTarget);
    fields.Add("_swordPos", _swordPos);
    fields.Add("_staminaArrow", _staminaArrow);
}

void TutorialWeapon::ArmInput(Vector3& input, int right, Vector3 currentPos) {
    TutorialWithTeacher::ArmInput(input, right, currentPos);
    if (right == kRight && rightPunching) {
        // Runs after the base class, so the punch wins over the resting stance. Sideways it pushes
        // at full strength towards x = 1, in height it closes the gap to 0.95, and the z push is
        // capped at -2: from z = 0 the gap of -10 becomes -2, and it stays -2 until z falls below
        // -8.
        input = {std::copysign(1.0f, 1 - currentPos.x), 0.95f - currentPos.y,
                 std::clamp(-10 - currentPos.z, -2.0f, 1.0f)};
    }
}

Routine TutorialWeapon::TutorialExec() {
    co_await TutPrepare();
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        // Set for the swing step only; SwingStep clears it at its end, and TutSkip does so when
        // the lesson is cut short.
        teacher->SetFlag(CreatureBody::BodyFlags::HideDamage);
    }
    co_await SwingStep();
    co_await NextWait();
    co_await StaminaStep();
    co_await ReadWait();
    co_await PickupStep();
    co_await NextWait();
    co_await ThrowStep();
    co_await WaitForSec();

    ClearButtonBlight();
    FreezeMyPosition(false);
    FreezeTeacherPosition(false);
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        teacher->mainRigidbody()->SetFrozenAxes(FrozenAxes::None);
    }
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    co_await Seconds(2);

    co_await TutFinish();
    SetText(Words("TUT_W_TOWIN"));
    // Started rather than awaited, so each hand waits for its own gadget and one that cannot be
    // held yet does not delay the other or the closing text.
    StartRoutine(MyEquip(kLeft));
    StartRoutine(MyEquip(kRight));
    co_await Seconds(5);
    SetText({});
}

Routine TutorialWeapon::SwingStep() {
    if (inputAiTeacher) {
        inputAiTeacher->SetArmPose(kLeft, {0.5f, 0.5f, 0});
        inputAiTeacher->SetArmPose(kRight, {0.5f, 0.5f, 0});
    }
    SetModelDisplayMode(PadModelDisplayMode::Man);
    co_await NextFrame();
    SetText(Words("TUT_W_WEAPON"));
    co_await ReadWait();

    const Ref<ArmController> arms = _myBody->armController();
    for (int hand = kLeft; hand <= kRight; ++hand) {
        // Remembered now because the gadgets leave the claws later, when the arm controller can no
        // longer name them. DontDestroy is set since the pickup, the throws and the final re-equip
        // need the same objects.
        _gadgets[hand] = arms->GetGadget(hand);
        if (_gadgets[hand]) {
            _gadgets[hand]->SetFlag(eGadgetFlags::DontDestroy);
        }
    }

    const bool touch = UITouchToStick::isActive();
    const std::string instruction = Words(touch ? "TUT_W_SWORD_ARM_TOUCH" : "TUT_W_SWORD_ARM");
    // A swing is a finger held down and dragged across and back, not a tap or a flick.
    if (touch) {
        SetShakePettern(SHAKE_PETTERN::SWING);
    } else {
        SetButtonBlight(kSwingButtons, BLINK_PETTERN::CONTINUOUS);
    }
    swordCount = kSwingCount;
    const Ref<CreatureBody> dummy = _dummyTarget ? _dummyTarget->GetComponentInChildren<CreatureBody>() : nullptr;
    if (dummy && _myBody->voskAi()) {
        _myBody->voskAi()->SetTargetBody(dummy);
    }
    // -1 matches no count inside the loop, so the first pass writes the text with 0 of 5. After
    // that it is rewritten only on a change: two hits leave swordCount at 3 and show 2 of 5.
    int shown = -1;
    while (swordCount > 0) {
        if (shown != swordCount) {
            shown = swordCount;
            SetText(Format(instruction, kSwingCount - swordCount, kSwingCount));
        }
        if (skipInput()) {
            break;
        }
        co_await NextFrame();
    }
    // A skip can leave hits outstanding; zero makes swordDamageTutorial answer false from here on.
    // The loop also ends before it can show the last hit, so the full 5 of 5 is written below.
    swordCount = 0;
    SetShakeLoopStop(true);
    SetText(Format(instruction, kSwingCount, kSwingCount));
    Check();

    if (!_dummyTarget) {
        co_await NextWait();
    } else {
        // The colliders go off first so that the floor does not stop the dummy as it sinks.
        for (const Ref<Collider>& collider : _dummyTarget->GetComponentsInChildren<Collider>(true)) {
            collider->SetEnabled(false);
        }
        const Vector3 start = _dummyTarget->transform().position();
        // Ratio grows by the frame time, so the dummy drops 5 units in one second. The target is
        // tested again on each pass because it may vanish during a wait.
        for (float ratio = 0; ratio < 1 && _dummyTarget;) {
            ratio = std::min(1.0f, ratio + Time::delta());
            _dummyTarget->transform().SetPosition(start + Vector3{0, -5, 0} * ratio);
            co_await NextFrame();
        }
        if (dummy) {
            dummy->KillSilent();
        }
        if (_myBody->voskAi()) {
            _myBody->voskAi()->SetTargetBody(nullptr);
        }
        if (_dummyTarget) {
            _dummyTarget->SetActive(false);
        }
    }
    SetModelDisplayMode(PadModelDisplayMode::None);
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        teacher->ClearFlag(CreatureBody::BodyFlags::HideDamage);
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
}

Routine TutorialWeapon::StaminaStep() {
    if (const Ref<ParameterHolder> params = _myBody->paramH()) {
        params->SetEndurance(0.2f);
    }
    const Ref<CreatureBody> teacher = teacherBody();
    const Ref<RigidBody> teacherRigid = teacher ? teacher->mainRigidbody() : nullptr;
    Vector3 target = teacherRigid ? teacherRigid->position() + Vector3{0, 0.5f, 0} : Vector3{};
    const bool firstKind = _spawner && _spawner->playerInfos().size() > 1 &&
                           _spawner->playerInfos()[1].creatureType == static_cast<eCreatureType>(0);
    // Only z is fixed; x and the raised height come from where the teacher stands now. The size
    // check above has to come before entry 1 is read.
    target.z = firstKind ? 6.1f : 5.6f;
    rightPunching = true;
    co_await Seconds(2);
    if (teacherRigid) {
        co_await LerpPosition(teacherRigid, teacherRigid->position(), target, 2, true, 30);
    }

    _myBody->transform().SetRotation(Quaternion::identity);
    if (inputPlayer) {
        inputPlayer->SetFlag(InputPlayer::eInputFlags::ProhibitGuardR);
    }
    const Ref<ArmController> arms = _myBody->armController();
    const Ref<PhysicsRotationSyncerArm> rightArm = arms->GetArmPhysics(kRight);
    if (inputAiTeacher) {
        inputAiTeacher->SetArmPose(kLeft, {1, 0.1f, 0.5f});
    }
    co_await NextWait();

    // Stays set through the whole drain and the wait after it, and is released only once the
    // gadget is out of the claw and the stamina text is due.
    rightArm->stopRecov = true;
    HidePadGui();
    if (inputAiTeacher) {
        inputAiTeacher->SetGuarding(kLeft, true);
    }
    // Far enough in the past that the first punch is requested at once; later ones need 1.5 s
    // since the last request and an arm that is not already punching.
    float lastRequest = -100;
    while (arms->GetGadget(kRight)) {
        const float now = Time::now();
        if (!rightArm->isPunching() && now - lastRequest > 1.5f && inputPlayer) {
            lastRequest = now;
            inputPlayer->RequestPunching(kRight);
        }
        // NextWait left the text empty, so this branch runs when stamina first drops below full.
        // The text it sets then keeps it from running again.
        if (rightArm->stamina() < 1 && _3dtext && _3dtext->text().empty()) {
            if (_staminaArrow) {
                _staminaArrow->SetActive(true);
            }
            SetText(Words("TUT_W_HIT"));
        }
        if (skipInput()) {
            break;
        }
        co_await NextFrame();
    }
    if (inputAiTeacher) {
        inputAiTeacher->SetGuarding(kLeft, false);
    }
    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitGuardR);
    }
    // Hands the right arm back before the wait, otherwise ArmInput would go on punching through
    // it.
    rightPunching = false;
    co_await NextWait();

    rightArm->stopRecov = false;
    SetText(Words("TUT_W_STAMINA"));
    if (_staminaArrow) {
        _staminaArrow->SetActive(true);
    }
}

Routine TutorialWeapon::PickupStep() {
    const Ref<ArmController> arms = _myBody->armController();
    // The drain left this arm tired; full stamina lets it hold the gadget it is about to fetch.
    arms->SetArmStamina(kRight, 1);
    if (_staminaArrow) {
        _staminaArrow->SetActive(false);
    }
    // Null for pad and keyboard, and also for a touch player on another screen. In those cases the
    // loop below offers the gadget to the claw at once.
    const Ref<UITouchToStickScreenEasy1> easy = UITouchToStick::isActive() ? EasyLayout() : nullptr;
    if (UITouchToStick::isActive()) {
        SetText(Words("TUT_T_PICKUP_TOUCH"));
        // The right arm fetches it with a flick towards the middle, which its finger shows.
        if (easy) {
            easy->SetPickupOverride(_gadgets[kRight]);
            SetShakePettern(SHAKE_PETTERN::FLICK_IN);
        }
    } else {
        // A pad's claws pick up with the shoulder buttons, the keyboard's with the keys that also throw.
        const bool isOnPad = ControlManager::controlDevice() == eControlDevice::Pad;
        const auto pickup = [isOnPad](int hand) { return isOnPad ? ShoulderOf(hand) : FaceButtonOf(hand); };
        SetText(Format(Words("TUT_W_PICKUP"), GetButtonString(pickup(kLeft)), GetButtonString(pickup(kRight))));
    }
    // isProhibitedEquip has answered true since the lesson began, so the gadget dropped in the
    // last step stays down until the pickup has been explained.
    prohibitedEquip = false;

    const Ref<Gadget> sword = _gadgets[kRight];
    const Ref<AttackSensorScissor> claw = arms->GetAttackSensorScissor(kRight);
    while (sword && !sword->isEquiped()) {
        // The pad's and the keyboard's claws are handed the gadget at once. A touch player's arm is sent for it, and
        // is handed it in the last seconds of its fetch if it has not reached it by then.
        const float fetching = easy ? easy->GetPickupTimer(kRight) : 0;
        // With the easy layout, a timer of 3 s still leaves the arm to fetch, and 1.9 s hands the
        // gadget over. The test for more than 0 keeps a timer at zero from passing as the last
        // seconds.
        if (claw && (!easy || (fetching > 0 && fetching < kHandOverSeconds))) {
            claw->hitGadget = sword;
        }
        if (_swordPos && sword->mainRigidbody()) {
            // Pulls like a spring: the push equals the offset, so 2 units away gives an
            // acceleration of 2, fading to nothing at the marker. It is applied once per physics
            // step, which is why the loop waits with NextStep instead of NextFrame.
            sword->mainRigidbody()->AddForce(_swordPos->position() - sword->mainRigidbody()->position(),
                                             Push::Acceleration);
        }
        if (skipInput()) {
            break;
        }
        co_await NextStep();
    }
    if (easy) {
        SetShakePettern(SHAKE_PETTERN::NONE);
        easy->SetPickupOverride(nullptr);
    }
    Check();
}

Routine TutorialWeapon::ThrowStep() {
    const Ref<ArmController> arms = _myBody->armController();
    for (int hand = kLeft; hand <= kRight; ++hand) {
        // Both hands need their gadget before a throw can be asked for. MyEquip returns at once
        // for a hand that still holds its own, and otherwise gives it back, for instance when the
        // pickup was skipped.
        arms->SetArmStamina(hand, 1);
        co_await MyEquip(hand);
    }
    for (int hand = kRight; hand >= kLeft; --hand) {
        // A throw is a flick outwards by a finger that landed on the hand's gadget button, which is lit, and which
        // lies where the guard stick's highlight goes.
        if (UITouchToStick::isActive()) {
            SetButtonBlight(ShoulderOf(hand), BLINK_PETTERN::CONTINUOUS);
            SetShakePettern(hand == kRight ? SHAKE_PETTERN::FLICK_OUT_R : SHAKE_PETTERN::FLICK_OUT_L);
            SetText(Words("UI_TOUCH_THROW"));
        } else {
            SetButtonBlight(hand == kRight ? std::span<const eBUTTONS>(ThrowButtonsRight)
                                           : std::span<const eBUTTONS>(ThrowButtonsLeft),
                            BLINK_PETTERN::CONTINUOUS);
            SetText(Format(Words("TUT_THROW"), Localization::GetLeftOrRight(hand), GetButtonString(ThrowButton[hand])));
        }
        // Passes straight on when the hand has no gadget; a skip moves on with the gadget still
        // held.
        while (_gadgets[hand] && _gadgets[hand]->isEquiped() && !skipInput()) {
            co_await NextFrame();
        }
        SetShakePettern(SHAKE_PETTERN::NONE);
    }
    Check();
    co_await WaitForSec();
}

Routine TutorialWeapon::MyEquip(int i) {
    const Ref<Gadget> gadget = _gadgets[i];
    if (!gadget || gadget->isEquiped()) {
        co_return;
    }
    // Both references are tested again after each wait, as the gadget or the body may be gone by
    // then. It also stops once the gadget is equipped by other means, such as the player picking
    // it up first.
    while (gadget && _myBody) {
        const Ref<ArmController> arms = _myBody->armController();
        if (gadget->CanEquip(arms->GetAttackSensorScissor(i))) {
            arms->Equip(gadget, i, true);
            co_return;
        }
        if (gadget->isEquiped()) {
            co_return;
        }
        co_await NextFrame();
    }
}

// Reached from the end of the lesson and, because the base TutSkip calls it virtually, from a skip
// as well, so both lead to a fight with the same values. The values are set before the base part,
// which waits before it returns.
Routine TutorialWeapon::TutFinish() {
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        if (const Ref<ParameterHolder> params = teacher->paramH()) {
            params->SetApplyMass(0.5f);
        }
    }
    if (_myBody && _myBody->paramH()) {
        _myBody->paramH()->SetEndurance(3);
    }
    co_await TutorialWithTeacher::TutFinish();
}

void TutorialWeapon::TutSkip() {
    // The base call comes first because it stops the lesson routine; a step still running could
    // otherwise set these fields again.
    TutorialWithTeacher::TutSkip();
    prohibitedEquip = false;
    rightPunching = false;
    swordCount = 0;
    if (_myBody && _myBody->voskAi() && _myBody->voskAi()->targetBody()) {
        _myBody->voskAi()->SetTargetBody(nullptr);
    }
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        teacher->ClearFlag(CreatureBody::BodyFlags::HideDamage);
    }
    if (_dummyTarget) {
        if (const Ref<CreatureBody> dummy = _dummyTarget->GetComponentInChildren<CreatureBody>(true)) {
            dummy->KillSilent();
        }
    }
}

}  // namespace zentrox
