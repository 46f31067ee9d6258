#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace zentrox {

NAMED_ENUM(ControllerType, int, Pad, Keyboard, Mouse);
NAMED_ENUM(MouseElement, int, LeftButton, RightButton, MiddleButton, BackButton, ForwardButton, Horizontal, Vertical,
           Wheel);

/// How much of an element's travel a binding reads. A button has only a positive half.
NAMED_ENUM(AxisRange, int, Full, Positive, Negative);
/// Which way a button or half an axis pushes its action.
NAMED_ENUM(Pole, int, Positive, Negative);

/// One element of a controller tied to one action.
struct Binding {
    int action = 0;   ///< see `Controllers::ActionId`
    int element = 0;  ///< a `PadElement`, `Key` or `MouseElement`, by the type of the map
    AxisRange range = AxisRange::Positive;
    Pole contribution = Pole::Positive;
    bool invert = false;
    int id = 0;  ///< given by the map, and unique in it

    /// What the action gets while the element stands at `value`.
    float Contribution(float value) const;
};

/// The bindings of one player's controller.
class ControllerMap {
public:
    explicit ControllerMap(ControllerType type, int padId = 0) : _type(type), _padId(padId) {}

    ControllerType type() const { return _type; }
    int padId() const { return _padId; }

    std::span<const Binding> bindings() const { return _bindings; }
    std::vector<Binding> BindingsOf(int action) const;
    std::optional<Binding> FirstBindingOf(int action) const;

    /// Answers the binding with the id that it got.
    Binding Add(Binding binding);
    /// Puts a binding in the place of the one with that id. Answers whether there was one.
    bool Replace(int id, Binding binding);
    void Remove(int id);
    void RemoveAction(int action);
    void SetBindings(std::span<const Binding> bindings);

    /// The name to show for an element: "A", "L1", "Left Shift", "Left Mouse Button".
    std::string ElementName(int element) const;
    /// How many elements this type of controller has; they are numbered from 0.
    int elementCount() const;
    /// Where an element stands in this frame; 0 on an unplugged pad.
    float ElementValue(int element) const;
    /// The sum of what an action's bindings give it.
    float ActionValue(int action) const;

private:
    ControllerType _type;
    int _padId;
    std::vector<Binding> _bindings;
    int _lastId = 0;
};

}  // namespace zentrox
