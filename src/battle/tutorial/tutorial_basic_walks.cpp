// The basic lesson's walking: to the sides, turning, the camera, the dash, forward and back.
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
#include "touch/glyphs/button_strings.h"
#include "touch/layouts/sign_layout.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

using namespace basic_lesson;

namespace {

/// On the keyboard a walk is held on the keys of the left stick, W A S D, as the controls page lists them, and not
/// tapped on the arrows as a pad's d-pad is.
eBUTTONS KeyOf(eBUTTONS direction) {
    // Only left, right and up are named. Any other value comes out as the down key, DirecDown
    // among them, so an unrelated button would be shown as down and not refused.
    switch (direction) {
        case eBUTTONS::DirecLeft:
            return eBUTTONS::LStickLeft;
        case eBUTTONS::DirecRight:
            return eBUTTONS::LStickRight;
        case eBUTTONS::DirecUp:
            return eBUTTONS::LStickUp;
        default:
            return eBUTTONS::LStickDown;
    }
}

// Reads one axis, by sign alone and with no dead zone. A stick at (-0.3, 0.8) therefore points
// both left and up, and a stick at rest points nowhere.
bool PointsTo(eBUTTONS direction, Vector2 stick) {
    switch (direction) {
        case eBUTTONS::DirecLeft:
            return stick.x < 0;
        case eBUTTONS::DirecRight:
            return stick.x > 0;
        case eBUTTONS::DirecUp:
            return stick.y > 0;
        default:
            return stick.y < 0;
    }
}

Vector2 WalkKeys() { return ControlManager::Instance()->GetStick(0, kLeft); }

std::string Glyph(eBUTTONS button) { return ButtonStrings::GetButtonGlyph(button); }

/// How to walk, over the way to go.
std::string WalkWords(std::string_view way) {
    const std::string how = ControlManager::IsEasyControl(0)
                                ? Format(Words("TUT_WALK_KEYS"), Glyph(eBUTTONS::LStickUp), Glyph(eBUTTONS::LStickLeft),
                                         Glyph(eBUTTONS::LStickDown), Glyph(eBUTTONS::LStickRight))
                                : Words("TUT_WALK_AUTO");
    return how + "\n" + Words(way);
}

// Picks what the picture lights: the walking key under easy control, otherwise the direction
// button itself. HoldWalk takes the direction button in both cases, so callers use this for the
// picture only.
eBUTTONS ShownWay(eBUTTONS direction) { return ControlManager::IsEasyControl(0) ? KeyOf(direction) : direction; }

}  // namespace

// Waits until the walk has gone on for the given seconds in total. Frames without walking leave
// the count as it stands and do not reset it: of 1 s, walking 0.6 s, pausing, then walking 0.4 s
// is enough. Without an input player the HUD direction counts as not walking.
Routine TutorialBasic::HoldWalk(eBUTTONS button, float seconds) {
    const bool left = button == eBUTTONS::DirecLeft;
    float movetime = seconds;
    for (bool first = true;; first = false) {
        bool walking = inputPlayer && inputPlayer->hudDirectionButton() == button;
        if (TouchOn()) {
            walking = left ? MoveStick().x < 0 : MoveStick().x > 0;
        } else if (easyCtrl()) {
            // Either source will do: the direction the input player already reports, or the keys
            // held now.
            walking = walking || PointsTo(button, WalkKeys());
        }
        if (walking) {
            movetime -= Time::delta();
        }
        // The first pass cannot end the wait, so a skip seen in the very frame the step starts
        // does not pass over it. At least one frame goes by in every call.
        if (!first && (skipInput() || movetime <= 0)) {
            break;
        }
        co_await NextFrame();
    }
}

Routine TutorialBasic::WalkSide(eBUTTONS button, bool left) {
    SetText(WalkWords(left ? "TUT_WALK_AUTO_L" : "TUT_WALK_AUTO_R"));
    SetButtonBlight(ShownWay(button), BLINK_PETTERN::OFF_AND_ON);
    co_await WaitForSec();
    co_await HoldWalk(button, 1);
    Check();
    // After the left walk the light stays on, because TutMoveLR goes on to light the controls for
    // stopping. Nothing follows the right walk there, so its light is put out here.
    if (!left) {
        ClearButtonBlight();
    }
    co_await WaitForSec();
    ClearCheck();
    SetText({});
}

