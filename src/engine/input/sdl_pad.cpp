/*
 * Wraps one open SDL controller: it describes the pad, drives its motors and turns its axis,
 * button and sensor events into `PadChanged` and `PadMoved`. Axes and buttons need no state of the
 * pad and are static. Motion joins two sensors: an acceleration reading is only stored, and the
 * next usable gyro reading sends it along with the turn.
 */
#include "engine/input/sdl_pad.h"

#include <algorithm>
#include <numbers>

#include "engine/input/input_queue.h"
#include "engine/input/sdl_pad_names.h"

namespace zentrox {
namespace {

// The rumble stops by itself after this time unless `Rumble` is called again.
constexpr Uint32 kRumbleMilliseconds = 1000;

PadLabels LabelsOf(SDL_GameControllerType type) {
    switch (type) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return PadLabels::Shapes;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return PadLabels::MirroredLetters;
        default:
            return PadLabels::Letters;
    }
}

// Expects a level from 0 to 1; 0.5 gives 32767, as the fraction is cut off.
Uint16 MotorSpeed(float level) { return static_cast<Uint16>(level * SDL_MAX_UINT16); }

}  // namespace

SdlPad::SdlPad(SDL_GameController* controller) : _controller(controller, SDL_GameControllerClose) {
    // A pad without these sensors refuses the calls, which does no harm: it then sends no sensor
    // events.
    SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_GYRO, SDL_TRUE);
    SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
}

PadDescription SdlPad::model() const {
    SDL_GameController* controller = _controller.get();
    const char* name = SDL_GameControllerName(controller);
    // Room for 32 hexadecimal digits and the closing zero.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid, sizeof guid);

    return {
        .name = name ? name : "Pad",
        .hardwareId = guid,
        .labels = LabelsOf(SDL_GameControllerGetType(controller)),
        .hasRumble = SDL_GameControllerHasRumble(controller) == SDL_TRUE,
        .hasMotionSensors = SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO) == SDL_TRUE,
    };
}

void SdlPad::Rumble(float left, float right) {
    SDL_GameControllerRumble(_controller.get(), MotorSpeed(left), MotorSpeed(right), kRumbleMilliseconds);
}

void SdlPad::QueueAxis(const SDL_ControllerAxisEvent& event) {
    const auto element = static_cast<PadElement>(event.axis);
    // SDL's range is lopsided: -32768 / 32767 lies just below -1 and is raised to it. The sign of
    // a stick's y is turned afterwards.
    const float value = std::max(static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX, -1.0f);
    QueueInput(input_events::PadChanged{event.which, element, sdl_pad_names::ValueFromSdl(element, value)});
}

void SdlPad::QueueButton(const SDL_ControllerButtonEvent& event) {
    if (const auto element = sdl_pad_names::ElementOfButton(event.button)) {
        QueueInput(input_events::PadChanged{event.which, *element, event.state == SDL_PRESSED ? 1.0f : 0.0f});
    }
}

// SDL's sensor space is right-handed, with z towards the player: mirroring z also reverses turns about x and y.
void SdlPad::QueueMotion(const SDL_ControllerSensorEvent& event) {
    const auto [x, y, z] = event.data;
    if (event.sensor == SDL_SENSOR_ACCEL) {
        // From metres per second squared to multiples of gravity.
        _acceleration = Vector3{x, y, -z} / SDL_STANDARD_GRAVITY;
        return;
    }

    const float readingsPerSecond = SDL_GameControllerGetSensorDataRate(_controller.get(), SDL_SENSOR_GYRO);
    // A rate of 0 would mean dividing by zero below, so such readings are skipped.
    if (event.sensor == SDL_SENSOR_GYRO && readingsPerSecond > 0) {
        // From radians per second to degrees per reading: half a turn per second, pi, at 200
        // readings per second gives 0.9 degrees. The receiver can add the turns up without knowing
        // the rate.
        const Vector3 turn = Vector3{-x, -y, z} * (180 / std::numbers::pi_v<float> / readingsPerSecond);
        QueueInput(input_events::PadMoved{event.which, turn, _acceleration});
    }
}

}  // namespace zentrox
