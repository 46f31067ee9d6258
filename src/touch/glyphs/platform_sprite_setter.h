#pragma once

#include "engine/scene/component.h"
#include "touch/glyphs/button_container.h"

namespace zentrox {

class Image;

/// Puts one button's picture on an image, once. The image stays disabled until then.
class PlatformSpriteSetter : public Component {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    ButtonContainer::eBUTTONS _button{};
    Ref<Image> _image;
};

}  // namespace zentrox
