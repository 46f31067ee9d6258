#pragma once

#include "engine/ui/sprite.h"
#include "framework/localization/language.h"
#include "framework/localization/ui_localizer.h"

namespace zentrox {

class Image;

/// Shows the current language's picture, or else the English one.
class ImageLocalizer : public UILocalizer {
public:
    /// Empty when that language has none.
    Sprite GetSprite(AvailableLanguage language) const;
    void SetSprite(AvailableLanguage language, Sprite sprite) { _spriteDataList[language] = std::move(sprite); }

protected:
    void ListFields(FieldList& fields) override;
    void Localize() override;

private:
    Ref<Image> _image;  ///< by default that of its own object
    std::map<AvailableLanguage, Sprite> _spriteDataList;
};

}  // namespace zentrox
