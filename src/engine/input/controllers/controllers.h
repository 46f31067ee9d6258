#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/event.h"
#include "engine/input/controllers/controller_player.h"
#include "engine/input/gamepad.h"

namespace zentrox {

class ControllerLayout;

/// The local players, the pads that they hold, and the named actions that the game reads in place of buttons.
/// The actions and their default bindings come from content/resources/controllers.data.yaml.
class Controllers {
public:
    static constexpr int kPlayerCount = 4;
    static constexpr int kNoAction = -1;

    /// Replaces the actions, and gives every player's controllers their saved or default maps.
    /// Throws a `DataError` for a binding that names an unknown action or element.
    static void Configure(const ControllerLayout& layout);
    static bool isReady() { return actionCount() > 0; }

    /// An action's id is its place in the layout's list.
    static int ActionId(std::string_view name);
    static const std::string& ActionName(int action);
    static int actionCount();
    static const std::vector<Binding>& DefaultBindings(ControllerType type);

    static std::span<ControllerPlayer> players();
    static ControllerPlayer& Player(int id);
    /// Null when nobody holds the pad.
    static ControllerPlayer* HolderOf(int padId);

    /// By rising id. Good for this frame only.
    static std::span<Gamepad> pads();
    static Gamepad* FindPad(int id);

    /// Whether a pad that is plugged in goes to the first player who has none. It starts on.
    static void SetAutoAssign(bool assigns);

    /// Writes the map of every controller that a player holds. Answers whether all of that worked.
    static bool SaveAllMaps();

    /// These pass the pad's id. `onConnected` is raised once it is assigned, `onDisconnecting` while it still is.
    static inline Event<int> onConnected;
    static inline Event<int> onDisconnecting;
    static inline Event<int> onDisconnected;

    /// For the input queue. `Connect` answers the new pad's id.
    static int Connect(PadDescription model, std::shared_ptr<PadOutput> output);
    static void Disconnect(int padId);
    /// Forgets all pads, maps and actions.
    static void Reset();
};

}  // namespace zentrox
