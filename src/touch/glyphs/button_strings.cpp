/*
 * Replaces button placeholders in texts with what the player has to press. With a pad, a button
 * becomes a sprite tag after remapping; with mouse and keyboard, it becomes the bracketed name of
 * the bound key or mouse button. The glyph functions go one step further and turn such a name into
 * a picture where the sprite set has one. Both text functions share ReplacePlaceholders and differ
 * only in the function that supplies the replacement.
 */
#include "touch/glyphs/button_strings.h"

#include <utility>

#include "engine/input/controllers/controller_map.h"
#include "input/control_manager.h"
#include "input/settings/ui_control_remapping.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox::ButtonStrings {
namespace {

using enum eBUTTONS;

// The order matters as well as the pairs, because buttonToId counts positions: LT is at position 2
// and gets picture 2462. A new entry belongs at the end, or the later pictures shift.
constexpr std::array<std::pair<eBUTTONS, std::string_view>, 14> buttonToString{{{LB, "①"},
                                                                                {RB, "②"},
                                                                                {LT, "③"},
                                                                                {RT, "④"},
                                                                                {LStick, "⑤"},
                                                                                {RStick, "⑥"},
                                                                                {LSL, "⑦"},
                                                                                {LSR, "⑧"},
                                                                                {FaceUp, "⑨"},
                                                                                {FaceRight, "⑩"},
                                                                                {FaceDown, "⑪"},
                                                                                {FaceLeft, "⑫"},
                                                                                {Back, "⑬"},
                                                                                {Start, "⑭"}}};

/// The pictures are numbered on from 2460, in the order of the placeholders.
std::optional<int> buttonToId(eBUTTONS button) {
    constexpr int kFirstId = 2460;
    const auto found = std::ranges::find(buttonToString, button, [](const auto& entry) { return entry.first; });
    return found == buttonToString.end() ? std::nullopt
                                         : std::optional<int>(kFirstId + (found - buttonToString.begin()));
}

// Guards the use of a button as an index into buttonsToActionId.
bool CanHaveKey(eBUTTONS button) { return ToInt(button) >= 0 && ToInt(button) < kButtonCount; }

std::string ReplacePlaceholders(std::string text, std::string (*glyphOf)(eBUTTONS)) {
    for (const auto& [button, placeholder] : buttonToString) {
        // With mouse and keyboard, a button outside the action table would yield an empty string,
        // so its placeholder is left in the text instead.
        if (ControlManager::mouseAndKeyboad() && !CanHaveKey(button)) {
            continue;
        }
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            const std::string glyph = glyphOf(button);
            text.replace(at, placeholder.size(), glyph);
            // The search goes on behind the inserted text. A replacement that contained its own
            // placeholder would otherwise be replaced again without end.
            at += glyph.size();
        }
    }
    return text;
}

}  // namespace

std::string GetButtonStringRemaped(std::string text) { return ReplacePlaceholders(std::move(text), GetButtonString); }

std::string GetButtonGlyphsRemaped(std::string text) { return ReplacePlaceholders(std::move(text), GetButtonGlyph); }

std::string GetButtonString(eBUTTONS button) {
    if (!ControlManager::mouseAndKeyboad()) {
        return GetTMPTag(UIControlRemapping::RemapButton(button, 0));
    }
    return CanHaveKey(button) ? GetKeyboardOrMouseMapElementName(ControlManager::buttonsToActionId[ToInt(button)]) : "";
}

namespace {

/// "[Space]" as its picture, where there is one.
std::string AsPicture(std::string name) {
    // Below three characters there is no name between the brackets, as with the empty string of an
    // unbound button. Until the sprite manager is ready, the bracketed name serves.
    if (name.size() < 3 || !PlatformSpriteManager::isReady()) {
        return name;
    }
    // Drops the first and last characters without checking them, so callers must pass a bracketed
    // name: "[Space]" has 7 characters, and 5 from position 1 give "Space".
    const std::string key = name.substr(1, name.size() - 2);
    const AssetRef<SpriteSet>& pictures = PlatformSpriteManager::Instance()->GetEmojiConfig();
    return pictures && pictures->Find(key) ? Format("<sprite name=\"{0}\">", key) : name;
}

}  // namespace

std::string GetElementGlyph(const std::string& name) {
    const std::string picture = AsPicture(Format("[{0}]", name));
    // A result that still starts with a bracket means no picture was found, and the caller gets
    // its name back without the brackets added here.
    return picture.starts_with("[") ? name : picture;
}

std::string GetButtonGlyph(eBUTTONS button) {
    std::string name = GetButtonString(button);
    // With a pad the string is already a sprite tag, and AsPicture would cut off its ends to look
    // for a key.
    return ControlManager::mouseAndKeyboad() ? AsPicture(std::move(name)) : name;
}

std::string GetKeyGlyph(eBUTTONS button) {
    const ControllerMap* keys = UIControlRemapping::keyboardMap();
    // Asks the keyboard map alone, whichever device is in use. A missing map, a button outside the
    // action table or an action without a binding all end in an empty string.
    const std::optional<Binding> binding = keys && CanHaveKey(button)
                                               ? keys->FirstBindingOf(ControlManager::buttonsToActionId[ToInt(button)])
                                               : std::nullopt;
    return binding ? AsPicture(Format("[{0}]", keys->ElementName(binding->element))) : "";
}

std::string GetTMPTag(eBUTTONS button) {
    const std::optional<int> id = buttonToId(button);
    // Buttons that are not in the placeholder table have no picture number and give an empty
    // string.
    return id ? Format("<sprite name=\"{0}\">", *id) : "";
}

// A key before a mouse button, as the controls page names them: the camera is turned with 1 and 3, and the mouse
// names only what it alone does.
std::string GetKeyboardOrMouseMapElementName(int actionId) {
    for (const ControllerMap* map : {UIControlRemapping::keyboardMap(), UIControlRemapping::mouseMap()}) {
        // A missing map counts as having no binding, so the search moves on to the next one. If
        // neither has a binding, the result is empty, without brackets.
        if (const std::optional<Binding> binding = map ? map->FirstBindingOf(actionId) : std::nullopt) {
            return Format("[{0}]", map->ElementName(binding->element));
        }
    }
    return {};
}

}  // namespace zentrox::ButtonStrings
