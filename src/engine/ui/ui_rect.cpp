/*
 * Works out where a rectangle lies in its room and keeps its transform, its cached rectangle and
 * the rectangles below it in step. The setters change the shape or offset and end in Place, which
 * writes the transform and goes down the tree only when the rectangle itself has changed. A change
 * that can affect other sizes also requests a layout from the canvas. The local position last
 * written is remembered, so that a transform moved from outside can be told apart and turned into
 * an offset.
 */
#include "engine/ui/ui_rect.h"

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace zentrox {
namespace {

Vector2 Flat(Vector3 point) { return {point.x, point.y}; }

}  // namespace

REGISTER_COMPONENT(UiRect);

UiRect& UiRect::Of(SceneObject& object) {
    const Ref<UiRect> rect = object.GetComponent<UiRect>();
    return rect ? *rect : *object.AddComponent<UiRect>();
}

void UiRect::ListFields(FieldList& fields) {
    fields.Add("anchor", _shape.anchor);
    fields.Add("pivot", _shape.pivot);
    fields.Add("size", _shape.size);
    // Width and height share storage with size, so one axis can be set without the other.
    fields.Add("width", _shape.size.x);
    fields.Add("height", _shape.size.y);
    fields.Add("offset", _offset);
    fields.Add("margin", _shape.margin);
    fields.Add("region", _shape.region);
    fields.Add("fit", _shape.fit);
    fields.Add("grow", _shape.grow);
    fields.Add("ignoresLayout", _shape.ignoresLayout);
    // Listed so that a clone does not mistake its original's position for a move.
    fields.Add("placedAt", _placedAt);
}

void UiRect::OnEnable() {
    Place();
    RequestLayout();
}

void UiRect::OnDisable() { RequestLayout(); }

void UiRect::OnFieldsChanged() { Place(); }

void UiRect::OnParentChanged() {
    if (!isInLayout()) {
        // The cell came from a former parent's layout and would otherwise go on standing in for
        // the new parent's rectangle.
        _cell.reset();
    }
    Place();
    RequestLayout();
}

void UiRect::SetSize(Vector2 size) {
    _shape.size = size;
    Place();
}

void UiRect::FillParent() {
    _shape.region = {0, 0, 1, 1};
    _shape.margin = {};
    _shape.size = {kFill, kFill};
    SetOffset({});
}

Vector2 UiRect::offset() const {
    const Vector2 position = Flat(transform().localPosition());
    // With a resting place of (100, 50) and a transform found at (130, 50), the offset is (30, 0).
    // In a layout or as a canvas's view, the stored offset stands whatever the transform says.
    const bool wasMoved = position != _placedAt && !_viewSize && !isInLayout();
    return wasMoved ? position - RestingPlaceIn(room()) : _offset;
}

void UiRect::SetOffset(Vector2 offset) {
    _offset = offset;
    // Counts any earlier move of the transform as dealt with. Otherwise Place would derive the
    // offset from that move and lose the one given here.
    _placedAt = Flat(transform().localPosition());
    Place();
}

void UiRect::SetAnchor(Vector2 anchor) {
    _shape.anchor = anchor;
    Place();
}

void UiRect::SetPivot(Vector2 pivot) {
    _shape.pivot = pivot;
    Place();
}

void UiRect::SetMargin(Insets margin) {
    _shape.margin = margin;
    Place();
}

void UiRect::SetRegion(Rect region) {
    _shape.region = region;
    Place();
}

Rect UiRect::worldBounds() const {
    const Rect local = rect();
    const Vector2 center = local.center();
    const Vector3 across = transform().VectorToWorld({local.width, 0, 0});
    const Vector3 upward = transform().VectorToWorld({0, local.height, 0});
    // The sides of a turned rectangle add up along each axis. One of 100 by 40 turned by 90
    // degrees has sides (0, 100) and (-40, 0), which gives a box of 40 by 100.
    const Vector2 size{std::abs(across.x) + std::abs(upward.x), std::abs(across.y) + std::abs(upward.y)};
    return RectAt(Flat(transform().PointToWorld({center.x, center.y, 0})) - size / 2, size);
}

bool UiRect::ContainsWorldPoint(Vector2 point) const {
    return worldBounds().Contains(point) && rect().Contains(PointToLocal(point));
}

Vector2 UiRect::PointToLocal(Vector2 worldPoint) const {
    return Flat(transform().PointToLocal({worldPoint.x, worldPoint.y, transform().position().z}));
}

void UiRect::NotifyContentChanged() {
    if (_shape.fit != Fit::None) {
        RequestLayout();
    }
}

bool UiRect::Fits(int axis) const {
    return _shape.fit == Fit::Both || _shape.fit == (axis == 0 ? Fit::Width : Fit::Height);
}

bool UiRect::isInLayout() const {
    // Only a layout on the direct parent counts, and not while it is disabled.
    const Ref<Layout> layout = object().parent() ? object().parent()->GetComponent<Layout>() : nullptr;
    return layout && layout->enabled() && !_shape.ignoresLayout;
}

Rect UiRect::parentRect() const {
    const Ref<UiRect> parent = object().parent() ? object().parent()->GetComponentInParent<UiRect>() : nullptr;
    return parent ? parent->rect() : Rect{};
}

Rect UiRect::room() const {
    const Rect whole = _cell ? *_cell : parentRect();
    const Rect& region = _shape.region;
    // In a parent 200 wide, a region covering the right half leaves 100, and a left margin of 10
    // then leaves 90.
    return _shape.margin.Shrink(RectAt(PointIn(whole, region.min()), Scale(whole.size(), region.size())));
}

Rect UiRect::RectIn(Rect room) const {
    if (_viewSize) {
        return RectAt(*_viewSize / -2, *_viewSize);
    }
    const Vector2 size{Fills(0) ? room.width : _shape.size.x, Fills(1) ? room.height : _shape.size.y};
    // The pivot is the origin of local space. A width of 200 with a pivot of 0.25 spans -50 to
    // 150.
    return RectAt(-Scale(size, pivot()), size);
}

Vector2 UiRect::RestingPlaceIn(Rect room) const {
    // In a room from 0 to 300, a width of 100 with anchor 1 and pivot 0.5 rests at 300 - 50 = 250
    // and so ends flush at 300. Along an axis that fills the room the anchor cancels out.
    return PointIn(room, anchor()) + Scale(RectIn(room).size(), pivot() - anchor());
}

void UiRect::SetCell(Rect cell) {
    // A first cell always differs from the empty optional. The same cell again costs no placement.
    if (std::exchange(_cell, cell) != cell) {
        Place();
    }
}

void UiRect::SetViewSize(Vector2 size) {
    if (std::exchange(_viewSize, size) != size) {
        Place();
    }
}

void UiRect::Place() {
    const Rect room = this->room();
    if (!_viewSize) {
        // Must be read before the remembered position is overwritten, or a move made from outside
        // could no longer be seen. Such a move survives, since resting place plus offset gives the
        // same position again.
        _offset = offset();
        _placedAt = RestingPlaceIn(room) + _offset;
        transform().SetLocalPosition({_placedAt.x, _placedAt.y, transform().localPosition().z});
    }

    const bool isReshaped = std::exchange(_placedShape, _shape) != _shape;
    const Rect oldRect = std::exchange(_rect, RectIn(room));
    // Rectangles below are placed relative to this one, so a change of position alone reaches them
    // through the transform.
    if (_rect != oldRect) {
        PlaceBelow(object());
    }

    // A changed rectangle matters to the layout when its size follows its content or when it
    // shares its space out among children. A changed shape matters to the parent's layout even if
    // the rectangle stayed the same.
    const bool decidesSizes = _rect != oldRect && (_shape.fit != Fit::None || GetComponent<Layout>());
    if (decidesSizes || (isReshaped && isInLayout())) {
        RequestLayout();
    }
}

void UiRect::PlaceBelow(const SceneObject& object) {
    for (const auto& child : object.children()) {
        if (const Ref<UiRect> rect = child->GetComponent<UiRect>()) {
            rect->Place();
        } else {
            // Objects without a rectangle are passed through, so rectangles deeper down still
            // follow their nearest one above.
            PlaceBelow(*child);
        }
    }
}

void UiRect::RequestLayout() const { Canvas::RequestLayout(object()); }

}  // namespace zentrox
