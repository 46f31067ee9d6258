#pragma once

#include <array>

#include "engine/core/math/color.h"
#include "engine/scene/component.h"
#include "framework/save/personal_param.h"

namespace zentrox {

class TextLocalizerBase;
class UIUnitParam;
class UiGroup;
class uGuiPadSelection;
struct UnitParamForSave;

/// One row of a unit's parameter panel.
class UIUnitParamElement : public Component {
public:
    static constexpr Color plusOverrideColor{1, 0.8f, 0, 1};
    static constexpr Color minusOverrideColor{0, 0.5f, 1, 1};

    void SetLabel(std::string text);
    /// A negative second value is left out.
    void SetValue(int value, int second);
    void SetVisible(bool visible);

    /// Shows a value that is not stored yet, in a colour that tells a rise from a fall.
    void SetOverrideValue(int value);
    void ClearOverride() { SetOverrideValue(_currentValue); }

    void OnSelected();

    int index = 0;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;

private:
    Ref<UIUnitParam> _unitParam;
    Ref<TextLocalizerBase> _label;
    Ref<TextLocalizerBase> _value;
    Ref<TextLocalizerBase> _value2;  ///< optional

    int _currentValue = 0;
    Color _defaultColor = Color::white;
};

/// Shows a saved unit's level and its five growth values. An index is a `PERSONALPARAM`.
class UIUnitParam : public Component {
public:
    Ref<UiGroup> canvasGroup() const;
    UnitParamForSave* currentParam() const { return _currentParam; }
    bool isReady() const { return static_cast<bool>(_elements.front()); }
    /// The rows of the growth values, by `PERSONALPARAM`; empty until `Setup`.
    const std::array<Ref<UIUnitParamElement>, ToInt(PERSONALPARAM::NUM)>& elements() const { return _elements; }

    /// Makes the rows, the first time.
    void Setup();
    /// Reads the labels in the current language.
    void Reflesh();
    /// Null hides the growth values.
    void Reflesh(UnitParamForSave* unit);

    int GetParam(int index) const;
    /// Writes into the unit.
    void SetParam(int index, int value);
    void SetParamOverride(int index, int value) { _elements.at(index)->SetOverrideValue(value); }
    void ClearOverride(int index) { _elements.at(index)->ClearOverride(); }

    void OnSelected(int index);

    Callback<int> onSelected;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnStart() override { Setup(); }

private:
    void ShowLabels();

    Ref<UIUnitParamElement> _element;     ///< the model of a row, and itself the level's
    Ref<uGuiPadSelection> _padSelection;  ///< optional

    std::array<Ref<UIUnitParamElement>, ToInt(PERSONALPARAM::NUM)> _elements;
    UnitParamForSave* _currentParam = nullptr;
};

}  // namespace zentrox
