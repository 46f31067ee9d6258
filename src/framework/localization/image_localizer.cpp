/*
 * Chooses a sprite by the current language and hands it to an image, which is looked up on the
 * first call if the field is unset and then kept.
 */
#include "framework/localization/image_localizer.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "framework/localization/localization_data.h"

namespace zentrox {

REGISTER_COMPONENT(ImageLocalizer);

void ImageLocalizer::ListFields(FieldList& fields) {
    fields.Add("_image", _image);
    fields.Add("_spriteDataList", _spriteDataList);
}

Sprite ImageLocalizer::GetSprite(AvailableLanguage language) const {
    const auto found = _spriteDataList.find(language);
    return found == _spriteDataList.end() ? nullptr : found->second;
}

void ImageLocalizer::Localize() {
    if (!_image) {
        _image = GetComponent<Image>();
    }
    const Sprite own = GetSprite(LocalizationData::Entity()->CurrentLanguage());
    // If the default language has no picture either, the image is given an empty sprite.
    _image->SetSprite(own ? own : GetSprite(LocalizationData::DefaultLanguage));
}

}  // namespace zentrox
