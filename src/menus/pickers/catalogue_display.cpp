/*
 * Fills the optional parts of a picker's layout, passing over an image or mark that is not there.
 */
#include "menus/pickers/catalogue_display.h"

#include "engine/ui/image.h"
#include "gadgets/catalogue/gadget_dictionary.h"

namespace zentrox {

void ShowIcon(Ref<Image> image, const Sprite& icon) {
    if (image) {
        image->SetSprite(icon);
        image->SetEnabled(static_cast<bool>(icon));
    }
}

void ShowMark(Ref<SceneObject> mark, bool shown) {
    if (mark) {
        mark->SetActive(shown);
    }
}

// GetGadgetInfo has to give an info for None as well.
std::string GadgetLabel(eGadgetType type) { return GadgetDictionary::Instance()->GetGadgetInfo(type)->GetName(); }

}  // namespace zentrox
