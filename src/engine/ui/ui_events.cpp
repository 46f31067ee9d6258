/*
 * Turns the state of the mouse and touches into calls on listeners in the scene. Dispatch drives
 * one lasting Pointer for the mouse and one for each finger id. A pointer is moved before it is
 * pressed or released, so that those steps act on what now lies under it. Each Pointer remembers
 * the objects it has entered, pressed and may drag, while the focused object is shared by all of
 * them.
 */
#include "engine/ui/ui_events.h"

#include <map>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/ui_stack.h"

namespace zentrox {
namespace {

constexpr float kDragThreshold = 0.015f;  ///< of the screen's height

/// Calls the listeners that are running now, even when an earlier one switches the object off.
template <class Listener, class... Parameters, class... Args>
void Tell(Ref<SceneObject> object, void (Listener::*notice)(Parameters...), const Args&... args) {
    // The list is gathered before the first call, and each reference is checked again just before
    // its own, since an earlier listener may have emptied it. A null object tells nobody.
    for (const Ref<Listener>& listener : object ? RunningComponents<Listener>(*object) : std::vector<Ref<Listener>>{}) {
        if (listener) {
            Guarded(*listener.template As<Component>(), "a pointer event", [&] { ((*listener).*notice)(args...); });
        }
    }
}

// Looks at the object itself first, then at its ancestors; null when none of them has a running
// listener.
template <class Listener>
Ref<SceneObject> NearestWith(Ref<SceneObject> object) {
    while (object && RunningComponents<Listener>(*object).empty()) {
        object = object->parent();
    }
    return object;
}

Ref<SceneObject> FrontObjectAt(Vector2 position) {
    const std::vector<Ref<SceneObject>> objects = UiEvents::ObjectsAt(position);
    return objects.empty() ? nullptr : objects.front();
}

/// The mouse or one finger, from frame to frame.
class Pointer {
public:
    explicit Pointer(int id) { _event.pointerId = id; }

    void MoveTo(Vector2 position) {
        // The exchange stores the new position and yields the old one, so delta is the movement
        // since the last call.
        _event.delta = position - std::exchange(_event.position, position);
        Hover(FrontObjectAt(position));
        // Measured from the press rather than the last frame, so a slow drag adds up. On a screen
        // 1000 pixels high it starts beyond 15 pixels, and that same call sends OnDragBegin and
        // then OnDrag.
        if (_dragTarget && !_isDragging &&
            Distance(position, _event.pressPosition) > kDragThreshold * Screen::size().y) {
            BeginDrag();
        }
        if (_isDragging) {
            Send(_dragTarget, &DragListener::OnDrag);
        }
    }

    void Press() {
        _event.pressPosition = _event.position;
        _event.delta = {};
        const Ref<SceneObject> hit = hovered();
        // The two targets are sought separately: a press on a button in a scrolling list can press
        // the button while the list stands by for a drag.
        _pressed = NearestWith<PointerListener>(hit);
        _dragTarget = NearestWith<DragListener>(hit);
        // Only takes focus away. It runs before OnPointerDown, so focus that a listener claims
        // there is kept.
        if (NearestWith<Control>(hit) != UiEvents::focused()) {
            UiEvents::SetFocused(nullptr);
        }
        Send(_pressed, &PointerListener::OnPointerDown);
    }

    // The targets are cleared before any listener runs. The order is up, click, drag end, and a
    // click needs the pointer to be over the object that was pressed. After a drag that took the
    // press away, `pressed` is null and neither up nor click reaches anyone.
    void Release(bool mayClick) {
        const Ref<SceneObject> pressed = std::exchange(_pressed, nullptr);
        const Ref<SceneObject> dragTarget = std::exchange(_dragTarget, nullptr);
        Send(pressed, &PointerListener::OnPointerUp);
        if (mayClick && pressed == NearestWith<PointerListener>(hovered())) {
            Send(pressed, &PointerListener::OnPointerClick);
        }
        if (std::exchange(_isDragging, false)) {
            Send(dragTarget, &DragListener::OnDragEnd);
        }
    }

    void Leave() { Hover(nullptr); }
    Ref<SceneObject> hovered() const { return _entered.empty() ? nullptr : _entered.front(); }
    Vector2 position() const { return _event.position; }

private:
    template <class Listener>
    void Send(Ref<SceneObject> target, void (Listener::*notice)(const PointerEvent&)) {
        _event.target = target;
        Tell(target, notice, _event);
    }

