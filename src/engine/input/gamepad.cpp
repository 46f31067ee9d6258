/*
 * Keeps the latest state of one pad and sends rumble back to it. TrySet stores raw values and
 * feeds the buttons and triggers to their ButtonState, while Value reads them back and applies the
 * dead zone to sticks. BeginFrame clears the change marks that the last frame left.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace zentrox {
namespace {

constexpr float kDeadZone = 0.15f;  ///< share of a stick's travel that a worn stick may rest at

struct ElementNames {
    const char* letters;
    // An element with a single name shows it under either kind of label.
    const char* shapes = letters;
};

// In the order of PadElement, which is used as the index.
constexpr std::array<ElementNames, kPadElementCount> kElementNames{{
    {"Left Stick X"},
    {"Left Stick Y"},
    {"Right Stick X"},
    {"Right Stick Y"},
    {"Left Trigger", "L2"},
    {"Right Trigger", "R2"},
    {"A", "Cross"},
    {"B", "Circle"},
    {"X", "Square"},
    {"Y", "Triangle"},
    {"Back", "Share"},
    {"Guide"},
    {"Start", "Options"},
    {"Left Stick Button", "L3"},
    {"Right Stick Button", "R3"},
    {"Left Shoulder", "L1"},
    {"Right Shoulder", "R1"},
    {"D-Pad Up"},
    {"D-Pad Down"},
    {"D-Pad Left"},
    {"D-Pad Right"},
}};

}  // namespace

std::string PadElementName(PadElement element, PadLabels labels) {
    const ElementNames& names = kElementNames.at(static_cast<std::size_t>(element));
    return labels == PadLabels::Shapes ? names.shapes : names.letters;
}

Gamepad::Gamepad(int id, PadDescription model, std::shared_ptr<PadOutput> output)
    : _id(id), _model(std::move(model)), _output(std::move(output)) {}

float Gamepad::Value(PadElement element) const {
    const auto index = static_cast<std::size_t>(element);
    if (!IsStickAxis(element)) {
        return _values.at(index);
    }

    // The dead zone is round, so that it does not bend a stick's direction towards the axes.
    const std::size_t horizontal = index - index % 2;
    // Each stick takes an even index and the odd one after it, so RightStickY at 3 pairs with 2.
    const float tilt = std::hypot(_values[horizontal], _values[horizontal + 1]);
    if (tilt <= kDeadZone) {
        return 0;
    }
    // Travel is rescaled from the edge of the dead zone, so the value grows from 0 without a jump:
    // 0.6 along one axis gives 0.45 / 0.85, about 0.53. The cap keeps a corner at (1, 1) to about
    // 0.71 on each axis.
    return _values[index] / tilt * std::min((tilt - kDeadZone) / (1 - kDeadZone), 1.0f);
}

bool Gamepad::anyButtonPressed() const { return std::ranges::any_of(_buttons, &ButtonState::pressed); }

void Gamepad::SetRumble(float left, float right) {
    _rumble = {std::clamp(left, 0.0f, 1.0f), std::clamp(right, 0.0f, 1.0f)};
    if (_output && _model.hasRumble) {
        _output->Rumble(_rumble.x, _rumble.y);
    }
}

void Gamepad::BeginFrame() {
    for (ButtonState& button : _buttons) {
        button.changed = false;
    }
}

bool Gamepad::TrySet(PadElement element, float value) {
    const auto index = static_cast<std::size_t>(element);
    // A refused change leaves the stored value alone too, so value and button stay in step. Sticks
    // skip this test and do not count in anyButtonPressed.
    if (!IsStickAxis(element) && !_buttons.at(index).TrySet(value > kPressThreshold)) {
        return false;
    }
    _values[index] = value;
    return true;
}

void Gamepad::Move(Vector3 turn, Vector3 acceleration) {
    // The length of `turn` is the angle and its direction the axis. Multiplying on the right
    // applies it on the pad's own axes, and normalizing stops rounding errors from building up.
    _orientation = (_orientation * Quaternion::AngleAxis(turn.magnitude(), turn.normalized())).normalized();
    _acceleration = acceleration;
}

}  // namespace zentrox
