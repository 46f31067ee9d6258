/*
 * Teaches the claws in two parts: the player stretches an arm for three seconds in total, then
 * knocks a gadget out of the teacher's claws. TutorialExec runs both in order, while SetArmPose,
 * started beside it, poses the teacher as soon as its input exists. The teacher's triggers are
 * held from the start and it steps in between the parts, so the second depends on both. At the end
 * the player is free to move and TutFinish takes over.
 */
#include "battle/tutorial/tutorial_scissor.h"

#include <algorithm>

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "framework/localization/localization.h"
#include "input/ai/input_ai_teacher.h"
#include "input/pictures/pad_model.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialScissor);

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr float kStretched = 0.9f;  ///< of an arm's reach, from which the stretch counts
constexpr float kStretchSeconds = 3;
constexpr float kStepBack = 4.6f;

std::string Words(std::string_view key) { return Localization::Get(key); }

}  // namespace

Routine TutorialScissor::SetArmPose() {
    // This runs beside the lesson, and the spawner or its teacher input may not be there yet. The
    // two poses mirror each other about the middle, 0.1 and 0.9.
    co_await Until([this] { return _spawner && _spawner->inputTeacher; });
    _spawner->inputTeacher->SetArmPose(kLeft, {0.1f, 0.75f, 0});
    _spawner->inputTeacher->SetArmPose(kRight, {0.9f, 0.75f, 0});
}

Routine TutorialScissor::TutorialExec() {
    StartRoutine(SetArmPose());
    co_await TutPrepare();
    const bool touch = UITouchToStick::isActive();

    // The teacher keeps its claws shut on its gadgets.
    inputAiTeacher->SetTrigger(kLeft, true);
    inputAiTeacher->SetTrigger(kRight, true);
    SetPadVisible(true);
    co_await NextFrame();

    // Formatted in two passes. This one fills in the words and button names and puts "{0}" and
    // "{1}" back as they are, so the counter only has to fill in the numbers.
    const std::string format = touch ? Format(Words("LESSON_COUNTER"), Words("UI_TOUCH_STREACH_BUTTON"), "{0}", "{1}")
                                     : Format(Words("TUT_T_STREACH"), "{0}", "{1}", GetButtonString(eBUTTONS::LT),
                                              GetButtonString(eBUTTONS::RT));
    // On the touch screen an arm reaches out with a flick up on its half, which the fingers show: no button lights.
    if (touch) {
        SetShakePettern(SHAKE_PETTERN::STREACH);
    } else {
        if (useMotionController()) {
            SetShakePettern(SHAKE_PETTERN::SHOULDER);
        }
        SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::CONTINUOUS);
    }
    // At 1.27 s this shows 1.3 against 3.0. The whole is written out as text, so it has to change
    // together with kStretchSeconds.
    const auto counter = [&](float time) { return Format(format, Format("{0:F1}", time), "3.0"); };
    SetText(counter(0));

    // Stretching: one arm or both, 3 s in all.
    const Ref<ArmController> arms = _myBody->armController();
    float time = 0;
    while (true) {
        if (skipInput()) {
            Check();
            co_await NextWait();
            break;
        }
        co_await NextFrame();
        // One arm at 0.9 of its reach is enough, and two count no faster. Ratios of 0.95 and 0.2
        // add time; 0.5 and 0.8 keep the time gathered so far and let the picture move again.
        if (arms->GetArmRatio(kLeft).z < kStretched && arms->GetArmRatio(kRight).z < kStretched) {
            SetShakeLoopStop(false);
            continue;
        }
        // Capped so that the counter does not run past its goal: 2.99 s plus a frame of 0.02 s
        // shows 3.0 and ends the part.
        time = std::min(time + Time::delta(), kStretchSeconds);
        if (touch) {
            SetShakeLoopStop(true);
        }
        SetText(counter(time));
        if (time >= kStretchSeconds) {
            SetShakePettern(SHAKE_PETTERN::NONE);
            Check();
            co_await NextWait();
            break;
        }
    }

    // The teacher steps in, so that the held claws reach its gadgets.
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        const Ref<RigidBody> body = teacher->mainRigidbody();
        // The step goes 4.6 along the world's minus z, whichever way the teacher faces: from z = 6
        // it ends at 1.4. It is awaited, so the next words come after it.
        co_await LerpPosition(body, body->position(), body->position() - Vector3{0, 0, kStepBack}, 4, false, 20);
    }

    SetText(Words("TUT_T_STREACH_SCISSOR"), 1);
    if (!touch) {
        SetButtonBlight(std::array{eBUTTONS::LB, eBUTTONS::RB}, BLINK_PETTERN::CONTINUOUS);
    }
    co_await NextFrame();
    SetText(touch ? Words("UI_TOUCH_SCISSOR") : ButtonStrings::GetButtonGlyphsRemaped(Words("TUT_T_PARRY")));

    // A gadget knocked out of either claw ends the part.
    while (inputAiTeacher->GetGadget(kLeft) && inputAiTeacher->GetGadget(kRight) && !skipInput()) {
        co_await NextFrame();
    }
    Check();
    // Both arms stop guarding, whichever claw lost its gadget and also after a skip.
    inputAiTeacher->SetGuarding(kLeft, false);
    inputAiTeacher->SetGuarding(kRight, false);
    co_await NextWait();

    ClearButtonBlight();
    // The holds on position and walking are lifted before TutFinish, so the player can move while
    // it runs.
    FreezeMyPosition(false);
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    co_await TutFinish();
    SetText(Words("TUT_W_TOWIN"));
    co_await Seconds(5);
    SetText({});
}

}  // namespace zentrox
