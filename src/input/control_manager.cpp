/*
 * Reads the buttons of the local players and keeps track of the device in use. Reading is split in
 * two: UpdateJob runs the job, and UpdateJobAfter, called by ControlManagerAfter, takes over the
 * masks that the getters use. During a running battle this happens in the fixed step, otherwise in
 * the frame, and updateOnFixedUpdate decides for both halves. The remaining methods follow the
 * last used device, hold the mouse for steering, and load maps and assign pads as controllers come
 * and go.
 */
#include "input/control_manager.h"

#include "battle/battle_manager.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "input/devices/joystick_assign_util.h"
#include "input/devices/motion_sensors.h"
#include "input/settings/ui_control_remapping.h"
#include "net/network_manager.h"
#include "screens/battle/ui_pause.h"
#include "screens/lobby/ui_dialog_network.h"
#include "touch/glyphs/platform_sprite_manager.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

bool IsDesktop() { return Application::edition() == Edition::Desktop; }

// Goes through the sticks and triggers as well as the buttons; the absolute value lets a stick
// pushed to its negative side count. A player without a pad gives false.
bool IsPushingPad(const ControllerPlayer& player) {
    const Gamepad* pad = player.firstPad();
    for (int element = 0; pad && element < kPadElementCount; ++element) {
        if (std::abs(pad->Value(PadElement{element})) > Gamepad::kPressThreshold) {
            return true;
        }
    }
    return false;
}

}  // namespace

REGISTER_COMPONENT(ControlManager);
REGISTER_COMPONENT(ControlManagerAfter);

void ControlManager::Initialize() {
    object().AddComponent<ControlManagerAfter>();
    for (int button = 0; button < kButtonCount; ++button) {
        // The enumerator's name is the action's name, so renaming a button here without renaming
        // the action breaks the lookup.
        buttonsToActionId[button] = Controllers::ActionId(EnumName(eBUTTONS{button}));
    }
    Controllers::onConnected.Subscribe(this, &ControlManager::JoystickConnected);
    Controllers::onDisconnected.Subscribe(this, &ControlManager::JoystickDisconnected);
}

Routine ControlManager::OnStartRoutine() {
    // A device is set before the controllers are ready, so there is an answer while the routine
    // waits.
    if (!IsDesktop()) {
        SetControlDevice(eControlDevice::Touch);
    } else if (!Controllers::Player(0).hasPad()) {
        SetControlDevice(eControlDevice::Keybord);
    }

    co_await Until(Controllers::isReady);
    // Pads that were there from the start go through the same handler as later ones, so their
    // saved maps are loaded before the mapped buttons are worked out.
    for (const Gamepad& pad : Controllers::pads()) {
        JoystickConnected(pad.id());
    }
    UIControlRemapping::CalcMappedButtons();
}

void ControlManager::OnStep() {
    FollowUsedDevice();
    if (updateOnFixedUpdate()) {
        UpdateJob();
    }
}

void ControlManager::OnFrame() {
    FollowUsedDevice();
    _mouseStick.Update(ShouldCaptureMouse());
    if (updateOnFixedUpdate()) {
        // While the steps do the reading, each frame still notes new buttons, since a short press
        // could begin and end between two steps.
        _job.NoteNewButtons(buttonsToActionId);
    } else {
        UpdateJob();
    }
}

// True while a battle exists, is not paused and has no network dialog over it. In other cases the
// frame reads, so menus still respond when the steps stand still.
bool ControlManager::updateOnFixedUpdate() {
    return _updateOnFixedUpdate.Get([] {
        const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
        return battle && battle->timeScaleMode() != eTimeScaleMode::Paused && !UIDialogNetwork::isActive();
    });
}

void ControlManager::UpdateJob() {
    // Unscaled, so that the job's clock is independent of the battle's time scale.
    _job._unscaledTime = Time::unscaledNow();
    _job.Execute(buttonsToActionId);
    _scheduled = true;
}

void ControlManager::UpdateJobAfter() {
    // Each read is taken over once; without a new one the masks stay as they are.
    if (!std::exchange(_scheduled, false)) {
        return;
    }
    const ButtonCache& read = _job._buttonCache;
    _pushInputButtonsMask = read._pushInputButtonsMask;
    _prevInputButtonsMask = read._prevInputButtonsMask;

    // Another player's pad may have been the last device of this frame, which hides the first player's key.
    if (IsDesktop() && !mouseAndKeyboad() && read._heldDevice == eControlDevice::Keybord) {
        SetControlDevice(eControlDevice::Keybord);
    }
}

// Called with inStep true or false, and only the call that matches the current mode goes through.
// ChekAllInput comes second because the masks must be up to date by then.
void ControlManagerAfter::CompleteRead(bool inStep) {
    if (ControlManager::isExists() && ControlManager::updateOnFixedUpdate() == inStep) {
        ControlManager::Instance()->UpdateJobAfter();
        ControlManager::Instance()->ChekAllInput();
    }
}

bool ControlManager::GetButtonBool(int index, eBUTTONS button) const {
    return HasFlag(_prevInputButtonsMask.at(index), MaskOf(button));
}

// The positive side wins when both are held: right and left together give 1, not 0.
Vector2 ControlManager::GetButtonDirection(int index) const {
    const auto axis = [&](eBUTTONS positive, eBUTTONS negative) {
        if (GetButtonBool(index, positive)) {
            return 1.0f;
        }
        return GetButtonBool(index, negative) ? -1.0f : 0.0f;
    };
    return {axis(eBUTTONS::DirecRight, eBUTTONS::DirecLeft), axis(eBUTTONS::DirecUp, eBUTTONS::DirecDown)};
}

