#pragma once

#include "engine/ui/controls/control.h"

namespace zentrox {

/// A control that a click switches on or off.
class Toggle : public Control {
public:
    BoundEvent<bool> onChange;

    bool isOn() const { return _isOn; }
    /// Raises `onChange` when the value is new.
    void SetOn(bool on);
    void SetOnSilently(bool on);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    bool _isOn = false;
    Ref<SceneObject> _onMark;   ///< shown while on
    Ref<SceneObject> _offMark;  ///< shown while off
};

}  // namespace zentrox
