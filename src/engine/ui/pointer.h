#pragma once

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class SceneObject;

/// What the mouse or a finger is doing. Positions are pixels from the bottom left of the screen.
struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;  ///< or a finger's id
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;            ///< since the last frame
    Ref<SceneObject> target;  ///< the object that is being told
};

/// For a component whose object's rectangle answers to pointers. A press goes to the nearest object with listeners at
/// or above the one that was hit, and there to all of them.
class PointerListener {
public:
    virtual ~PointerListener() = default;

    /// Also for a pointer over a descendant.
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Ends every press, wherever the pointer is by then.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After a press and release on the same object that did not turn into a drag of another.
    virtual void OnPointerClick(const PointerEvent&) {}
};

/// For a component that follows drags which begin on or below its object.
class DragListener {
public:
    virtual ~DragListener() = default;

    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
};

/// For a component that follows the mouse wheel over its object.
class WheelListener {
public:
    virtual ~WheelListener() = default;

    /// Away from the player is positive.
    virtual void OnWheel(float notches) = 0;
};

}  // namespace zentrox
