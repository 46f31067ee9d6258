/*
 * Merges the maps of one player's devices into a single reading per action, and moves pads and
 * their maps between players, memory and disk. The ids in _padIds say which pads are held now,
 * while _knownPads also keeps the maps of pads that were given up. AddPad fills both, so a held id
 * has an entry there, and the calls to `at` rely on that. Loading and saving go through FindMap to
 * reach the map and StoreKey to name it.
 */
#include "engine/input/controllers/controller_player.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/input/controllers/binding_files.h"
#include "engine/input/controllers/controllers.h"

namespace zentrox {

float ControllerPlayer::Axis(int action) const {
    float sum = _hasKeyboardAndMouse ? _keyboardMap.ActionValue(action) + _mouseMap.ActionValue(action) : 0;
    for (const int padId : _padIds) {
        sum += _knownPads.at(padId).map.ActionValue(action);
    }
    // Clamped after adding, so opposite pushes cancel across devices: 1 from a key and -1 from a
    // stick give 0, while 1 and 0.6 give 1.
    return std::clamp(sum, -1.0f, 1.0f);
}

Vector2 ControllerPlayer::Axis2D(int horizontalAction, int verticalAction) const {
    return ClampMagnitude(Vector2{Axis(horizontalAction), Axis(verticalAction)}, 1);
}

std::optional<ControllerType> ControllerPlayer::HeldOn(int action) const {
    const auto holds = [action](const ControllerMap& map) {
        // Tests each map alone and with its sign. An action at -0.9 is not held, nor is one that
        // gets 0.3 from each of two devices.
        return map.ActionValue(action) > Gamepad::kPressThreshold;
    };
    for (const int padId : _padIds) {
        if (holds(_knownPads.at(padId).map)) {
            return ControllerType::Pad;
        }
    }
    for (const ControllerMap* map : {&_keyboardMap, &_mouseMap}) {
        if (_hasKeyboardAndMouse && holds(*map)) {
            return map->type();
        }
    }
    return std::nullopt;
}

bool ControllerPlayer::HoldsPad(int padId) const { return std::ranges::count(_padIds, padId) > 0; }

Gamepad* ControllerPlayer::firstPad() const { return hasPad() ? Controllers::FindPad(_padIds.front()) : nullptr; }

void ControllerPlayer::AddPad(int padId) {
    const Gamepad* pad = Controllers::FindPad(padId);
    if (!pad || HoldsPad(padId)) {
        return;
    }
    // Must come before the id is added below, or HolderOf could find this player and the pad would
    // be taken away again.
    if (ControllerPlayer* holder = Controllers::HolderOf(padId)) {
        holder->RemovePad(padId);
    }
    _padIds.push_back(padId);

    const auto [known, isNew] = _knownPads.try_emplace(padId);
    // Pad ids are used again after unplugging, so a known id may now belong to another make. If
    // the make is the same, the map stays as the player left it.
    if (isNew || known->second.hardwareId != pad->model().hardwareId) {
        known->second = {pad->model().hardwareId, ControllerMap(ControllerType::Pad, padId)};
        // Needs the id in _padIds, as FindMap answers null for a pad that is not held, and the
        // hardware id in place, as StoreKey reads it.
        LoadSavedMap(ControllerType::Pad, padId);
    }
}

void ControllerPlayer::RemovePad(int padId) {
    Gamepad* pad = Controllers::FindPad(padId);
    // Rumble is stopped only if this player held the pad, so a stray call leaves another player's
    // pad alone.
    if (std::erase(_padIds, padId) > 0 && pad) {
        pad->StopRumble();
    }
}

void ControllerPlayer::ClearControllers() {
    while (hasPad()) {
        RemovePad(_padIds.back());
    }
    _hasKeyboardAndMouse = false;
}

ControllerMap* ControllerPlayer::PadMap(int padId) { return HoldsPad(padId) ? &_knownPads.at(padId).map : nullptr; }

void ControllerPlayer::LoadDefaultMaps(ControllerType type) {
    if (type != ControllerType::Pad) {
        FindMap(type, 0)->SetBindings(Controllers::DefaultBindings(type));
        return;
    }
    for (const int padId : _padIds) {
        PadMap(padId)->SetBindings(Controllers::DefaultBindings(type));
    }
}

void ControllerPlayer::LoadSavedMap(ControllerType type, int padId) {
    if (ControllerMap* map = FindMap(type, padId)) {
        map->SetBindings(LoadBindings(StoreKey(type, padId), type).value_or(Controllers::DefaultBindings(type)));
    }
}

bool ControllerPlayer::SaveMap(ControllerType type, int padId) {
    const ControllerMap* map = FindMap(type, padId);
    return map && SaveBindings(StoreKey(type, padId), *map);
}

ControllerMap* ControllerPlayer::FindMap(ControllerType type, int padId) {
    if (type == ControllerType::Pad) {
        return PadMap(padId);
    }
    return type == ControllerType::Keyboard ? &_keyboardMap : &_mouseMap;
}

std::string ControllerPlayer::StoreKey(ControllerType type, int padId) const {
    if (type == ControllerType::Pad) {
        return Format("player{0}-pad-{1}", _id, _knownPads.at(padId).hardwareId);
    }
    return Format("player{0}-{1}", _id, type == ControllerType::Keyboard ? "keyboard" : "mouse");
}

}  // namespace zentrox
