#pragma once

namespace zentrox {

/// The touch controls of a battle, as sticks and buttons.
// TODO(touch): the controls themselves.
class UITouchToStick {
public:
    static bool isActive() { return false; }
};

}  // namespace zentrox
