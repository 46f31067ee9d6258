/*
 * Builds each player's held mask from the controller actions and compares it with the previous
 * read to find what went down or up. `Execute` is the read; `NoteNewButtons` serves the frames
 * between reads and leaves its finds in `_unreadButtons` for the next one.
 */
#include "input/devices/control_manager_job.h"

#include <utility>

#include "engine/input/controllers/controllers.h"

namespace zentrox {

static_assert(kLocalPlayerCount == Controllers::kPlayerCount);

void ControlManagerJob::Execute(Actions actions) {
    // Reset before the check, so that no old device is left when the controllers are not ready.
    _buttonCache._heldDevice = eControlDevice::None;
    if (!Controllers::isReady()) {
        return;
    }
    for (int player = 0; player < kLocalPlayerCount; ++player) {
        CheckInput(player, actions);
    }
}

void ControlManagerJob::NoteNewButtons(Actions actions) {
    for (int player = 0; player < kLocalPlayerCount; ++player) {
        _unreadButtons[player] |= HeldButtons(player, actions) & ~_buttonCache._prevInputButtonsMask[player];
    }
}

void ControlManagerJob::CheckInput(int player, Actions actions) {
    const eBUTTONS_MASK before = _buttonCache._prevInputButtonsMask[player];
    // Taking the unread buttons also empties them, so a finished tap lasts one read: it is pressed
    // in this one and goes up in the next.
    const eBUTTONS_MASK held = HeldButtons(player, actions) | std::exchange(_unreadButtons[player], {});
    const eBUTTONS_MASK pressed = held & ~before;

    _buttonCache._prevInputButtonsMask[player] = held;
    _buttonCache._pushInputButtonsMask[player] = pressed;
    _buttonCache._upInputButtons[player] = before & ~held;
    for (int button = 0; button < kButtonCount; ++button) {
        if (HasFlag(pressed, MaskOf(eBUTTONS{button}))) {
            _buttonCache._pushTime[player][button] = _unscaledTime;
        }
    }
}

eBUTTONS_MASK ControlManagerJob::HeldButtons(int player, Actions actions) {
    eBUTTONS_MASK held{};
    for (int button = 0; button < kButtonCount; ++button) {
        SetFlag(held, MaskOf(eBUTTONS{button}), GetButtonBoolIntenal(player, actions[button]));
    }
    return held;
}

bool ControlManagerJob::GetButtonBoolIntenal(int player, int action) {
    const std::optional<ControllerType> source = Controllers::Player(player).HeldOn(action);
    // The first source in button order wins. One that is neither pad nor keyboard leaves `None`,
    // so a later button can still decide.
    if (player == 0 && _buttonCache._heldDevice == eControlDevice::None) {
        if (source == ControllerType::Pad) {
            _buttonCache._heldDevice = eControlDevice::Pad;
        } else if (source == ControllerType::Keyboard) {
            _buttonCache._heldDevice = eControlDevice::Keybord;
        }
    }
    return source.has_value();
}

}  // namespace zentrox
