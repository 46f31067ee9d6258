#pragma once

#include <string>

#include "engine/scene/scenes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_stack.h"
#include "menus/versus/ui_selector.h"

namespace zentrox {

inline const Text& Badge() {
    return *Scenes::Find<UISelector>()->transform().Find("Choosing/Versus/Label")->GetComponent<Text>();
}

/// The box around the letters of the badge between the halves, on the screen.
inline Rect BadgeLetters() {
    const Text& badge = Badge();
    const Rect letters = badge.textBounds();
    const Vector3 low = badge.transform().PointToWorld({letters.x, letters.y, 0});
    const Vector3 high = badge.transform().PointToWorld({letters.max().x, letters.max().y, 0});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

/// What is drawn after the letters of the badge between the halves and lies over them, by path, or "" when they show
/// whole.
inline std::string DrawnOverTheBadge() {
    const Text& badge = Badge();
    const Rect shown = BadgeLetters();

    bool isPast = false;
    std::string over;
    for (const UiSheet& sheet : StackCanvases()) {
        for (const UiElement& element : sheet.elements) {
            const SceneObject& object = element.rect->object();
            if (&object == &badge.object()) {
                isPast = true;
                continue;
            }
            const auto graphics = RunningComponents<Graphic>(object);
            const bool isSeen = element.opacity > 0 && std::ranges::any_of(graphics, [](const Ref<Graphic>& graphic) {
                                    return graphic->color().a > 0;
                                });
            if (isPast && sheet.isOnScreen && isSeen &&
                Meet(Overlap(element.rect->worldBounds(), element.clip), shown)) {
                over += object.path() + "; ";
            }
        }
    }
    return isPast ? over : "no badge";
}

}  // namespace zentrox
