#pragma once

#include <vector>

#include "engine/ui/pointer.h"

namespace zentrox {

/// Hands the mouse and the fingers to the listeners under them, and knows the one focused control. It never moves the
/// focus or presses a control for keys and pads: that is the menu cursor's work.
class UiEvents {
public:
    /// Pressing a control focuses it; pressing anything else leaves none focused.
    static Ref<SceneObject> focused();
    static void SetFocused(Ref<SceneObject> object);

    /// The objects that a pointer at this screen position can hit, front first.
    static std::vector<Ref<SceneObject>> ObjectsAt(Vector2 position);
    /// Tells the object's own listeners of a click.
    static void SendClick(SceneObject& object, PointerEvent event);

    /// The engine calls this after reading the devices, before the frame hooks.
    static void Dispatch();
};

}  // namespace zentrox
