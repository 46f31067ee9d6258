#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace zentrox {

class Image;
class TextLocalizerBase;
class uGuiPadSelection;
class UIVersusSettings;

/// Whether one or two play at this device in an online room. Over the internet a device brings one player, and the
/// screen offers only that.
class UIOneOrTwo : public Component {
public:
    void One();
    void Two();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;

private:
    bool OffersTwo() const;

    Ref<uGuiPadSelection> _padSel;
    Ref<UIVersusSettings> _versusSetting;
    Ref<TextLocalizerBase> _textOne;
    Ref<Image> _oneImage;             ///< optional: the first choice's picture
    std::array<Sprite, 2> _oneIcons;  ///< of one of two at this device, and of the one over the internet
    Ref<SceneObject> _two;
};

}  // namespace zentrox
