#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zentrox {

class Button;
class TextLocalizerBase;

/// A value between two arrows. Its owner steps the value and writes the new text.
class UILeftOrRight : public Component {
public:
    void SetText(std::string text);
    /// Shows "On" or "Off" in the current language.
    void SetOnOff(bool on);
    bool interactable() const { return _interactable; }
    /// Locks all its buttons, and hides all but the first.
    void SetInteractable(bool interactable);

    /// Does nothing for 0, or while it is locked.
    void Step(int direction);
    void Left() { Step(-1); }
    void Right() { Step(+1); }

    Event<int> onChange;  ///< -1 or +1

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    Ref<TextLocalizerBase> _center;
    std::vector<Ref<Button>> _buttons;
    bool _interactable = true;
};

}  // namespace zentrox
