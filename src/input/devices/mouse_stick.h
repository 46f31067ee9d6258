#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// The mouse as a stick: moving it pushes the stick, which stays where the mouse put it, as a cursor would, until the
/// mouse moves it again. So an arm raised with one move of the mouse stays raised.
class MouseStick {
public:
    /// Once a frame. While `captured` the cursor is locked; otherwise it is free and the stick is centred.
    void Update(bool captured);

    /// No longer than 1.
    Vector2 value() const { return _value; }
    /// The mouse steers: the cursor is locked.
    bool isCaptured() const { return _isCaptured; }

private:
    Vector2 _value;
    bool _isCaptured = false;
};

}  // namespace zentrox
