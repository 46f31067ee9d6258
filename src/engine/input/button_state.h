#pragma once

namespace zentrox {

/// Whether a button is down, and whether it came to be so in this frame.
struct ButtonState {
    bool held = false;
    bool changed = false;

    bool pressed() const { return held && changed; }
    bool released() const { return !held && changed; }

    /// Answers false, and stays as it is, when this would undo a change that the frame has not seen yet.
    bool TrySet(bool down) {
        if (down == held) {
            return true;
        }
        if (changed) {
            return false;
        }
        held = down;
        changed = true;
        return true;
    }
};

}  // namespace zentrox
