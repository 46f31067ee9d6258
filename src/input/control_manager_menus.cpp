/*
 * Answers the menus from the published button masks, from keys read directly and from the touch
 * controls. `ChekAllInput` runs after each read and ages a timer for each direction;
 * `GetGuiInputDown` then checks that timer, so that a held direction repeats. A yes that comes
 * through `ByKeyboard` also makes the keyboard the device in use, so even the const queries can
 * change shared state.
 */
#include "battle/battle_manager.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "input/control_manager.h"
#include "input/settings/ui_control_remapping.h"
#include "menus/dialogs/ui_dialog_datalinkage.h"
#include "screens/lobby/ui_name_input.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kFirstRepeatSeconds = 0.75f;
constexpr float kRepeatSeconds = 0.2f;
// Timing never produces this mark, because the timer is kept at 0 or more, so it can be compared
// exactly.
constexpr float kRepeating = -1;

struct MenuDirection {
    eBUTTONS_MASK buttons;
    Key key;
};

/// In the order of `eGUI_INPUT`.
constexpr std::array kDirections{
    MenuDirection{eBUTTONS_MASK::DirecUp | eBUTTONS_MASK::LStickUp, Key::Up},
    MenuDirection{eBUTTONS_MASK::DirecRight | eBUTTONS_MASK::LStickRight, Key::Right},
    MenuDirection{eBUTTONS_MASK::DirecLeft | eBUTTONS_MASK::LStickLeft, Key::Left},
    MenuDirection{eBUTTONS_MASK::DirecDown | eBUTTONS_MASK::LStickDown, Key::Down},
};

/// Passes a key's answer through, and makes the keyboard the device in use when it is yes.
bool ByKeyboard(bool answer) {
    if (answer) {
        ControlManager::SetControlDevice(eControlDevice::Keybord);
    }
    return answer;
}

/// These keys only stand in for the controller maps, which otherwise bind them.
bool IsFallbackKeyPressed(Key key, int index) {
    // `ByKeyboard` comes last, so a key that is refused here, such as one pressed while buttons
    // are being remapped, does not switch the device.
    return index == 0 && !UIControlRemapping::isActive() && !Controllers::isReady() &&
           ByKeyboard(Input::KeyPressed(key));
}

eBUTTONS DecideButton(int index) {
    return ControlManager::o_buttonBehavior(index) ? eBUTTONS::FaceRight : eBUTTONS::FaceDown;
}

// Must stay the mirror of `DecideButton`, or one face button would both confirm and cancel.
eBUTTONS CancelButton(int index) {
    return ControlManager::o_buttonBehavior(index) ? eBUTTONS::FaceDown : eBUTTONS::FaceRight;
}

}  // namespace

// Run it once for each read. A second run would add the frame's time twice and turn a repeat's -1
// into 0 before later readers see it.
void ControlManager::ChekAllInput() {
    CheckInput(0);
    CheckInput(1);
}

void ControlManager::CheckInput(int index) {
    if (_pushInputButtonsMask[index] != eBUTTONS_MASK{}) {
        _lastInputTime = Time::unscaledNow();
    }
    UpdateContinuousInput(index);
}

void ControlManager::UpdateContinuousInput(int index) {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    const bool isFighting = battle && battle->timeScaleMode() == eTimeScaleMode::Battle;

    for (int direction = 0; direction < std::ssize(kDirections); ++direction) {
        Scroll& scroll = _scrolls[index][direction];
        // The battle test comes first, so during a fight the arrow keys are not asked here and do
        // not switch the device. The reset makes the next hold wait the full 0.75 seconds again.
        if (isFighting || !GetGuiInput(eGUI_INPUT{direction}, index)) {
            scroll = {};
        } else {
            // After a repeat the timer is -1, and the clamp starts the next wait at 0 instead of
            // counting up from there. A hold thus repeats once it is past 0.75 seconds, and then
            // whenever it gets past 0.2.
            scroll.timer = std::max(0.0f, scroll.timer + Time::unscaledDelta());
        }
    }
}

bool ControlManager::GetContinuousInput(eGUI_INPUT input, int index) {
    Scroll& scroll = _scrolls.at(index)[ToInt(input)];
    // The -1 mark answers yes to everyone who asks before the next `ChekAllInput`, not just to the
    // first.
    if (scroll.timer != kRepeating && scroll.timer <= (scroll.scrolling ? kRepeatSeconds : kFirstRepeatSeconds)) {
        return false;
    }
    Log::Info("Stayinput;{0}", EnumName(input));
    scroll = {.timer = kRepeating, .scrolling = true};
    return true;
}

