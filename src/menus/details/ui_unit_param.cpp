/*
 * Shows a unit's level and growth values as rows copied from one model row, which itself serves as
 * the level's. Setup makes the copies once, and Reflesh with a unit remembers that unit and fills
 * them. A row that is selected reports its index to the panel, which passes it on to `onSelected`
 * and moves the pad cursor. Edits go straight into the unit, while overrides change only what a
 * row displays.
 */
#include "menus/details/ui_unit_param.h"

#include "engine/scene/actions.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/unit_param_for_save.h"
#include "framework/util/object_extensions.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIUnitParamElement);
REGISTER_COMPONENT(UIUnitParam);

void UIUnitParamElement::ListFields(FieldList& fields) {
    fields.Add("_unitParam", _unitParam);
    fields.Add("_label", _label);
    fields.Add("_value", _value);
    fields.Add("_value2", _value2);
}

void UIUnitParamElement::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UIUnitParamElement::OnSelected);
}

void UIUnitParamElement::OnCreate() { _defaultColor = _value->color(); }

void UIUnitParamElement::SetLabel(std::string text) { _label->SetText(std::move(text)); }

void UIUnitParamElement::SetValue(int value, int second) {
    // Show the texts first: this enables `_value2` as well, and the test below may then turn it
    // off again.
    SetVisible(true);
    _currentValue = value;
    _value->SetText(FormatNumber(value));
    if (_value2) {
        _value2->SetTextEnabled(second >= 0);
        _value2->SetText(Format("/{0}", second));
    }
}

void UIUnitParamElement::SetVisible(bool visible) {
    for (const Ref<TextLocalizerBase>& text : {_label, _value, _value2}) {
        if (text) {
            text->SetTextEnabled(visible);
        }
    }
}

void UIUnitParamElement::SetOverrideValue(int value) {
    // With 10 stored, 12 takes the plus colour, 8 the minus colour and 10 the default.
    // ClearOverride relies on that last case, and `_currentValue` is left alone here so that it
    // can.
    const Color changed = value > _currentValue ? plusOverrideColor : minusOverrideColor;
    _value->SetColor(value == _currentValue ? _defaultColor : changed);
    _value->SetText(FormatNumber(value));
}

void UIUnitParamElement::OnSelected() { _unitParam->OnSelected(index); }

void UIUnitParam::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_padSelection", _padSelection);
}

Ref<UiGroup> UIUnitParam::canvasGroup() const { return AddComponentIfNot<UiGroup>(object()); }

void UIUnitParam::OnEnable() {
    // Before Setup there are no rows to label, and Setup labels them itself. Later on, this picks
    // up a language changed while the panel was disabled.
    if (isReady()) {
        ShowLabels();
    }
}

void UIUnitParam::Setup() {
    if (isReady()) {
        return;
    }
    for (int index = 0; index < std::ssize(_elements); ++index) {
        _elements[index] = Instantiate(_element, _element->transform().parent());
        // The index must be set before ShowLabels, which looks up each label by it.
        _elements[index]->index = index;
    }
    ShowLabels();
}

void UIUnitParam::ShowLabels() {
    _element->SetLabel(Localization::Get(LocalizedTextKey::LEVEL));
    for (const Ref<UIUnitParamElement>& row : _elements) {
        row->SetLabel(Localization::Get(PersonalParamUtil::GetLocalizedKey(static_cast<PERSONALPARAM>(row->index))));
    }
}

void UIUnitParam::Reflesh() {
    Setup();
    ShowLabels();
}

void UIUnitParam::Reflesh(UnitParamForSave* unit) {
    Setup();
    // Store the unit before filling the rows, because GetParam reads it from here.
    _currentParam = unit;
    if (unit) {
        _element->SetValue(unit->GetLevel(), 0);
    }
    for (const Ref<UIUnitParamElement>& row : _elements) {
        if (unit) {
            row->SetValue(GetParam(row->index), GetParam(row->index));
        } else {
            // Without a unit only the growth rows are hidden; the level row keeps what it last
            // showed.
            row->SetVisible(false);
        }
    }
}

int UIUnitParam::GetParam(int index) const { return _currentParam->GetValue(static_cast<PERSONALPARAM>(index)); }

// Like GetParam, this needs a unit to have been set, as the pointer is used without a test.
// Refilling from the same unit then brings the rows in line with it.
void UIUnitParam::SetParam(int index, int value) {
    _currentParam->SetValue(static_cast<PERSONALPARAM>(index), value);
    Reflesh(_currentParam);
}

void UIUnitParam::OnSelected(int index) {
    onSelected(index);
    if (_padSelection && _padSelection->isActive()) {
        _padSelection->SetCurrentIndex(index);
        _padSelection->UpdateCursor();
    }
}

}  // namespace zentrox