// Walks left, stops, then walks right. Stopping is a step of its own because a walk can outlast
// the press, held as the input player's auto direction, and each kind of control ends it in its
// own way.
Routine TutorialBasic::TutMoveLR() {
    _phase = ePhase::WalkingWait;
    SetProhibitWalking(ePROHIBIT_WALK::DASH | ePROHIBIT_WALK::ROT);
    co_await WalkSide(eBUTTONS::DirecLeft, true);
    co_await WaitForSec();

    _phase = ePhase::Walking;
    if (TouchOn()) {
        SetButtonBlight(eBUTTONS::Num, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_WALK_TOUCH_STOP"));
        co_await WaitForSec();
        // Both axes have to be at zero here, so sliding the finger from left to up does not count
        // as stopping.
        while (MoveStick() != Vector2{} && !skipInput()) {
            co_await NextFrame();
        }
    } else if (easyCtrl()) {
        SetButtonBlight(KeyOf(eBUTTONS::DirecLeft), BLINK_PETTERN::CONTINUOUS);
        SetText(Format(Words("TUT_WALK_KEYS_STOP"), Glyph(KeyOf(eBUTTONS::DirecLeft))));
        co_await WaitForSec();
        // The keys and the auto direction can each keep the body going left, so the step ends only
        // when both have let go. The input player is looked up on each call, and losing it leaves
        // the keys alone to decide.
        const auto walksLeft = [&] {
            return PointsTo(eBUTTONS::DirecLeft, WalkKeys()) ||
                   (inputPlayer && HasFlag(inputPlayer->autoDirection(), eDIRECTION::LEFT_MASK));
        };
        while (walksLeft() && !skipInput()) {
            co_await NextFrame();
        }
    } else {
        SetButtonBlight(std::array{eBUTTONS::DirecRight, eBUTTONS::DirecUp, eBUTTONS::DirecDown},
                        BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_WALK_STOP"));
        co_await WaitForSec();
        // Only the bits of LEFT_MASK are tested. The step ends once none of them is set, even if
        // another direction has taken their place, which is why the three other directions are
        // lit.
        while (inputPlayer && (inputPlayer->autoDirection() & eDIRECTION::LEFT_MASK) != eDIRECTION::NONE &&
               !skipInput()) {
            co_await NextFrame();
        }
    }
    Check();
    ClearButtonBlight();
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    co_await WaitForSec();

    co_await WalkSide(eBUTTONS::DirecRight, false);
}

// Asks for one second of turning in total, counted while armRot is not zero. Pauses keep the time
// already gathered, and the sign of the turn is not looked at.
Routine TutorialBasic::TutTurning() {
    SetProhibitWalking(ePROHIBIT_WALK::AUTO | ePROHIBIT_WALK::SIXAXIS);
    if (inputPlayer) {
        // Drops an auto direction left over from an earlier step, so that this one does not begin
        // with a walk still set.
        inputPlayer->SetAutoDirection(eDIRECTION::NONE);
    }
    if (TouchOn()) {
        SetButtonBlight(eBUTTONS::RStickRight, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("UI_TOUCH_TURN"));
        SetShakePettern(SHAKE_PETTERN::ROT_LEFT);
    } else {
        SetModelDisplayMode(PadModelDisplayMode::Man);
        SetShakePettern(SHAKE_PETTERN::LEFT);
        if (ControlManager::controlDevice() == eControlDevice::Pad) {
            SetButtonBlight(std::array{eBUTTONS::RStickLeft, eBUTTONS::LStickLeft}, BLINK_PETTERN::CONTINUOUS);
        } else {
            // The mouse carries both arms past their reach, which turns the body; the keys of the left stick walk,
            // so the picture shows the mouse alone.
            SetButtonBlight(std::array{eBUTTONS::RStickRight}, BLINK_PETTERN::CONTINUOUS);
        }
        SetText(ArmWords("TUT_ROT_L"));
    }
    float rottime = 1;
    for (bool first = true;; first = false) {
        const bool turning = inputPlayer && inputPlayer->armRot() != 0;
        if (turning) {
            rottime -= Time::delta();
        } else {
            ClearPadTime();
        }
        // The picture follows the player: its loop is stopped while the body turns and released
        // when the turn breaks off. ClearPadTime above runs on each frame without a turn.
        SetShakeLoopStop(turning);
        if (!first && (skipInput() || rottime <= 0)) {
            break;
        }
        co_await NextFrame();
    }
    Check();
    // A skip can end the loop with no turn going on, which leaves the picture's loop released.
    // Stopping it here gives both endings the same state.
    SetShakeLoopStop(true);
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    SetShakePettern(SHAKE_PETTERN::NONE);
    co_await WaitForSec();
}

// The sign picks the way that counts, since input times sign is above zero only when the two
// agree. With sign -1, an input of -0.3 gives 0.3 and counts, while 0.3 gives -0.3 and does not.
// Half a second in total is needed, and unlike in HoldWalk a skip works from the first frame.
Routine TutorialBasic::TurnCamera(float sign) {
    float time = 0.5f;
    for (bool first = true;; first = false) {
        if (inputPlayer && inputPlayer->manualInputRotY() * sign > 0) {
            time -= Time::delta();
        }
        if (skipInput() || (!first && time <= 0)) {
            break;
        }
        co_await NextFrame();
    }
}

Routine TutorialBasic::CameraLR() {
    SetText(Format(Words("TUT_CAMERA_R"), GetButtonString(eBUTTONS::RStick)));
    SetButtonBlight(eBUTTONS::RStick, BLINK_PETTERN::CONTINUOUS);
    co_await TurnCamera(1);
    co_await NextWait();

    SetText(Format(Words("TUT_CAMERA_L"), GetButtonString(eBUTTONS::LStick)));
    SetButtonBlight(eBUTTONS::LStick, BLINK_PETTERN::CONTINUOUS);
    co_await TurnCamera(-1);
    SetShakePettern(SHAKE_PETTERN::NONE);
    ClearButtonBlight();
    Check();
    co_await NextWait();
    // The lock-on comes only after the turning input is back at zero and one more wait has passed.
    // A skip does not shorten this loop; the player has to let go.
    while (inputPlayer && inputPlayer->manualInputRotY() != 0) {
        co_await NextFrame();
    }
    co_await NextWait();
    if (inputPlayer) {
        inputPlayer->LockOn();
    }
    ClearCheck();
}

Routine TutorialBasic::TutDush(eBUTTONS dashDirection) {
    SetProhibitWalking(ePROHIBIT_WALK::ROT);
    if (easyCtrl()) {
        SetButtonBlight(std::array{KeyOf(dashDirection), eBUTTONS::FaceDown}, BLINK_PETTERN::OFF_AND_ON);
        SetText(Format(Words("TUT_DASH_KEYS"), Glyph(KeyOf(dashDirection)), Glyph(eBUTTONS::FaceDown)));
    } else {
        SetButtonBlight(dashDirection, BLINK_PETTERN::OFF_AND_ON);
        SetText(Words("TUT_DASH"));
    }
    while (!(inputPlayer && inputPlayer->isDash()) && !skipInput()) {
        co_await NextFrame();
    }
    Check();
    // The input player tells that a dash was asked for, and the body tells when it is over. The
    // check mark shows at the first, but the step goes on only after the second.
    while (_myBody->isDash() && !skipInput()) {
        co_await NextFrame();
    }
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    ClearButtonBlight();
    co_await WaitForSec();
    // A walk direction can be held in two places, the input player and the easy touch screen, so
    // both are cleared before the next step. Other touch screens fail the cast and are left alone.
    if (inputPlayer) {
        inputPlayer->SetAutoDirection(eDIRECTION::NONE);
    }
    if (TouchOn()) {
        if (const Ref<UITouchToStickScreenEasy1> easy =
                UITouchToStick::Instance()->voskScreen().As<UITouchToStickScreenEasy1>()) {
            easy->WalkStop();
        }
    }
}

Routine TutorialBasic::TutMoveFB() {
    const Ref<CreatureBody> teacher = teacherBody();
    if (teacher) {
        const Vector3 apart = teacher->transform().position() - _myBody->transform().position();
        // Height is left out, and squares are compared to spare the root. A teacher 6 and 7 units
        // away on the two axes gives 36 + 49 = 85, below 100, so the player walks back first; 6
        // and 9 give 117 and go straight to the forward walk.
        if (apart.x * apart.x + apart.z * apart.z < kNearTeacher * kNearTeacher) {
            co_await TutMoveBackward();
        }
    }
    co_await TutMoveForward();
    SetText({});
}

Routine TutorialBasic::TutMoveBackward() {
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    SetText(WalkWords("TUT_WALK_AUTO_B"));
    SetButtonBlight(ShownWay(eBUTTONS::DirecDown), BLINK_PETTERN::OFF_AND_ON);
    co_await WaitForSec();
    co_await HoldWalk(eBUTTONS::DirecDown, 1);
    ClearButtonBlight();
    Check();
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    co_await WaitForSec();
}

// Time counts as soon as the words appear, with no wait before it, and half a second is enough.
// The text is still up on return; TutMoveFB clears it.
Routine TutorialBasic::TutMoveForward() {
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    SetText(WalkWords("TUT_WALK_AUTO_F"));
    SetButtonBlight(ShownWay(eBUTTONS::DirecUp), BLINK_PETTERN::OFF_AND_ON);
    co_await HoldWalk(eBUTTONS::DirecUp, 0.5f);
    ClearButtonBlight();
    co_await WaitForSec();
}

}  // namespace zentrox
