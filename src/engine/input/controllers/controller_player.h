#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/input/controllers/controller_map.h"

namespace zentrox {

/// One local player: the controllers in their hands, a map for each, and the actions read through those maps.
class ControllerPlayer {
public:
    explicit ControllerPlayer(int id) : _id(id), _hasKeyboardAndMouse(id == 0) {}

    int id() const { return _id; }

    /// From -1 to 1, over all of the player's controllers.
    float Axis(int action) const;
    /// No longer than 1, so that two keys push a stick no further than a thumb does.
    Vector2 Axis2D(int horizontalAction, int verticalAction) const;
    bool Held(int action) const { return HeldOn(action).has_value(); }
    /// The type of the controller that is holding an action down, if any is.
    std::optional<ControllerType> HeldOn(int action) const;

    /// In the order in which the player got them.
    const std::vector<int>& padIds() const { return _padIds; }
    bool hasPad() const { return !_padIds.empty(); }
    bool HoldsPad(int padId) const;
    Gamepad* firstPad() const;

    /// Takes a connected pad from whoever holds it. Its map is the one the player last used with it, else the one
    /// saved for its make, else the default.
    void AddPad(int padId);
    void RemovePad(int padId);
    /// Gives up every pad, and the keyboard and mouse.
    void ClearControllers();

    /// Only the first player starts with them.
    bool hasKeyboardAndMouse() const { return _hasKeyboardAndMouse; }
    void SetHasKeyboardAndMouse(bool has) { _hasKeyboardAndMouse = has; }

    /// Null for a pad that the player does not hold. A map stays at its address for the whole run.
    ControllerMap* PadMap(int padId);
    ControllerMap& keyboardMap() { return _keyboardMap; }
    ControllerMap& mouseMap() { return _mouseMap; }

    void LoadDefaultMaps(ControllerType type);
    /// Goes back to the saved map of one controller, or to its default when none is saved.
    void LoadSavedMap(ControllerType type, int padId = 0);
    /// Writes the map of one controller to disk. Answers whether that worked.
    bool SaveMap(ControllerType type, int padId = 0);

private:
    struct KnownPad {
        std::string hardwareId;
        ControllerMap map{ControllerType::Pad};
    };

    ControllerMap* FindMap(ControllerType type, int padId);
    /// The name under which a controller's map is saved.
    std::string StoreKey(ControllerType type, int padId) const;

    int _id;
    bool _hasKeyboardAndMouse;
    std::vector<int> _padIds;
    std::map<int, KnownPad> _knownPads;  ///< by id, every pad that the player has held
    ControllerMap _keyboardMap{ControllerType::Keyboard};
    ControllerMap _mouseMap{ControllerType::Mouse};
};

}  // namespace zentrox
