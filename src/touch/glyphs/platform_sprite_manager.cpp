/*
 * Loads the pictures of pad buttons, keys and touch controls, and picks the one that suits the
 * device in use. Two routines fill the members side by side: LoadPadSet the pad's set and the text
 * sprites, OnStartRoutine the set for keys and touch. A lookup by eBUTTONS first tries the key or
 * touch picture if asked to, then falls back to the pad's after remapping. Both sets are null
 * until loaded, so the lookups test them and may return no picture.
 */
#include "touch/glyphs/platform_sprite_manager.h"

#include "engine/assets/bundles.h"
#include "input/control_manager.h"
#include "input/settings/ui_control_remapping.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

using Glyph = ButtonContainer::eBUTTONS;

constexpr std::string_view kPadBundle = "ui_xbox";
constexpr std::string_view kPadSet = "ButtonContainerXbox";
constexpr std::string_view kPadEmoji = "xboxspriteatlas";
constexpr std::string_view kTouchBundle = "ui_touch";
constexpr std::string_view kTouchSet = "ButtonContainerTouch";

}  // namespace

REGISTER_COMPONENT(PlatformSpriteManager);

Routine PlatformSpriteManager::OnStartRoutine() {
    Reload();
    co_await Until(Bundles::isInitialized);
    _keyboardContainer = co_await Bundles::LoadAssetAsync<ButtonContainerKeyboard>(kTouchBundle, kTouchSet);
}

void PlatformSpriteManager::Reload() {
    if (!_reloading) {
        _reloading = StartRoutine(LoadPadSet());
    }
}

Routine PlatformSpriteManager::LoadPadSet() {
    co_await Until(Bundles::isInitialized);
    if (Bundles::Contains(kPadBundle)) {
        _buttonContainer = co_await Bundles::LoadAssetAsync<ButtonContainer>(kPadBundle, kPadSet);
        _emojiConfig = co_await Bundles::LoadAssetAsync<SpriteSet>(kPadBundle, kPadEmoji);
    }
    // Set even without the pad bundle, or whoever waits on isReady, as PlatformSpriteSetter does,
    // would wait for ever.
    _isLoaded = true;
}

Sprite PlatformSpriteManager::GetButton(Glyph id) const {
    if (!_buttonContainer) {
        return nullptr;
    }
    if (id != Glyph::eFACE_DICIDE && id != Glyph::eFACE_CANCEL) {
        return _buttonContainer->GetSprite(id);
    }

    const bool decides = id == Glyph::eFACE_DICIDE;
    if (!ControlManager::mouseAndKeyboadOrTouch()) {
        // With o_buttonBehavior true, deciding is the right button and cancelling the lower one;
        // with false they swap.
        return _buttonContainer->GetSprite(decides == ControlManager::o_buttonBehavior(0) ? Glyph::eFACE_RIGHT
                                                                                          : Glyph::eFACE_DOWN);
    }
    if (!_keyboardContainer) {
        return nullptr;
    }
    // Touch has one picture for both deciding and cancelling.
    return ControlManager::mouseAndKeyboad() ? _keyboardContainer->GetKeySprite(decides ? "Return" : "Backspace")
                                             : _keyboardContainer->GetSprite(Glyph::eFACE_UP);
}

Sprite PlatformSpriteManager::GetButton(eBUTTONS button, bool keyboard, int player) const {
    if (keyboard && ControlManager::mouseAndKeyboadOrTouch()) {
        if (Sprite sprite = GetKeyOrTouchSprite(button)) {
            return sprite;
        }
    }
    const std::optional<Glyph> id = ButtonContainer::buttonToContainer(UIControlRemapping::RemapButton(button, player));
    return id ? GetButton(*id) : nullptr;
}

Sprite PlatformSpriteManager::GetKeyOrTouchSprite(eBUTTONS button) const {
    const std::string glyph = ButtonStrings::GetButtonString(button);
    if (!_keyboardContainer || glyph.empty()) {
        return nullptr;
    }
    if (glyph.starts_with('[')) {
        // The brackets mark a key's name: "[Space]" has 7 characters, so 5 are taken from the
        // second on, giving "Space".
        return _keyboardContainer->GetKeySprite(glyph.substr(1, glyph.size() - 2));
    }
    const std::optional<Glyph> id = ButtonContainer::buttonToContainer(button);
    return id ? _keyboardContainer->GetSprite(*id) : nullptr;
}

Sprite PlatformSpriteManager::GetButtonRemapped(Glyph id, bool keyboard, int player) const {
    // An id without an eBUTTONS counterpart is looked up as it is, without regard to keyboard and
    // player.
    const std::optional<eBUTTONS> button = ButtonContainer::ContainerToButton(id);
    return button ? GetButton(*button, keyboard, player) : GetButton(id);
}

}  // namespace zentrox
