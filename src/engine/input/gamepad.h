#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/enum.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/input/button_state.h"

namespace zentrox {

/// The parts of a pad, by their place. Sticks run from -1 to 1, right and up; everything else from 0 to 1.
NAMED_ENUM(PadElement, int, LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, FaceDown,
           FaceRight, FaceLeft, FaceUp, Back, Guide, Start, LeftStickButton, RightStickButton, LeftShoulder,
           RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight);
constexpr int kPadElementCount = static_cast<int>(PadElement::DPadRight) + 1;

constexpr bool IsStickAxis(PadElement element) { return element <= PadElement::RightStickY; }

/// What is printed on a pad's face buttons.
enum class PadLabels {
    Letters,          ///< A at the bottom
    MirroredLetters,  ///< A on the right
    Shapes,
};

/// The name to show for an element: "A" or "Cross", "Left Shoulder" or "L1", "Left Stick X".
std::string PadElementName(PadElement element, PadLabels labels);

/// What a pad tells about itself when it is plugged in.
struct PadDescription {
    std::string name;
    std::string hardwareId;  ///< the same for every pad of one make
    PadLabels labels = PadLabels::Letters;
    bool hasRumble = false;
    bool hasMotionSensors = false;
};

/// The way back to a pad's hardware.
class PadOutput {
public:
    virtual ~PadOutput() = default;
    virtual void Rumble(float left, float right) = 0;
};

/// A connected pad. It may be gone in the next frame: keep its id, and ask `Controllers::FindPad`.
class Gamepad {
public:
    /// An axis pushed further than this counts as a held button.
    static constexpr float kPressThreshold = 0.5f;

    Gamepad(int id, PadDescription model, std::shared_ptr<PadOutput> output);

    /// The lowest number that was free when the pad was plugged in; it tells two identical pads apart.
    int id() const { return _id; }
    const PadDescription& model() const { return _model; }

    /// With the sticks' dead zone taken out.
    float Value(PadElement element) const;
    /// Whether a button or trigger went down in this frame.
    bool anyButtonPressed() const;

    /// Runs the heavy left motor and the light right one, each from 0 to 1. Call it every frame: the motors stop by
    /// themselves after a second, so that a stalled game does not leave them running.
    void SetRumble(float left, float right);
    void StopRumble() { SetRumble(0, 0); }
    /// The levels last asked for: left in x, right in y.
    Vector2 rumble() const { return _rumble; }

    /// How the pad has turned since it was plugged in.
    Quaternion orientation() const { return _orientation; }
    /// In units of gravity, on the pad's own axes.
    Vector3 acceleration() const { return _acceleration; }

    void BeginFrame();
    /// Answers false when the change has to wait for the next frame.
    bool TrySet(PadElement element, float value);
    /// `turn` is a rotation vector in degrees, on the pad's own axes.
    void Move(Vector3 turn, Vector3 acceleration);

private:
    int _id;
    PadDescription _model;
    std::shared_ptr<PadOutput> _output;

    std::array<float, kPadElementCount> _values{};
    std::array<ButtonState, kPadElementCount> _buttons{};
    Vector2 _rumble;
    Quaternion _orientation;
    Vector3 _acceleration;
};

}  // namespace zentrox