bool ControlManager::GetDash(int index) const {
    return GetButtonBool(index, eBUTTONS::FaceDown) || GetButtonBool(index, eBUTTONS::FaceUp);
}

eControlDevice ControlManager::controlDevice() {
    if (IsDesktop()) {
        return _isPad;
    }
    // Off the desktop the answer is the pad only when it was the last device set and the touch
    // stick is inactive.
    return UITouchToStick::isActive() || _isPad != eControlDevice::Pad ? eControlDevice::Touch : eControlDevice::Pad;
}

// On the desktop the keys and the mouse belong to player 0, so the other players count as pad
// users whatever was used last.
eControlDevice ControlManager::DeviceOf(int index) {
    return index != 0 && IsDesktop() ? eControlDevice::Pad : controlDevice();
}

bool ControlManager::IsEasyControl(int index) {
    const eControlDevice device = DeviceOf(index);
    return device == eControlDevice::Keybord || device == eControlDevice::Mouse;
}

// The keys, mouse and touch are checked before the pad, and just the first player's pad can switch
// the device. When nothing is in use the last device stays.
void ControlManager::FollowUsedDevice() {
    if (!IsDesktop()) {
        return;
    }
    const std::optional<InputDevice> used = Input::lastDevice();
    if (used == InputDevice::Keyboard) {
        SetControlDevice(eControlDevice::Keybord);
    } else if (used == InputDevice::Mouse) {
        SetControlDevice(eControlDevice::Mouse);
    } else if (used == InputDevice::Touch) {
        SetControlDevice(eControlDevice::Touch);
    } else if (IsPushingPad(Controllers::Player(0))) {
        SetControlDevice(eControlDevice::Pad);
    }
}

bool ControlManager::ShouldCaptureMouse() {
    const bool hasMenu = UIPause::isExists() && UIPause::Instance()->pauseState() == UIPause::ePauseState::Root;
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // A spectator, or the viewer of a replay, has no arms to steer.
    const bool watches = (UIPause::isExists() && UIPause::Instance()->isWatching()) ||
                         (NetworkManager::isOnline() && NetworkManager::Instance()->IsWatchingCamera());
    // Another window has the mouse while it has the focus.
    return mouseAndKeyboad() && battle && updateOnFixedUpdate() && !hasMenu && !battle->isInterval() &&
           !SceneManager::IsSceneChanging() && !watches && Input::hasFocus();
}

// Falls back on Xbox while there is no sprite manager.
eControllerType ControlManager::controllerType() {
    const Ref<PlatformSpriteManager> sprites = PlatformSpriteManager::Instance();
    return sprites ? sprites->controllerType() : eControllerType::Xbox;
}

bool ControlManager::o_buttonBehavior(int index) {
    const eControllerType type = controllerType();
    return (type == eControllerType::Switch && index == 0) ||
           (type == eControllerType::PS4 && Configure::obuttonBehavior());
}

// Counts players with a pad but answers at least 1, so a lone player on the keys is counted: no
// pads give 1, and two players with pads give 2.
int ControlManager::playerCount() {
    if (!isExists() || !Controllers::isReady()) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::ranges::count_if(Controllers::players(), &ControllerPlayer::hasPad)));
}

eSixAxisMode ControlManager::GetSixAxisMode(int index) {
    const bool hasSensors = Controllers::isReady() && DS4Input::IsDs4(Controllers::Player(index));
    return hasSensors ? eSixAxisMode::Single : eSixAxisMode::None;
}

void ControlManager::JoystickConnected(int padId) {
    // A pad that belongs to nobody has no map to load yet.
    if (ControllerPlayer* holder = Controllers::HolderOf(padId)) {
        holder->LoadSavedMap(ControllerType::Pad, padId);
    }
}

void ControlManager::JoystickDisconnected(int /*padId*/) {
    // Without a pad the first player is left with the keys, and the prompts name them.
    if (IsDesktop() && controlDevice() == eControlDevice::Pad && !Controllers::Player(0).hasPad()) {
        SetControlDevice(eControlDevice::Keybord);
    }
}

// Gives a pad to a waiting player when one of its buttons is pressed. Meant to be called
// repeatedly, since it looks just at the buttons pressed now.
void ControlManager::AssignJoysticksToPlayers() {
    const std::span<ControllerPlayer> players = Controllers::players();
    for (const Gamepad& pad : Controllers::pads()) {
        // Looked up anew for each pad, because the pad before may have filled the place.
        ControllerPlayer* waiting = JoystickAssignUtil::FindPlayerWithoutJoystick(players);
        if (!waiting) {
            break;
        }
        const int holder = JoystickAssignUtil::GetAssinedPlayerIndex(pad.id(), players);
        // A pad held by an earlier player stays there. With player 1 waiting, player 0 keeps a
        // pad, while a press on player 2's pad gives it to player 1.
        const bool isSettled = holder >= 0 && holder < waiting->id();
        if (!isSettled && pad.anyButtonPressed()) {
            waiting->AddPad(pad.id());
        }
    }
    // Automatic assignment is turned on once nobody is left waiting.
    if (JoystickAssignUtil::DoAllPlayersHaveJoysticks(players)) {
        Controllers::SetAutoAssign(true);
    }
}

}  // namespace zentrox
