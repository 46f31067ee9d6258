#pragma once

#include <filesystem>

#include "engine/ui/sprite.h"
#include "framework/localization/ui_localizer.h"

namespace zentrox {

class Image;

/// The bar of buttons that share a screenshot and open the store and the players' chat.
class UISnsButtons : public UILocalizer {
public:
    void Share() { StartRoutine(ShareScreenshot()); }
    void Review();
    void Forum();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Localize() override;

private:
    static Routine ShareScreenshot();

    std::vector<Ref<Image>> _images;
    std::vector<Sprite> _english;  ///< one for each image
    std::vector<Sprite> _chinese;
};

}  // namespace zentrox
