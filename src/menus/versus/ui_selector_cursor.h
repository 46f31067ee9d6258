#pragma once

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "framework/match/input_type.h"

namespace zentrox {

class Image;

/// A cursor whose picture tells whose it is.
class UISelectorCursor : public Component {
public:
    void SetType(int index, eInputType type);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _image;
    std::vector<Sprite> _cursorSprites;  ///< both go by slot
    std::vector<Sprite> _cursorSpritesCpu;
};

}  // namespace zentrox
