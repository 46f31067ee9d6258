/*
 * Keeps the join label in step with the session by polling it every frame. OnFrame shows or hides
 * the label's parts together, then Reflesh rewrites the words if the join flag differs from the
 * one last shown.
 */
#include "menus/versus/ui_variable.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "online/network_manager_vosk.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {

REGISTER_COMPONENT(UIVariable);

void UIVariable::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_playervariable", _playervariable);
}

void UIVariable::OnStart() {
    _image = GetComponent<Image>();
    _button = GetComponent<Button>();
    RefleshText();
    const Ref<UiRect> rect = GetComponent<UiRect>();
    // The shift is relative to the scene's own offset: a y of 100 becomes 57.2.
    rect->SetOffset(rect->offset() - Vector2{0, kDrop});
    if (UITouchCursor::isExists()) {
        _overray = UITouchCursor::Instance()->AddSideButtonOverray(transform());
    }
}

void UIVariable::OnFrame() {
    const bool isVariable = NetworkManagerVosk::IsVariable();
    if (_image) {
        _image->SetEnabled(isVariable);
    }
    _text->SetTextEnabled(isVariable);
    // Hidden, it must not take the fingers meant for the seats beneath it.
    if (_button) {
        _button->SetEnabled(isVariable);
    }
    if (_overray) {
        _overray->SetActive(isVariable);
    }
    // Must follow SetTextEnabled, because Reflesh does nothing while the text is off.
    Reflesh();
}

void UIVariable::Reflesh() {
    const bool joins = NetworkManagerVosk::CheckPlayerVariableJoin(0);
    // A flag flipped while the label is hidden stays unequal here, so the words catch up on the
    // first visible frame.
    if (_text->textEnabled() && _playervariable != joins) {
        _playervariable = joins;
        RefleshText();
    }
}

void UIVariable::RefleshText() {
    _text->SetText(
        Localization::Get(_playervariable ? LocalizedTextKey::WORD_WATCHING : LocalizedTextKey::WORD_BATTLE));
}

}  // namespace zentrox
