/*
 * Teaches the player to switch the camera between enemies, then to reset it or, with the touch
 * controls, to tap a gadget. After the shared preparation the steps run in a fixed order, and a
 * switch is judged by comparing the camera's target with the one remembered as the step began. The
 * touch branch has one switch and the tap in place of the second switch and the reset. The
 * player's body stays held until these steps are over, and is let go for the fight.
 */
#include "battle/tutorial/tutorial_2enemy.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/core/time.h"
#include "framework/localization/localization.h"
#include "gadgets/guns/gadget_gun.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "input/player/input_player.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(Tutorial2Enemy);

namespace {

/// Holding the turn input this long finishes a switch even when the target stays.
constexpr float kHoldToSwitch = 2;
constexpr std::array kResetButtons{eBUTTONS::LStick, eBUTTONS::RStick};
/// The texts of the pad and the keyboard stand at the top: at the bottom the enemies' cards come close as the view
/// turns between them. The touch controls keep theirs above the walk row.
constexpr int kAtTop = 1;

std::string Words(std::string_view key) { return Localization::Get(key); }

// Null without a camera manager; `CameraTarget` passes that on, so a missing camera reads as no
// target.
Ref<IBattleCamera> PlayerCamera() {
    const Ref<CameraManager> cameras = CameraManager::InstanceIfExist();
    return cameras ? cameras->GetCamera(0) : nullptr;
}

Ref<CreatureBody> CameraTarget() {
    const Ref<IBattleCamera> camera = PlayerCamera();
    return camera ? camera->targetBody() : nullptr;
}

}  // namespace

Ref<CreatureBody> Tutorial2Enemy::GetAnotherTarget() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    const BattleManager::Members* enemies = battle ? battle->GetEnemyMembers(eTEAM_ID::P0) : nullptr;
    if (!enemies) {
        return nullptr;
    }
    const Ref<CreatureBody> current = CameraTarget();
    for (const Ref<CreatureBody>& enemy : *enemies) {
        // With no target at all the first enemy present is returned; when the only enemy is the
        // target, the result is null.
        if (enemy && enemy != current) {
            return enemy;
        }
    }
    return nullptr;
}

Routine Tutorial2Enemy::TutorialExec() {
    co_await TutPrepare();
    if (const BattleManager::Members* team = BattleManager::Instance()->GetMembers(eTEAM_ID::P1)) {
        for (const Ref<CreatureBody>& member : *team) {
            if (member) {
                // Reaches the members present now; one that joined the side later would not have
                // the flag.
                member->SetFlag(CreatureBody::BodyFlags::RecoverDisabe);
            }
        }
    }
    const Ref<CreatureBody> first = CameraTarget();
    // The first switch must lead to the other side: a target at x = -3 stands left, so the player
    // is sent right first. No target counts as right.
    const bool startedLeft = first && first->transform().position().x < 0;
    co_await (startedLeft ? LeftToRight() : RightToLeft());
    ClearButtonBlight();
    co_await WaitForSec();

    ClearCheck();
    if (UITouchToStick::isActive()) {
        co_await TapGadget();
    } else {
        SetText(Words("TUT_CHANGE_TGT"), kAtTop);
        co_await ReadWait();
        // The opposite way to the first switch, back to where the camera began.
        co_await (startedLeft ? RightToLeft() : LeftToRight());
        co_await NextWait();
        co_await ResetCam();
    }

    FreezeMyPosition(false);
    // Replaces the `ALL` set in the preparation: turning and plain walking are free again, while
    // latched walking and dashes stay forbidden.
    SetProhibitWalking(ePROHIBIT_WALK::AUTO | ePROHIBIT_WALK::DASH);
    ClearButtonBlight();
    // Nothing is lit in the fight, and the picture would only hide the enemies' cards as they move.
    HidePadGui();
    co_await WaitForSec();
    SetText(Words("TUT_W_TOWIN"), UITouchToStick::isActive() ? 0 : kAtTop);
    co_await Seconds(5);
    SetText({});
    co_await TutFinish();
}

Routine Tutorial2Enemy::LeftToRight() { return SwitchTarget(true); }

