/*
 * Reads SDL's events and passes them on as the engine's own input events. `Pump` offers each event
 * to four translators, for keyboard, pointer, pads and system; they handle different event types,
 * so at most one acts on it. Most results go through `QueueInput` and take effect when the queue
 * is applied, while quitting and pausing go straight to `Application`. `_pads` holds a share in
 * each open pad, and the queued `PadPlugged` carries another as the pad's output.
 */
#include "engine/input/sdl_devices.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/input/input_queue.h"
#include "engine/input/sdl_pad.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace zentrox {
namespace {

using namespace input_events;

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

// Converts the new and the previous point and subtracts them, so that the delta gets the same
// scale and direction as positions. For x = 100 and xrel = 5 the points are 100 and 95.
MouseMoved MouseMove(const SDL_MouseMotionEvent& event) {
    const auto onScreen = [](int x, int y) {
        return Screen::FromWindow({static_cast<float>(x), static_cast<float>(y)});
    };
    const Vector2 position = onScreen(event.x, event.y);
    return {position, position - onScreen(event.x - event.xrel, event.y - event.yrel)};
}

void QueueMouseButton(const SDL_MouseButtonEvent& event) {
    // In SDL's order, which counts from 1 and puts the middle button before the right one: button
    // 3 takes entry 2, `Right`. Buttons beyond `SDL_BUTTON_X2` are ignored.
    constexpr MouseButton kButtons[]{MouseButton::Left, MouseButton::Middle, MouseButton::Right, MouseButton::Back,
                                     MouseButton::Forward};
    if (event.button >= SDL_BUTTON_LEFT && event.button <= SDL_BUTTON_X2) {
        QueueInput(MouseButtonChanged{kButtons[event.button - SDL_BUTTON_LEFT], event.state == SDL_PRESSED});
    }
}

void QueueFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    // A laptop's touch pad reports fingers too, but they are not on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) == SDL_TOUCH_DEVICE_DIRECT) {
        const Resolution pixels = Window::pixelSize();
        // SDL gives fingers as shares of the window from 0 to 1. At 0.5 of 1200 pixels with 2
        // pixels per unit, x is 600 pixels and thus 300 window units.
        const Vector2 point = Vector2{event.x * pixels.width, event.y * pixels.height} / Window::pixelsPerUnit();
        QueueInput(FingerChanged{event.fingerId, phase, Screen::FromWindow(point)});
    }
}

void TranslateKeyboardEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL sends further key-down events while a key is held. They are passed on too, and
            // `Input::KeyTyped` relies on them.
            return QueueInput(KeyChanged{static_cast<Key>(event.key.keysym.scancode), event.type == SDL_KEYDOWN});
        case SDL_TEXTINPUT:
            return QueueInput(TextTyped{event.text.text});
        case SDL_TEXTEDITING:
            return QueueInput(TextComposed{event.edit.text});
    }
}

void TranslatePointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return QueueInput(MouseMove(event.motion));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return QueueMouseButton(event.button);
        case SDL_MOUSEWHEEL:
            // The precise value keeps the parts of a notch that smooth wheels and touch pads
            // report.
            return QueueInput(WheelTurned{event.wheel.preciseY});
        case SDL_FINGERDOWN:
            return QueueFinger(event.tfinger, TouchPhase::Began);
        case SDL_FINGERMOTION:
            return QueueFinger(event.tfinger, TouchPhase::Moved);
        case SDL_FINGERUP:
            return QueueFinger(event.tfinger, TouchPhase::Ended);
    }
}

void TranslateSystemEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        Application::Quit();
    } else if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
        // True on the way to the background, false on the way back. It skips the queue, so a
        // waiting event cannot delay it.
        Application::SetPaused(event.type == SDL_APP_WILLENTERBACKGROUND);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        QueueInput(FocusLost{});
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        QueueInput(FocusGained{});
    }
}

/// A phone's own motor, which SDL lists by this name among the force-feedback devices.
SDL_Haptic* OpenVibrator() {
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
        const char* name = SDL_HapticName(index);
        if (name && std::string_view(name) == "VIBRATOR_SERVICE") {
            return SDL_HapticOpen(index);
        }
    }
    // Without a match `canVibrate` answers false.
    return nullptr;
}

}  // namespace

SdlDevices::SdlDevices() {
    // Fingers and the mouse stay apart here, and face buttons are known by their place rather than their label.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With these on, SDL would also report a touch as a mouse press and a mouse press as a touch,
    // and one action would arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // A locked cursor is brought back to the middle of the window after each move. Without it the cursor is held only
    // where the system grants a grab, and where it does not, the cursor leaves the window and stops at the screen's
    // edge.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");

    if (SDL_InitSubSystem(kSubsystems) != 0) {
        // Not fatal: keyboard, mouse and touch events do not depend on these subsystems.
        Log::Warning("Pads are not available: {0}", SDL_GetError());
    }
    // SDL can start with text input on, which would produce text events before `SetTextEntry` asks
    // for them.
    SDL_StopTextInput();
    _vibrator = OpenVibrator();
}

SdlDevices::~SdlDevices() {
    if (_vibrator) {
        SDL_HapticClose(_vibrator);
    }
    // Must come before the subsystem quits, because the last share of a pad closes its controller.
    // Left to the member's own destructor, it would happen after.
    _pads.clear();
    SDL_QuitSubSystem(kSubsystems);
}

void SdlDevices::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        TranslateKeyboardEvent(event);
        TranslatePointerEvent(event);
        TranslatePadEvent(event);
        TranslateSystemEvent(event);
    }
}

void SdlDevices::TranslatePadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            return OpenPad(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED:
            // Gives up only this class's share; the controller closes when the last one is gone.
            // `which` is an instance id here, but a device index in the event for an added pad.
            _pads.erase(event.cdevice.which);
            return QueueInput(PadUnplugged{event.cdevice.which});
        case SDL_CONTROLLERAXISMOTION:
            return SdlPad::QueueAxis(event.caxis);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return SdlPad::QueueButton(event.cbutton);
        case SDL_CONTROLLERSENSORUPDATE:
            // A motion reading needs the pad object, which keeps the last acceleration; axes and
            // buttons do not. Readings from a pad that is not open are dropped.
            if (const auto pad = _pads.find(event.csensor.which); pad != _pads.end()) {
                pad->second->QueueMotion(event.csensor);
            }
    }
}

void SdlDevices::OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("A pad could not be opened: {0}", SDL_GetError());
        return;
    }

    // The index is only a place in SDL's present list and can shift as devices come and go. Later
    // events carry the instance id, so pads are known by that.
    const int device = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const auto pad = std::make_shared<SdlPad>(controller);
    _pads.emplace(device, pad);
    QueueInput(PadPlugged{device, pad->model(), pad});
}

void SdlDevices::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlDevices::SetCursorLocked(bool locked) { SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE); }

void SdlDevices::SetTextEntry(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlDevices::Vibrate(int milliseconds) {
    // Succeeds at once if rumble was set up by an earlier call. The strength below is the full
    // one.
    if (SDL_HapticRumbleInit(_vibrator) == 0) {
        SDL_HapticRumblePlay(_vibrator, 1, milliseconds);
    }
}

}  // namespace zentrox
