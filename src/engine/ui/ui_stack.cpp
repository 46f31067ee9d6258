/*
 * Flattens the trees of all root canvases into sheets of elements in drawing order. StackCanvases
 * settles the layout, walks each root whose camera is active or absent, and sorts the resulting
 * sheets. Clip, opacity and pointer state travel down the walk by value, so what one branch does
 * to them never reaches its siblings.
 */
#include "engine/ui/ui_stack.h"

#include <tuple>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_group.h"

namespace zentrox {
namespace {

void ApplyGroupAndMask(UiElement& element, const Component& component) {
    if (!component.enabled()) {
        return;
    }
    if (const auto* group = dynamic_cast<const UiGroup*>(&component)) {
        // Nested groups compound: 0.5 inside 0.5 gives 0.25. Once a group lets pointers through,
        // no group below it can take them back.
        element.opacity *= group->opacity();
        element.takesPointer &= group->blocksPointer();
    } else if (dynamic_cast<const Mask*>(&component)) {
        // Needs the element's rectangle, which Collect sets before it applies the components.
        element.clip = Overlap(element.clip, element.rect->worldBounds());
    }
}

UiSheet EmptySheetFor(const Canvas& canvas) {
    const Ref<Camera> camera = canvas.camera();
    return {.camera = camera,
            .isBehindScene = canvas.isBehindScene(),
            .sortingOrder = canvas.sortingOrder(),
            .view = canvas.view(),
            .isOnScreen = !camera || !camera->target(),
            .elements = {}};
}

void Collect(const SceneObject& object, UiElement element, size_t sheet, std::vector<UiSheet>& sheets) {
    if (const Ref<Canvas> canvas = object.GetComponent<Canvas>()) {
        if (!canvas->enabled()) {
            return;
        }
        // An index equal to the sheet count means that the root has no sheet yet. A nested canvas
        // without an order of its own adds to the sheet around it.
        if (canvas->hasSortingOrder() || sheet == sheets.size()) {
            sheet = sheets.size();
            sheets.push_back(EmptySheetFor(*canvas));
        }
    }

    element.rect = object.GetComponent<UiRect>();
    for (const auto& component : object.components()) {
        ApplyGroupAndMask(element, *component);
    }
    if (element.rect) {
        sheets[sheet].elements.push_back(element);
    }
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Collect(*child, element, sheet, sheets);
        }
    }
}

auto DrawingRank(const UiSheet& sheet) {
    // False sorts before true, so sheets behind the scene come first within a camera depth. Those
    // without a camera come last, on top of every finite depth.
    return std::tuple(sheet.camera ? sheet.camera->depth() : kInfinity, !sheet.isBehindScene, sheet.sortingOrder);
}

}  // namespace

bool UiElement::IsHitAt(Vector2 point) const {
    if (!takesPointer || !clip.Contains(point) || !rect->ContainsWorldPoint(point)) {
        return false;
    }
    // A rectangle with neither a running listener nor a blocking graphic lets the pointer through
    // to what lies behind.
    const SceneObject& object = rect->object();
    return !RunningComponents<PointerListener>(object).empty() || !RunningComponents<DragListener>(object).empty() ||
           std::ranges::any_of(RunningComponents<Graphic>(object), &Graphic::blocksPointer);
}

std::vector<UiSheet> StackCanvases() {
    // A scene that has only just been loaded has not had a frame to settle in.
    Canvas::LayOutAll();

    std::vector<UiSheet> sheets;
    for (const Ref<Canvas>& canvas : Canvas::Roots()) {
        if (!canvas->camera() || canvas->camera()->isActiveAndEnabled()) {
            Collect(canvas->object(), {.rect = {}, .clip = RectAt({}, canvas->view().size())}, sheets.size(), sheets);
        }
    }
    // Stable, so sheets of equal rank keep the order of the walk, a nested canvas after the one
    // around it.
    std::ranges::stable_sort(sheets, {}, DrawingRank);
    return sheets;
}

}  // namespace zentrox