Routine Tutorial2Enemy::RightToLeft() { return SwitchTarget(false); }

Routine Tutorial2Enemy::SwitchTarget(bool toRight) {
    const eBUTTONS stick = toRight ? eBUTTONS::RStick : eBUTTONS::LStick;
    if (UITouchToStick::isActive()) {
        SetText(Words("UI_TOUCH_TARGET_CHANGE"));
        SetButtonBlight(eBUTTONS::RStick, BLINK_PETTERN::CONTINUOUS);
        // The picture's fingers tap where the other enemy is.
        SetShakePettern(toRight ? SHAKE_PETTERN::RIGHT_STICK_R : SHAKE_PETTERN::RIGHT_STICK_L);
    } else {
        if (ControlManager::controlDevice() == eControlDevice::Pad) {
            SetText(Format(Words(toRight ? "TUT_ROT_R_PUSH" : "TUT_ROT_L_PUSH"), GetButtonString(stick)), kAtTop);
        } else {
            // The key text takes the direction as a second word, while the pad has a separate text
            // for each direction.
            SetText(Format(Words("TUT_ROT_KEY_PUSH"), GetButtonString(stick), Words(toRight ? "RIGHT" : "LEFT")),
                    kAtTop);
        }
        SetButtonBlight(stick, BLINK_PETTERN::CONTINUOUS);
    }
    const Ref<CreatureBody> remembered = CameraTarget();
    float held = 0;
    while (true) {
        const Ref<CreatureBody> target = CameraTarget();
        // Losing the target does not count as a switch. If there was none at the start, the first
        // one found does.
        if (target && target != remembered) {
            break;
        }
        const float turn = inputPlayer ? inputPlayer->inputCamRotY() : 0;
        if (toRight ? turn > 0.5f : turn < -0.5f) {
            // The time adds up over pauses and is not reset when the input is let go: 1.2 s and
            // later 0.9 s make 2.1 and finish the step. Turning the wrong way adds nothing.
            held += Time::delta();
        }
        if (held > kHoldToSwitch) {
            break;
        }
        FingerUpdate();
        co_await NextFrame();
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
    Check();
}

Routine Tutorial2Enemy::TapGadget() {
    const Ref<ArmController> arms = _myBody->armController();
    const Ref<GadgetGun> gun = arms ? arms->GetGadget(0).As<GadgetGun>() : nullptr;
    // Without a gun in slot 0 no round could ever be fired, and the wait below would have nothing
    // to watch, so the step is left out.
    if (!gun) {
        co_return;
    }
    SetText(Words("UI_TOUCH_TAP_GADGET"));
    SetButtonBlight(eBUTTONS::RSL, BLINK_PETTERN::CONTINUOUS);
    const int rounds = gun->ammmoCount();
    // Waits for a change in the count, not for a drop, so a refill ends it as well as a shot. A
    // gun that is gone ends it too.
    co_await Until([gun, rounds] { return !gun || gun->ammmoCount() != rounds; });
    Check();
    ClearButtonBlight();
    co_await NextWait();
}

Routine Tutorial2Enemy::ResetCam() {
    SetShakePettern(SHAKE_PETTERN::NONE);
    // The mouse's middle button stands for both stick buttons, and "it and itself together" says nothing: the keys do.
    std::string left = GetButtonString(eBUTTONS::LStick);
    std::string right = GetButtonString(eBUTTONS::RStick);
    if (left == right && easyCtrl()) {
        left = ButtonStrings::GetKeyGlyph(eBUTTONS::LStick);
        right = ButtonStrings::GetKeyGlyph(eBUTTONS::RStick);
    }
    SetText(Format(Words("TUT_CAMRESET"), left, right), kAtTop);
    SetButtonBlight(kResetButtons, BLINK_PETTERN::CONTINUOUS);
    // Ends as soon as a reset is under way, without waiting for it to finish; a player input that
    // is gone also ends it, so the lesson cannot hang here.
    co_await While([this] { return inputPlayer && inputPlayer->camResetting() == 0; });
    Check();
    co_await NextWait();
    ClearCheck();
}

}  // namespace zentrox
