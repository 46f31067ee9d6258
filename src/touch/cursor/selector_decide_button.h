#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class Button;
class UIGridSelector;

/// The on-screen decide button of the creature and gadget pickers. It shows from when a picker claims it until its
/// screen is hidden.
class SelectorDecideButton : public Component {
public:
    void SetUnitSelector(Ref<UIGridSelector> picker) { Claim(_unitSelector, picker); }
    void SetGadgetSelector(Ref<UIGridSelector> picker) { Claim(_gadgetSelector, picker); }
    void OnDicide();

protected:
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override { object().SetActive(false); }

private:
    void Claim(Ref<UIGridSelector>& slot, Ref<UIGridSelector> picker);

    Ref<Button> _button;
    Ref<UIGridSelector> _unitSelector;
    Ref<UIGridSelector> _gadgetSelector;
};

}  // namespace zentrox
