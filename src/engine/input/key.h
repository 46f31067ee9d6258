#pragma once

#include <optional>
#include <string>

namespace zentrox {

// clang-format off
/// A key by its place on the keyboard, whatever the layout prints on it. The values are USB usage codes, and keys
/// that are not listed here arrive under theirs too.
enum class Key {
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return, Escape, Backspace, Tab, Space,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = 73, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
    KeypadEnter = 88,
    LeftControl = 224, LeftShift, LeftAlt,
    RightControl = 228, RightShift, RightAlt,
};
// clang-format on

constexpr int kKeyCount = 512;

/// SDL's name for a key: "W", "Return", "Left Shift".
std::string KeyName(Key key);
/// The key that SDL calls `name`; none for a name it does not know.
std::optional<Key> KeyNamed(const std::string& name);

}  // namespace zentrox
