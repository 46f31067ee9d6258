#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/controllers/controller_map.h"

namespace zentrox {

/// Listens for the next thing that the player presses or pushes on one controller, and binds it to an action.
/// A button that was bound to other actions is taken from them, and they get the button that the rebound action gave
/// up in its place; a stick keeps its other bindings.
/// Only one mapper listens at a time.
class InputMapper {
public:
    struct Request {
        int action = 0;
        AxisRange actionRange = AxisRange::Positive;  ///< the part of the action that the element will drive
        std::optional<int> replacedBinding;           ///< the id of the binding that gives way to the new one
        /// For an action that a whole axis drives both ways, which a button could only push one way.
        bool takesAxesOnly = false;
    };

    InputMapper() = default;
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;
    ~InputMapper();

    /// Answers whether listening began: it does not for an unknown action or an unplugged pad.
    /// Whatever is held at this moment only counts once it has been let go.
    bool Start(ControllerMap& map, Request request);
    void Stop();
    bool isListening() const;
    /// Real seconds until listening is given up.
    float secondsLeft() const;

    /// Whether moving the mouse is passed over, so that it cannot take the place of the click that was meant.
    void SetIgnoresMouseMotion(bool ignores) { _ignoresMouseMotion = ignores; }
    /// Real seconds after which listening is given up, since any button that might cancel would be bound instead.
    void SetTimeout(float seconds) { _timeout = seconds; }

    Event<Binding> onMapped;
    /// Raised whenever listening ends, after `onMapped` if something was bound.
    Event<> onStopped;

    /// Lets the listening mapper look at this frame's input. `Input::BeginFrame` calls it.
    static void Listen();

private:
    /// Also true for a key without a name, which could be neither shown nor saved, and for what the request does not
    /// take.
    bool IsIgnored(int element) const;
    void Poll();
    void Bind(int element, float value);

    ControllerMap* _map = nullptr;
    Request _request;
    std::vector<bool> _isStillHeld;  ///< by element
    float _startTime = 0;
    float _timeout = 8;
    bool _ignoresMouseMotion = true;
};

}  // namespace zentrox
