#pragma once

#include "engine/scene/component.h"
#include "touch/glyphs/button_container.h"

namespace zentrox {

class Image;
class Text;

/// Shows the pictures of some buttons, and follows the device in use.
class uGuiPlatformImage : public Component {
public:
    /// To be called after the bindings have changed.
    void Reload();
    /// Off, the pictures show only while a pad is in use.
    void SetKeyboardEnable(bool enable) { _keyboardEnable = enable; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { StartRoutine(ToReload()); }
    void OnFrame() override;

private:
    Routine ToReload();

    std::vector<Ref<Image>> _image;
    std::vector<ButtonContainer::eBUTTONS> _buttons;  ///< one for each image
    float keyboardMultipy = 1;                        ///< the factor on the size, on any device but a pad
    bool _keyboardEnable = true;

    std::vector<Vector2> defaultSize;
    bool isReady = false;
    eControlDevice _shownDevice = eControlDevice::None;
};

/// Gives texts the pictures that their button tags name.
class PlatformEmojiSetup : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override { StartRoutine(Ready()); }

private:
    Routine Ready();

    std::vector<Ref<Text>> _emoji;
};

}  // namespace zentrox
