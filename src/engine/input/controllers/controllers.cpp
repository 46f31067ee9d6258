/*
 * Holds the one shared state behind the static methods: actions, default bindings, players and
 * connected pads. Connect and Disconnect change the pad list and hand pads to players, who look
 * them up again through FindPad. Configure swaps the actions and defaults, then has the players
 * reload their maps.
 */
#include "engine/input/controllers/controllers.h"

#include <algorithm>
#include <array>

#include "engine/input/controllers/binding_files.h"
#include "engine/input/controllers/controller_layout.h"

namespace zentrox {
namespace {

struct ControllerState {
    std::vector<std::string> actions;
    std::map<ControllerType, std::vector<Binding>> defaults;
    // Each player's id equals its index, which Player relies on.
    std::array<ControllerPlayer, Controllers::kPlayerCount> players{ControllerPlayer(0), ControllerPlayer(1),
                                                                    ControllerPlayer(2), ControllerPlayer(3)};
    // Kept sorted by id. Connect and Disconnect shift its elements, so a Gamepad pointer does not
    // outlast them.
    std::vector<Gamepad> pads;
    bool autoAssign = true;
};

ControllerState state;

}  // namespace

void Controllers::Configure(const ControllerLayout& layout) {
    state.actions = layout.actions;
    state.defaults.clear();
    for (const auto& [type, bindings] : layout.defaults) {
        // ResolveBindings gets just the bindings and the type, so the new action list is already
        // in place when it runs.
        state.defaults[type] = Within(EnumName(type), [&] { return ResolveBindings(bindings, type); });
    }

    // Runs once the defaults are filled, because LoadSavedMap falls back to them.
    for (ControllerPlayer& player : state.players) {
        player.LoadSavedMap(ControllerType::Keyboard);
        player.LoadSavedMap(ControllerType::Mouse);
        for (const int padId : player.padIds()) {
            player.LoadSavedMap(ControllerType::Pad, padId);
        }
    }
}

int Controllers::ActionId(std::string_view name) {
    const auto found = std::ranges::find(state.actions, name);
    return found == state.actions.end() ? kNoAction : static_cast<int>(found - state.actions.begin());
}

const std::string& Controllers::ActionName(int action) { return state.actions.at(action); }

int Controllers::actionCount() { return static_cast<int>(state.actions.size()); }

// A type without defaults in the layout gets an empty list here, so the reference is valid for it
// too.
const std::vector<Binding>& Controllers::DefaultBindings(ControllerType type) { return state.defaults[type]; }

std::span<ControllerPlayer> Controllers::players() { return state.players; }

ControllerPlayer& Controllers::Player(int id) { return state.players.at(id); }

ControllerPlayer* Controllers::HolderOf(int padId) {
    const auto holder = std::ranges::find_if(state.players, [padId](auto& player) { return player.HoldsPad(padId); });
    return holder == state.players.end() ? nullptr : &*holder;
}

std::span<Gamepad> Controllers::pads() { return state.pads; }

Gamepad* Controllers::FindPad(int id) {
    const auto found = std::ranges::find(state.pads, id, &Gamepad::id);
    return found == state.pads.end() ? nullptr : &*found;
}

void Controllers::SetAutoAssign(bool assigns) { state.autoAssign = assigns; }

bool Controllers::SaveAllMaps() {
    bool saved = true;
    for (ControllerPlayer& player : state.players) {
        if (player.hasKeyboardAndMouse()) {
            // With &= the call on the right still runs after a failure, so one map that cannot be
            // written does not keep the others from being saved.
            saved &= player.SaveMap(ControllerType::Keyboard);
            saved &= player.SaveMap(ControllerType::Mouse);
        }
        for (const int padId : player.padIds()) {
            saved &= player.SaveMap(ControllerType::Pad, padId);
        }
    }
    return saved;
}

int Controllers::Connect(PadDescription model, std::shared_ptr<PadOutput> output) {
    int id = 0;
    while (FindPad(id)) {
        ++id;
    }
    // The loop stops at the first gap, so ids 0 to id - 1 are all taken and the id is also the
    // place to insert at. With pads 0 and 2 connected, the new one gets id 1 and index 1.
    state.pads.emplace(state.pads.begin() + id, id, std::move(model), std::move(output));

    const auto waiting = std::ranges::find(state.players, false, &ControllerPlayer::hasPad);
    if (state.autoAssign && waiting != state.players.end()) {
        // AddPad does nothing for an id that FindPad does not know, so the pad has to be in the
        // list by now.
        waiting->AddPad(id);
    }
    onConnected.Raise(id);
    return id;
}

void Controllers::Disconnect(int padId) {
    onDisconnecting.Raise(padId);
    if (ControllerPlayer* holder = HolderOf(padId)) {
        // Done before the pad is erased, since RemovePad needs to find it to stop its rumble.
        holder->RemovePad(padId);
    }
    std::erase_if(state.pads, [padId](const Gamepad& pad) { return pad.id() == padId; });
    onDisconnected.Raise(padId);
}

// The events are not part of the state, so their subscribers stay.
void Controllers::Reset() { state = {}; }

}  // namespace zentrox