bool ControlManager::GetGuiInput(eGUI_INPUT input, int index) const {
    switch (input) {
        case eGUI_INPUT::UP:
        case eGUI_INPUT::RIGHT:
        case eGUI_INPUT::LEFT:
        case eGUI_INPUT::DOWN: {
            const MenuDirection& direction = kDirections[ToInt(input)];
            // The keyboard is asked only if no button in the mask is held, so a held stick keeps
            // an arrow key from taking over the device.
            return HasFlag(_prevInputButtonsMask.at(index), direction.buttons) ||
                   ByKeyboard(Input::KeyHeld(direction.key));
        }
        case eGUI_INPUT::DECIDE:
            return GetButtonBool(index, DecideButton(index)) || ByKeyboard(Input::KeyHeld(Key::Return));
        case eGUI_INPUT::CANCEL:
            return GetButtonBool(index, CancelButton(index)) || ByKeyboard(Input::KeyHeld(Key::Backspace));
        case eGUI_INPUT::FACE_UP:
            return GetButtonBool(index, eBUTTONS::FaceUp);
        case eGUI_INPUT::FACE_LEFT:
            return GetButtonBool(index, eBUTTONS::FaceLeft);
        default:
            return false;
    }
}

bool ControlManager::GetGuiInputDown(eGUI_INPUT input, int index) {
    switch (input) {
        case eGUI_INPUT::UP:
        case eGUI_INPUT::RIGHT:
        case eGUI_INPUT::LEFT:
        case eGUI_INPUT::DOWN: {
            const MenuDirection& direction = kDirections[ToInt(input)];
            // In the pass of the press the timer has usually only just started, so `GetButtonDown`
            // gives the first yes and the timer the later ones.
            return GetContinuousInput(input, index) || GetButtonDown(index, direction.buttons) ||
                   IsFallbackKeyPressed(direction.key, index);
        }
        case eGUI_INPUT::DECIDE:
            return IsDecidePressed(index);
        case eGUI_INPUT::CANCEL:
            return IsCancelPressed(index);
        case eGUI_INPUT::FACE_UP:
            return GetButtonDown(index, eBUTTONS::FaceUp);
        case eGUI_INPUT::FACE_LEFT:
            return GetButtonDown(index, eBUTTONS::FaceLeft);
        case eGUI_INPUT::BACK:
            return GetButtonDown(index, eBUTTONS::Back) || IsFallbackKeyPressed(Key::Space, index) ||
                   (UITouchToStick::IsActiveFor(index) && UITouchToStick::Instance()->skipTouch());
        case eGUI_INPUT::LB:
            return GetButtonDown(index, eBUTTONS::LB);
        case eGUI_INPUT::START:
            return !IsEasyControl(index) && GetButtonDown(index, eBUTTONS::Start);
        default:
            return false;
    }
}

bool ControlManager::IsDecidePressed(int index) const {
    if (DeviceOf(index) != eControlDevice::Mouse && GetButtonDown(index, DecideButton(index))) {
        // A key that is bound to the button is only a letter while the player types.
        return !(isInputing() && (Input::KeyHeld(Key::E) || Input::KeyHeld(Key::Space)));
    }
    return (index == 0 && ByKeyboard(Input::KeyPressed(Key::Return) || Input::KeyPressed(Key::E))) ||
           (UITouchToStick::IsActiveFor(index) && UITouchToStick::Instance()->decideTouch());
}

bool ControlManager::IsCancelPressed(int index) const {
    // A player who types on a pad can still cancel; one who types on the keyboard cannot, not even
    // with a bound button.
    if (Application::edition() == Edition::Phone || (isInputing() && IsEasyControl(index))) {
        return false;
    }
    // In a battle Escape is the pause key.
    const bool escapes = index == 0 && !BattleManager::isExists() && Input::KeyPressed(Key::Escape);
    return GetButtonDown(index, CancelButton(index)) || escapes;
}

bool ControlManager::isInputing() { return UINameInput::isNameInputing() || UIDialogDatalinkage::isInputing(); }

}  // namespace zentrox
