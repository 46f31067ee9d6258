#pragma once

#include "engine/ui/controls/control.h"

namespace zentrox {

class Text;

/// One line that the player types into. Editing begins when it gets the focus, and ends on Return, Escape or a loss of
/// the focus.
class TextField : public Control {
public:
    BoundEvent<std::string> onChange;
    /// Return was pressed.
    BoundEvent<std::string> onSubmit;

    const std::string& text() const { return _text; }
    /// Drops control characters and what is over the limit, and raises `onChange` when the text is new.
    void SetText(std::string_view text);

    bool isEditing() const { return _editing == this; }
    /// Some field is taking the keyboard's input.
    static bool isAnyEditing() { return static_cast<bool>(_editing); }
    /// Also focuses it.
    void BeginEditing();
    void EndEditing();

    void OnPointerClick(const PointerEvent&) override { BeginEditing(); }
    void OnFocusChanged(bool focused) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void ReadKeys();
    void ShowText();
    void ShowCaret();

    static inline Ref<TextField> _editing;

    std::string _text;
    int _limit = 64;  ///< characters
    bool _masked = false;
    Ref<Text> _label;
    Ref<SceneObject> _placeholder;  ///< optional: shown while the field is empty
    Ref<Graphic> _caret;            ///< optional: a child of the label

    size_t _caretIndex = 0;  ///< characters
    int _firstEditedFrame = 0;
};

}  // namespace zentrox
