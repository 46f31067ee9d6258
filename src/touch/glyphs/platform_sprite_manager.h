#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "touch/glyphs/button_container.h"

namespace zentrox {

/// Holds the pictures of the buttons, and knows which one shows a button on the device in use.
class PlatformSpriteManager : public SingletonBehaviourDontDestroy<PlatformSpriteManager> {
public:
    static bool isReady() { return isExists() && Instance()->isLoaded(); }

    /// Loads the pad's pictures, unless that is under way.
    void Reload();
    bool isReloading() const { return static_cast<bool>(_reloading); }
    /// Also when there is nothing to load.
    bool isLoaded() const { return _isLoaded; }
    /// Every pad is shown with the one set.
    eControllerType controllerType() const { return eControllerType::Xbox; }

    /// The pictures that sprite tags in texts name.
    const AssetRef<SpriteSet>& GetEmojiConfig() const { return _emojiConfig; }

    /// The pad's picture, but for deciding and cancelling on other devices.
    Sprite GetButton(ButtonContainer::eBUTTONS id) const;
    /// After the player's remapping. Without `keyboard` it is the pad's picture whatever the device.
    Sprite GetButton(eBUTTONS button, bool keyboard, int player) const;
    Sprite GetButtonRemapped(ButtonContainer::eBUTTONS id, bool keyboard, int player) const;

protected:
    Routine OnStartRoutine() override;

private:
    Routine LoadPadSet();
    Sprite GetKeyOrTouchSprite(eBUTTONS button) const;

    AssetRef<ButtonContainer> _buttonContainer;
    AssetRef<ButtonContainerKeyboard> _keyboardContainer;  ///< the touch screen's pictures, and the keys'
    AssetRef<SpriteSet> _emojiConfig;
    bool _isLoaded = false;
    RoutineHandle _reloading;
};

}  // namespace zentrox
