/*
 * Turns the state of one keyboard, mouse or pad into action values through a list of bindings.
 * ActionValue reads the element of each matching binding with ElementValue, lets Contribution
 * shape it and adds up the results. Pads are looked up by id at every read, so the map itself
 * holds no pointer that unplugging could leave dangling. Edits find their binding by the id that
 * Add gave it, not by its place in the list.
 */
#include "engine/input/controllers/controller_map.h"

#include <algorithm>
#include <array>

#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"

namespace zentrox {
namespace {

constexpr float kMouseAxisPerPixel = 0.1f;

// In the order of MouseElement, since ElementName indexes it by element and elementCount takes its
// size as the number of mouse elements.
constexpr std::array kMouseElementNames{
    "Left Mouse Button", "Right Mouse Button", "Middle Mouse Button", "Mouse Button 4",
    "Mouse Button 5",    "Mouse Horizontal",   "Mouse Vertical",      "Mouse Wheel",
};

float MouseValue(MouseElement element) {
    switch (element) {
        case MouseElement::Horizontal:
            return Input::mouseDelta().x * kMouseAxisPerPixel;
        case MouseElement::Vertical:
            return Input::mouseDelta().y * kMouseAxisPerPixel;
        case MouseElement::Wheel:
            return Input::mouseWheel();
        default:
            // The cast needs the button elements to carry the same numbers as MouseButton.
            return Input::MouseHeld(static_cast<MouseButton>(element)) ? 1 : 0;
    }
}

}  // namespace

float Binding::Contribution(float value) const {
    const float directed = invert ? -value : value;
    if (range == AxisRange::Full) {
        return directed;
    }
    // Only the chosen half of the travel counts, and the pole then gives the sign. With a Negative
    // range and a Positive pole, -0.8 becomes 0.8, while 0.8 is cut to 0.
    const float push = std::max(range == AxisRange::Positive ? directed : -directed, 0.0f);
    return contribution == Pole::Positive ? push : -push;
}

std::vector<Binding> ControllerMap::BindingsOf(int action) const {
    std::vector<Binding> found = _bindings;
    std::erase_if(found, [action](const Binding& binding) { return binding.action != action; });
    return found;
}

std::optional<Binding> ControllerMap::FirstBindingOf(int action) const {
    const auto found = std::ranges::find(_bindings, action, &Binding::action);
    return found == _bindings.end() ? std::nullopt : std::optional(*found);
}

Binding ControllerMap::Add(Binding binding) {
    // Counts up before use, so ids start at 1. The counter is not set back by Remove or
    // SetBindings, so an old id cannot come to mean a newer binding.
    binding.id = ++_lastId;
    return _bindings.emplace_back(binding);
}

bool ControllerMap::Replace(int id, Binding binding) {
    const auto found = std::ranges::find(_bindings, id, &Binding::id);
    if (found == _bindings.end()) {
        return false;
    }
    *found = binding;
    // The caller's copy may carry another id, so the one that was asked for is put back.
    found->id = id;
    return true;
}

void ControllerMap::Remove(int id) {
    std::erase_if(_bindings, [id](const Binding& binding) { return binding.id == id; });
}

void ControllerMap::RemoveAction(int action) {
    std::erase_if(_bindings, [action](const Binding& binding) { return binding.action == action; });
}

void ControllerMap::SetBindings(std::span<const Binding> bindings) {
    _bindings.clear();
    for (const Binding& binding : bindings) {
        Add(binding);
    }
}

std::string ControllerMap::ElementName(int element) const {
    if (_type == ControllerType::Keyboard) {
        return KeyName(static_cast<Key>(element));
    }
    if (_type == ControllerType::Mouse) {
        return kMouseElementNames.at(element);
    }
    const Gamepad* pad = Controllers::FindPad(_padId);
    // With the pad unplugged its labels are unknown, and the lettered names stand in.
    return PadElementName(static_cast<PadElement>(element), pad ? pad->model().labels : PadLabels::Letters);
}

int ControllerMap::elementCount() const {
    if (_type == ControllerType::Keyboard) {
        return kKeyCount;
    }
    return _type == ControllerType::Mouse ? std::ssize(kMouseElementNames) : kPadElementCount;
}

float ControllerMap::ElementValue(int element) const {
    if (_type == ControllerType::Keyboard) {
        return Input::KeyHeld(static_cast<Key>(element)) ? 1 : 0;
    }
    if (_type == ControllerType::Mouse) {
        return MouseValue(static_cast<MouseElement>(element));
    }
    const Gamepad* pad = Controllers::FindPad(_padId);
    return pad ? pad->Value(static_cast<PadElement>(element)) : 0;
}

// The sum is not clamped: two held keys on one action give 2. ControllerPlayer::Axis does the
// limiting.
float ControllerMap::ActionValue(int action) const {
    float sum = 0;
    for (const Binding& binding : _bindings) {
        if (binding.action == action) {
            sum += binding.Contribution(ElementValue(binding.element));
        }
    }
    return sum;
}

}  // namespace zentrox
