/*
 * Waits for a fresh push on one controller and writes it into that controller's map as a binding.
 * Start notes what is already held and makes the mapper the shared `listener`; Listen then polls
 * that one until it binds something, times out or loses its pad. Bind builds the binding, settles
 * clashes with other actions and raises the events.
 */
#include "engine/input/controllers/input_mapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/controllers/controllers.h"

namespace zentrox {
namespace {

// Not owned. The destructor clears it, so that Listen does not call into a mapper that is gone.
InputMapper* listener = nullptr;

bool IsConnected(const ControllerMap& map) {
    return map.type() != ControllerType::Pad || Controllers::FindPad(map.padId());
}

bool IsPushed(float value) { return std::abs(value) > Gamepad::kPressThreshold; }

/// Whether the element has a negative half.
bool IsAxis(ControllerType type, int element) {
    if (type == ControllerType::Mouse) {
        // Relies on the movement elements coming after the buttons in MouseElement.
        return static_cast<MouseElement>(element) >= MouseElement::Horizontal;
    }
    return type == ControllerType::Pad && IsStickAxis(static_cast<PadElement>(element));
}

// The actions that lose the element take the one that the rebound action gave up, so that two actions swap rather
// than one being left with nothing. Actions that shared the element with the rebound one before keep it.
void GiveWayToTheWinner(ControllerMap& map, const Binding& winner, std::optional<int> givenUp) {
    if (givenUp == winner.element) {
        return;
    }
    // An axis is not handed on, because the rivals' range and pole were set for a button; they are
    // removed instead, as they are when nothing was given up. If action 3 moves from button 6 to
    // button 7, action 4's binding on 7 goes to 6.
    const bool swaps = givenUp && !IsAxis(map.type(), *givenUp);
    // A copy, since Replace and Remove change the list that the span looks into.
    const std::vector<Binding> bindings(map.bindings().begin(), map.bindings().end());
    for (Binding rival : bindings) {
        if (rival.element != winner.element || rival.id == winner.id) {
            continue;
        }
        if (swaps) {
            rival.element = *givenUp;
            map.Replace(rival.id, rival);
        } else {
            map.Remove(rival.id);
        }
    }
}

}  // namespace

InputMapper::~InputMapper() {
    if (isListening()) {
        listener = nullptr;
    }
}

bool InputMapper::Start(ControllerMap& map, Request request) {
    if (listener) {
        // Raises the other mapper's onStopped, even if this start is then refused.
        listener->Stop();
    }
    if (request.action < 0 || request.action >= Controllers::actionCount() || !IsConnected(map)) {
        return false;
    }

    _map = &map;
    _request = request;
    _startTime = Time::unscaledNow();
    _isStillHeld.assign(map.elementCount(), false);
    for (int element = 0; element < map.elementCount(); ++element) {
        // Without this, a key still down from opening the prompt would be bound on the first poll.
        _isStillHeld[element] = IsPushed(map.ElementValue(element));
    }
    listener = this;
    return true;
}

void InputMapper::Stop() {
    if (isListening()) {
        listener = nullptr;
        onStopped.Raise();
    }
}

bool InputMapper::isListening() const { return listener == this; }

float InputMapper::secondsLeft() const {
    return isListening() ? std::max(0.0f, _timeout - (Time::unscaledNow() - _startTime)) : 0;
}

void InputMapper::Listen() {
    if (listener) {
        listener->Poll();
    }
}

bool InputMapper::IsIgnored(int element) const {
    if (_map->ElementName(element).empty() || (_request.takesAxesOnly && !IsAxis(_map->type(), element))) {
        return true;
    }
    const auto part = static_cast<MouseElement>(element);
    return _ignoresMouseMotion && _map->type() == ControllerType::Mouse &&
           (part == MouseElement::Horizontal || part == MouseElement::Vertical);
}

void InputMapper::Poll() {
    if (!IsConnected(*_map) || Time::unscaledNow() - _startTime > _timeout) {
        Stop();
        return;
    }
    // If several elements are pushed in one frame, the lowest number wins.
    for (int element = 0; element < _map->elementCount(); ++element) {
        const float value = _map->ElementValue(element);
        if (!IsPushed(value)) {
            _isStillHeld[element] = false;
        } else if (!_isStillHeld[element] && !IsIgnored(element)) {
            Bind(element, value);
            return;
        }
    }
}

void InputMapper::Bind(int element, float value) {
    const bool isAxis = IsAxis(_map->type(), element);

    Binding binding{.action = _request.action, .element = element};
    if (isAxis && _request.actionRange == AxisRange::Full) {
        binding.range = AxisRange::Full;
        // The way the player pushed becomes the positive way: at -0.8 the binding is inverted, and
        // Contribution gives 0.8.
        binding.invert = value < 0;
    } else {
        // The range follows the push and the pole follows the request. A stick pushed to -0.8 for
        // the negative half gets Negative for both, and so gives -0.8.
        binding.range = value < 0 ? AxisRange::Negative : AxisRange::Positive;
        binding.contribution = _request.actionRange == AxisRange::Negative ? Pole::Negative : Pole::Positive;
    }

    // Stays empty if no binding was named or the named one has since been removed; the new binding
    // is then added.
    std::optional<int> givenUp;
    for (const Binding& replaced : _map->bindings()) {
        if (replaced.id == _request.replacedBinding) {
            givenUp = replaced.element;
        }
    }
    if (givenUp) {
        _map->Replace(*_request.replacedBinding, binding);
        // GiveWayToTheWinner skips the winner by its id, and onMapped passes that id on.
        binding.id = *_request.replacedBinding;
    } else {
        binding = _map->Add(binding);
    }
    if (!isAxis) {
        GiveWayToTheWinner(*_map, binding, givenUp);
    }

    // Cleared directly, as Stop would raise onStopped ahead of onMapped.
    listener = nullptr;
    onMapped.Raise(binding);
    onStopped.Raise();
}

}  // namespace zentrox
