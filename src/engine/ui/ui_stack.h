#pragma once

#include <vector>

#include "engine/ui/ui_rect.h"

namespace zentrox {

class Camera;

/// A rectangle that is shown, with what its ancestors do to it.
struct UiElement {
    Ref<UiRect> rect;
    Rect clip;  ///< pixels of the view
    float opacity = 1;
    bool takesPointer = true;  ///< no group lets pointers through it

    /// Whether it stops a pointer at this pixel of the view.
    bool IsHitAt(Vector2 point) const;
};

/// The elements of one canvas, back first, without those of the canvases in it that sort themselves.
struct UiSheet {
    Ref<Camera> camera;
    bool isBehindScene = false;
    int sortingOrder = 0;
    Rect view;
    bool isOnScreen = true;  ///< and not in a camera's texture
    std::vector<UiElement> elements;
};

/// All the UI that is shown at present, back first. Drawing, pointers and scripts all go by this one order.
std::vector<UiSheet> StackCanvases();

/// The object's components of a class or interface that are active and enabled.
template <class T>
std::vector<Ref<T>> RunningComponents(const SceneObject& object) {
    std::vector<Ref<T>> running;
    for (const auto& component : object.components()) {
        if (auto* match = dynamic_cast<T*>(component.get()); match && component->isActiveAndEnabled()) {
            running.emplace_back(match);
        }
    }
    return running;
}

}  // namespace zentrox
