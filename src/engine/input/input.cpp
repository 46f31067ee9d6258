/*
 * Queues what devices report and turns it, once a frame, into the state that the `Input` getters
 * read. `Input::BeginFrame` pumps the devices into `queue`, clears what belonged to the last
 * frame, then applies events from the front until one answers false; that one and all behind it
 * stay for a later frame. The getters only read `state`, so their answers depend on `BeginFrame`
 * having run for this frame. `state`, `queue` and `devices` are shared by the whole file, and
 * `devices` stays empty until `OpenDevices`, so code that uses it tests it first.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "engine/input/button_state.h"
#include "engine/input/controllers/controller_layout.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/controllers/input_mapper.h"
#include "engine/input/input_queue.h"
#include "engine/input/sdl_devices.h"
#include "engine/input/touch_tracker.h"
#include "engine/platform/application.h"

namespace zentrox {
namespace {

using namespace input_events;

// The finger number under which the mouse goes through the touch tracker. No reporter may use it
// for a finger of its own.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

/// Everything that the devices have reported so far. Each `TryApply` answers false for an event that would hide an
/// earlier one of the same frame.
struct InputState {
    // Indexed by the value of `Key`; `at` throws for a value outside 0 to 511.
    std::array<ButtonState, kKeyCount> keys;
    std::bitset<kKeyCount> typedKeys;
    std::string typedText;
    std::string composedText;

    std::array<ButtonState, kMouseButtonCount> mouseButtons;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    float mouseWheel = 0;
    bool mouseIsFinger = false;

    bool hasFocus = true;
    // What the game asked for, kept while the focus is away; `isCursorLocked` is what is in force.
    bool wantsCursorLocked = false;
    bool isCursorLocked = false;

    TouchTracker touches;
    // From the reporter's device number to the id that `Controllers::Connect` gave out.
    std::map<int, int> padIdOfDevice;
    std::optional<InputDevice> lastDevice;

    // Clears what lasts one frame. Held buttons, the mouse position and `composedText` stay,
    // because a composition can span many frames.
    void BeginFrame() {
        for (ButtonState& key : keys) {
            key.changed = false;
        }
        for (ButtonState& button : mouseButtons) {
            button.changed = false;
        }
        for (Gamepad& pad : Controllers::pads()) {
            pad.BeginFrame();
        }
        touches.BeginFrame();
        typedKeys.reset();
        typedText.clear();
        mouseDelta = {};
        mouseWheel = 0;
    }

    bool TryApply(const KeyChanged& event) {
        const auto index = static_cast<std::size_t>(event.key);
        // A refused event must leave `typedKeys` alone, so that the key counts as typed in the
        // frame in which its press is applied.
        if (!keys.at(index).TrySet(event.down)) {
            return false;
        }
        if (event.down) {
            typedKeys.set(index);
            lastDevice = InputDevice::Keyboard;
        }
        return true;
    }

    bool TryApply(const TextTyped& event) {
        // Appends, since several texts can arrive in one frame: "a" and then "b" give "ab".
        // Entered text also ends the composition.
        typedText += event.text;
        composedText.clear();
        return true;
    }

    bool TryApply(const TextComposed& event) {
        composedText = event.text;
        return true;
    }

    bool TryApply(const MouseMoved& event) {
        // A click must be seen where it happened.
        if (std::ranges::any_of(mouseButtons, &ButtonState::changed)) {
            return false;
        }
        // Holds the move back if the mouse's finger landed or lifted in this frame. With no such
        // finger down, the tracker ignores the report and answers true.
        if (!touches.TryApply(kMouseFinger, TouchPhase::Moved, event.position)) {
            return false;
        }
        mousePosition = event.position;
        // Moves of one frame add up, while the position is simply the latest: deltas (3, 0) and
        // (2, 1) give (5, 1).
        mouseDelta += event.delta;
        return true;
    }

    bool TryApply(const MouseButtonChanged& event) {
        // The press becomes a finger at the last applied mouse position. `mouseButtons` does not
        // see it, and `lastDevice` becomes `Touch`.
        if (mouseIsFinger && event.button == MouseButton::Left) {
            const TouchPhase phase = event.down ? TouchPhase::Began : TouchPhase::Ended;
            return TryApply(FingerChanged{kMouseFinger, phase, mousePosition});
        }
        if (event.down) {
            lastDevice = InputDevice::Mouse;
        }
        return mouseButtons.at(static_cast<std::size_t>(event.button)).TrySet(event.down);
    }

    bool TryApply(const WheelTurned& event) {
        mouseWheel += event.notches;
        return true;
    }

    bool TryApply(const FingerChanged& event) {
        if (event.phase == TouchPhase::Began) {
            lastDevice = InputDevice::Touch;
        }
        return touches.TryApply(event.finger, event.phase, event.position);
    }

    /// Whatever is let go while another window has the focus is never reported here.
    bool TryApply(const FocusLost&) {
        hasFocus = false;
        bool allReleased = true;
        for (ButtonState& key : keys) {
            allReleased &= key.TrySet(false);
        }
        for (ButtonState& button : mouseButtons) {
            allReleased &= button.TrySet(false);
        }
        // `TryCancelAll` stands first so that it runs even when a key has to wait.
        return touches.TryCancelAll() && allReleased;
    }

    bool TryApply(const FocusGained&) {
        hasFocus = true;
        return true;
    }

    bool TryApply(const PadPlugged& event) {
        // A device that is plugged in already keeps its id; connecting it again would replace the
        // entry and lose the old id.
        if (!padIdOfDevice.contains(event.device)) {
            padIdOfDevice[event.device] = Controllers::Connect(event.model, event.output);
        }
        return true;
    }

    bool TryApply(const PadUnplugged& event) {
        // Takes the entry out of the map in the same step; for an unknown device the result is
        // empty and nothing happens.
        if (const auto entry = padIdOfDevice.extract(event.device)) {
            Controllers::Disconnect(entry.mapped());
        }
        return true;
    }

    bool TryApply(const PadChanged& event) {
        Gamepad* pad = FindPad(event.device);
        if (!pad) {
            // Answers true so that an event of an unknown pad is dropped. False would leave it at
            // the front and block the queue.
            return true;
        }
        // Sticks also run below zero, hence `abs`. Small values, such as a stick's jitter at rest,
        // do not change `lastDevice`.
        if (std::abs(event.value) > Gamepad::kPressThreshold) {
            lastDevice = InputDevice::Pad;
        }
        return pad->TrySet(event.element, event.value);
    }

    bool TryApply(const PadMoved& event) {
        if (Gamepad* pad = FindPad(event.device)) {
            pad->Move(event.turn, event.acceleration);
        }
        return true;
    }

    Gamepad* FindPad(int device) const {
        const auto entry = padIdOfDevice.find(device);
        return entry == padIdOfDevice.end() ? nullptr : Controllers::FindPad(entry->second);
    }
};

InputState state;
std::deque<Any> queue;
std::optional<SdlDevices> devices;

/// The cursor is held only while the window has the focus, so that the player can always reach another window.
void ApplyCursorLock() {
    const bool locked = state.wantsCursorLocked && state.hasFocus;
    // The devices are told only of a change, since this runs every frame.
    if (locked == state.isCursorLocked) {
        return;
    }
    state.isCursorLocked = locked;
    if (devices) {
        devices->SetCursorLocked(locked);
    }
}

const ButtonState& StateOf(Key key) { return state.keys.at(static_cast<std::size_t>(key)); }

const ButtonState& StateOf(MouseButton button) { return state.mouseButtons.at(static_cast<std::size_t>(button)); }

}  // namespace

void QueueInput(Any event) { queue.push_back(std::move(event)); }

void Input::BeginFrame() {
    if (devices) {
        devices->Pump();
    }
    state.BeginFrame();

    // An event that has to wait holds up all behind it, which keeps the order of events across devices.
    const auto tryApply = [](const auto& event) { return state.TryApply(event); };
    // If W goes down and up between two frames, the press is applied and popped, the release
    // answers false and stays in front, and the next frame applies it. A wheel turn behind the
    // release waits with it.
    while (!queue.empty() && std::visit(tryApply, queue.front())) {
        queue.pop_front();
    }
    // Comes after the queue, so that a change of focus in this frame already counts.
    ApplyCursorLock();

    InputMapper::Listen();
}

void Input::Start() {
    state.mouseIsFinger = Application::edition() == Edition::Phone;
    // Without it no device would steer anything.
    Controllers::Configure(*Assets::Load<ControllerLayout>("resources/controllers"));
    if (!Application::isHeadless()) {
        OpenDevices();
    }
}

void Input::Stop() {
    // A queued `PadPlugged` shares ownership of its pad. It has to go before `devices.reset()`
    // shuts down the SDL subsystem that the pad was opened in.
    queue.clear();
    Controllers::Reset();
    state = {};
    devices.reset();
}

// A second call destroys the present devices before it opens new ones.
void Input::OpenDevices() { devices.emplace(); }

bool Input::canVibrate() { return devices && devices->canVibrate(); }

void Input::Vibrate(int milliseconds) {
    // The check covers both a run without devices and a machine without a vibrator.
    if (canVibrate()) {
        devices->Vibrate(milliseconds);
    }
}

bool Input::KeyHeld(Key key) { return StateOf(key).held; }

bool Input::KeyPressed(Key key) { return StateOf(key).pressed(); }

bool Input::KeyReleased(Key key) { return StateOf(key).released(); }

bool Input::KeyTyped(Key key) { return state.typedKeys.test(static_cast<std::size_t>(key)); }

bool Input::MouseHeld(MouseButton button) { return StateOf(button).held; }

bool Input::MousePressed(MouseButton button) { return StateOf(button).pressed(); }

bool Input::MouseReleased(MouseButton button) { return StateOf(button).released(); }

Vector2 Input::mousePosition() { return state.mousePosition; }

Vector2 Input::mouseDelta() { return state.mouseDelta; }

float Input::mouseWheel() { return state.mouseWheel; }

void Input::SetCursorVisible(bool visible) {
    if (devices) {
        devices->SetCursorVisible(visible);
    }
}

void Input::SetCursorLocked(bool locked) {
    // Without the focus this is only remembered; `BeginFrame` takes the lock once the focus is
    // back.
    state.wantsCursorLocked = locked;
    ApplyCursorLock();
}

bool Input::isCursorLocked() { return state.isCursorLocked; }

bool Input::hasFocus() { return state.hasFocus; }

std::span<const Touch> Input::touches() { return state.touches.touches(); }

bool Input::mouseIsFinger() { return state.mouseIsFinger; }

void Input::SetMouseIsFinger(bool isFinger) { state.mouseIsFinger = isFinger; }

std::optional<InputDevice> Input::lastDevice() { return state.lastDevice; }

void Input::SetTextEntry(bool active) {
    // Starting and ending both drop an unfinished composition, so it cannot show up in the next
    // text field.
    state.composedText.clear();
    if (devices) {
        devices->SetTextEntry(active);
    }
}

const std::string& Input::typedText() { return state.typedText; }

const std::string& Input::composedText() { return state.composedText; }

}  // namespace zentrox
