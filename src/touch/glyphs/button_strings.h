#pragma once

#include <string>

#include "input/buttons.h"

/// Texts name a button by a circled number. These turn it into the button's picture, or into the name of its key.
namespace zentrox::ButtonStrings {

/// Replaces each placeholder in a text by the glyph of its button.
std::string GetButtonStringRemaped(std::string text);
/// As `GetButtonStringRemaped`, but with `GetButtonGlyph`: a key that has a picture shows as its key cap. For texts
/// that are given the pictures.
std::string GetButtonGlyphsRemaped(std::string text);
/// For the device in use, after the first player's remapping. Empty when the button has none.
std::string GetButtonString(eBUTTONS button);
/// As `GetButtonString`, but a key that has a picture shows the picture instead of its name. For texts that are given
/// the pictures (`PlatformEmojiSetup`).
std::string GetButtonGlyph(eBUTTONS button);
/// The key of a button on the first player's keyboard, as `GetButtonGlyph` shows it, even where the mouse has the
/// same action. Empty when no key has it.
std::string GetKeyGlyph(eBUTTONS button);
/// The rich-text tag of a button's picture.
std::string GetTMPTag(eBUTTONS button);
/// The picture of a key or a mouse button by its name, such as "Space" or "Left Mouse Button"; the name where it has
/// none.
std::string GetElementGlyph(const std::string& name);
/// "[Space]", or empty for an action that neither the mouse nor the keyboard has.
std::string GetKeyboardOrMouseMapElementName(int actionId);

}  // namespace zentrox::ButtonStrings
