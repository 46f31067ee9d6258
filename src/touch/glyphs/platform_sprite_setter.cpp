/*
 * Waits until PlatformSpriteManager is ready, then shows the first player's picture for the
 * button.
 */
#include "touch/glyphs/platform_sprite_setter.h"

#include "engine/ui/image.h"
#include "touch/glyphs/platform_sprite_manager.h"

namespace zentrox {

REGISTER_COMPONENT(PlatformSpriteSetter);

void PlatformSpriteSetter::ListFields(FieldList& fields) {
    fields.Add("_button", _button);
    fields.Add("_image", _image);
}

Routine PlatformSpriteSetter::OnStartRoutine() {
    _image->SetEnabled(false);
    co_await Until(PlatformSpriteManager::isReady);
    // With true, a key or touch picture goes before the pad's.
    _image->SetSprite(PlatformSpriteManager::Instance()->GetButtonRemapped(_button, true, 0));
    _image->SetEnabled(true);
}

}  // namespace zentrox
