/*
 * Switches one image between two sprite lists, one for the computer and one for everyone else;
 * at() throws if the chosen list lacks the index.
 */
#include "menus/versus/ui_selector_cursor.h"

#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(UISelectorCursor);

void UISelectorCursor::ListFields(FieldList& fields) {
    fields.Add("_image", _image);
    fields.Add("_cursorSprites", _cursorSprites);
    fields.Add("_cursorSpritesCpu", _cursorSpritesCpu);
}

void UISelectorCursor::SetType(int index, eInputType type) {
    _image->SetSprite((type == eInputType::Cpu ? _cursorSpritesCpu : _cursorSprites).at(index));
}

}  // namespace zentrox
