#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class Button;
class TextLocalizerBase;
class UISavedataSel;
class uGuiPadSelection;

/// One save slot's row: whether it is new or when it was last saved, and its select and erase buttons.
class UISavedataSelElement : public Component {
public:
    void SetSavedateIndex(int index, bool exists);
    /// Makes the slot the selected one, and tells the picker.
    void Select();
    /// Asks before it erases this slot, and no other; the save in play goes with it when it is this slot's.
    void Delete();

    Ref<Button> selButton() const { return _selButton; }
    Ref<Button> delButton() const { return _delButton; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    void Erase();

    Ref<TextLocalizerBase> _text;
    Ref<TextLocalizerBase> _dateText;
    Ref<Button> _selButton;
    Ref<Button> _delButton;
    Ref<UISavedataSel> _uisavedataSel;
    int _index = 0;
};

/// The picker of the four save slots. Activate it to open it; it closes by fading out its cursor.
class UISavedataSel : public Component {
public:
    static constexpr int MAX_SAVEDATA = 4;

    void Fadeout();
    /// The rows of the four slots, in order, once the picker has been opened.
    const std::vector<Ref<UISavedataSelElement>>& elements() const { return _elements.elements(); }
    /// Called by a row once its slot has been loaded.
    void OnSlotSelected();
    /// Called by a row whose slot has just been erased: the cursor goes back to the row's select button.
    void OnSlotErased(int index);

    Callback<> onSelected;  ///< runs once the chosen slot has been loaded

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Build();

    Ref<UISavedataSelElement> _element;  ///< the model row, which stays hidden
    Ref<uGuiPadSelection> _padSelection;
    ObjectArray<UISavedataSelElement> _elements;  ///< made from the model row once, and filled at each opening
    bool _selected = false;                       ///< one choice for each opening
};

}  // namespace zentrox
