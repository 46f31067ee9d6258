/*
 * Puts button pictures on images and into texts once the sprite manager is ready. Both components
 * start a routine on being enabled that waits for the manager before using it. The image one then
 * polls the control device and reloads when it differs from the one last shown.
 */
#include "menus/widgets/platform_glyphs.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/control_manager.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {

REGISTER_COMPONENT(uGuiPlatformImage);
REGISTER_COMPONENT(PlatformEmojiSetup);

void uGuiPlatformImage::ListFields(FieldList& fields) {
    fields.Add("_image", _image);
    fields.Add("_buttons", _buttons);
    fields.Add("keyboardMultipy", keyboardMultipy);
    fields.Add("_keyboardEnable", _keyboardEnable);
}

void uGuiPlatformImage::OnCreate() {
    for (const Ref<Image>& image : _image) {
        // The sizes are taken before any reload scales them. Reload multiplies these and not the
        // current sizes, so repeated device changes don't add up: with a factor of 1.5, a height
        // of 40 becomes 60 on the keyboard and 40 again on a pad.
        defaultSize.push_back(image->uiRect().size());
    }
}

void uGuiPlatformImage::OnFrame() {
    // Until the routine has finished once, Reload must not run from here, as the manager may not
    // be ready.
    if (isReady && _shownDevice != ControlManager::controlDevice()) {
        Reload();
    }
}

Routine uGuiPlatformImage::ToReload() {
    for (const Ref<Image>& image : _image) {
        image->SetEnabled(false);
    }
    co_await Until(PlatformSpriteManager::isReady);
    Reload();
    isReady = true;
}

void uGuiPlatformImage::Reload() {
    _shownDevice = ControlManager::controlDevice();
    const bool isPad = _shownDevice == eControlDevice::Pad;
    for (size_t index = 0; index < defaultSize.size(); ++index) {
        Image& image = *_image[index];
        // There must be a button for each image, or `at` throws. A change made by
        // SetKeyboardEnable is first seen here, at the next reload.
        image.SetSprite(PlatformSpriteManager::Instance()->GetButtonRemapped(_buttons.at(index), _keyboardEnable, 0));
        image.SetEnabled(image.sprite() && (isPad || _keyboardEnable));
        image.uiRect().SetSize(defaultSize[index] * (isPad ? 1 : keyboardMultipy));
    }
}

void PlatformEmojiSetup::ListFields(FieldList& fields) { fields.Add("_emoji", _emoji); }

Routine PlatformEmojiSetup::Ready() {
    co_await Until(PlatformSpriteManager::isReady);
    for (const Ref<Text>& text : _emoji) {
        text->SetSprites(PlatformSpriteManager::Instance()->GetEmojiConfig());
    }
}

}  // namespace zentrox