    // Compares the old and new chains of ancestors, so only the differences are told. Moving
    // between two children of one panel exits the first child and enters the second, while the
    // panel hears nothing. Exits come before enters.
    void Hover(Ref<SceneObject> object) {
        std::vector<Ref<SceneObject>> entered;
        for (; object; object = object->parent()) {
            entered.push_back(object);
        }
        const std::vector<Ref<SceneObject>> before = std::exchange(_entered, entered);
        for (const Ref<SceneObject>& left : before) {
            if (std::ranges::count(entered, left) == 0) {
                Send(left, &PointerListener::OnPointerExit);
            }
        }
        for (const Ref<SceneObject>& reached : entered) {
            if (std::ranges::count(before, reached) == 0) {
                Send(reached, &PointerListener::OnPointerEnter);
            }
        }
    }

    void BeginDrag() {
        _isDragging = true;
        // Scrolling a list must not click the row on which the finger landed.
        if (_pressed != _dragTarget) {
            Send(std::exchange(_pressed, nullptr), &PointerListener::OnPointerUp);
        }
        Send(_dragTarget, &DragListener::OnDragBegin);
    }

    PointerEvent _event;
    std::vector<Ref<SceneObject>> _entered;  ///< the object under the pointer, then its ancestors
    Ref<SceneObject> _pressed;
    Ref<SceneObject> _dragTarget;
    bool _isDragging = false;
};

Ref<SceneObject> focusedObject;
Pointer mouse(PointerEvent::kMouse);
std::map<int, Pointer> fingers;

void DispatchMouse() {
    // A resting mouse enters nothing, or it would take the cursor from a pad on every new page.
    const bool hasMoved = Input::mousePosition() != mouse.position();
    // Pressing, holding or scrolling also refreshes the hover, since the objects under a still
    // mouse may have changed.
    if (hasMoved || Input::MousePressed() || Input::MouseHeld() || Input::MouseReleased() || Input::mouseWheel() != 0) {
        mouse.MoveTo(Input::mousePosition());
    }
    if (Input::MousePressed()) {
        mouse.Press();
    } else if (Input::MouseReleased()) {
        mouse.Release(true);
    }
    if (Input::mouseWheel() != 0) {
        Tell(NearestWith<WheelListener>(mouse.hovered()), &WheelListener::OnWheel, Input::mouseWheel());
    }
}

void DispatchTouch(const Touch& touch) {
    // A Pointer is made only for an id not seen before; later touches with that id continue with
    // the same one.
    Pointer& finger = fingers.try_emplace(touch.fingerId, touch.fingerId).first->second;
    finger.MoveTo(touch.position);
    if (touch.phase == TouchPhase::Began) {
        finger.Press();
    } else if (touch.isLifted()) {
        // A touch that lifts in any phase but Ended still gets its up and drag end, but no click.
        finger.Release(touch.phase == TouchPhase::Ended);
        // Must follow Release, which needs the hovered object to decide on the click.
        finger.Leave();
    }
}

}  // namespace

Ref<SceneObject> UiEvents::focused() { return focusedObject; }

void UiEvents::SetFocused(Ref<SceneObject> object) {
    // Stored before anyone is told, so a listener that asks for the focus sees the new object. The
    // old one hears first, and setting the same object again tells nobody.
    const Ref<SceneObject> before = std::exchange(focusedObject, object);
    if (before != object) {
        Tell(before, &Control::OnFocusChanged, false);
        Tell(object, &Control::OnFocusChanged, true);
    }
}

std::vector<Ref<SceneObject>> UiEvents::ObjectsAt(Vector2 position) {
    std::vector<Ref<SceneObject>> objects;
    for (const UiSheet& sheet : StackCanvases()) {
        for (const UiElement& element : sheet.elements) {
            // Elements are tested in their sheet's own space, hence the shift by the view's
            // corner.
            if (sheet.isOnScreen && element.IsHitAt(position - sheet.view.min())) {
                objects.emplace_back(element.rect->object());
            }
        }
    }
    // Gathered in drawing order, back first, so the reverse puts the front object first.
    std::ranges::reverse(objects);
    return objects;
}

void UiEvents::SendClick(SceneObject& object, PointerEvent event) {
    event.target = object;
    Tell(object, &PointerListener::OnPointerClick, event);
}

void UiEvents::Dispatch() {
    // A mouse that is really a finger is skipped, or the same finger would be handled as mouse and
    // as touch.
    if (!Input::mouseIsFinger()) {
        DispatchMouse();
    }
    for (const Touch& touch : Input::touches()) {
        DispatchTouch(touch);
    }
}

}  // namespace zentrox
