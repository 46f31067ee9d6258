#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Button;
class Image;
class TextLocalizerBase;

/// On the versus selection of a room whose player count varies: whether this device's first player fights the next
/// battle or watches it. The words name what pressing the label (or Back) turns it to.
class UIVariable : public Component {
public:
    void RefleshText();
    void Reflesh();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    static constexpr float kDrop = 42.8f;  // canvas units

    Ref<TextLocalizerBase> _text;
    bool _playervariable = false;  ///< as last shown: the first player joins
    Ref<Image> _image;
    Ref<Button> _button;        ///< the scene's own way to flip the join flag, if it gives one
    Ref<SceneObject> _overray;  ///< the touch cursor's mark of a side button, when there is a touch cursor
};

}  // namespace zentrox
