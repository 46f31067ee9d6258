#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/ui/ui_geometry.h"

namespace zentrox {

/// Something on a rectangle's object that a rectangle with `fit` takes its size from.
class SizedContent {
public:
    virtual ~SizedContent() = default;

    /// The width (axis 0), or the height (axis 1) at the present width, in canvas units.
    virtual float PreferredSize(int axis) const = 0;
};

/// A rectangle on a canvas, in canvas units with y up. It keeps its object's transform at its pivot; moving the
/// transform changes its offset in turn.
///
/// Its room is its parent's rectangle, or the cell that the parent's layout gives it, cut down by `region` and then by
/// `margin`. Along an axis with a size it is aligned to its anchor in that room; along an axis without one it fills the
/// room.
class UiRect : public Component {
public:
    static constexpr int kPriority = -1000;
    /// In place of a width or height.
    static constexpr float kFill = -1;

    MEMBER_ENUM(Fit, int, None, Width, Height, Both);

    /// The object's rectangle, added when it has none.
    static UiRect& Of(SceneObject& object);

    /// Around the pivot, in the object's own space. Sizes that come from a layout or from `fit` settle before the late
    /// hooks, or on `Canvas::LayOutAll`.
    Rect rect() const { return isActiveAndEnabled() ? _rect : RectIn(room()); }
    Vector2 size() const { return rect().size(); }
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetSize({width, _shape.size.y}); }
    void SetHeight(float height) { SetSize({_shape.size.x, height}); }
    /// Covers the whole parent.
    void FillParent();

    /// How far it is moved from its anchor.
    Vector2 offset() const;
    void SetOffset(Vector2 offset);

    Vector2 anchor() const { return _shape.anchor; }
    void SetAnchor(Vector2 anchor);
    /// Where in it the transform lies, and so what it turns and scales about. It has no say in where the edges are.
    Vector2 pivot() const { return _shape.pivot; }
    void SetPivot(Vector2 pivot);
    Insets margin() const { return _shape.margin; }
    void SetMargin(Insets margin);
    /// In shares of the parent's rectangle.
    void SetRegion(Rect region);

    /// World space is the pixels of the canvas's view, from its bottom left. This is the box around the rectangle
    /// there.
    Rect worldBounds() const;
    bool ContainsWorldPoint(Vector2 point) const;
    Vector2 PointToLocal(Vector2 worldPoint) const;

    /// To be called by `SizedContent` whose preferred size may have changed.
    void NotifyContentChanged();

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsChanged() override;
    void OnParentChanged() override;

private:
    friend class Canvas;
    friend class Layout;

    /// All that decides the size.
    struct Shape {
        Rect region{0, 0, 1, 1};
        Insets margin;
        Vector2 size{kFill, kFill};
        Anchor anchor;
        Anchor pivot;
        Fit fit = Fit::None;
        float grow = 1;  ///< its share of a row's or column's spare length, when it has no length of its own
        bool ignoresLayout = false;

        bool operator==(const Shape&) const = default;
    };

    bool Fills(int axis) const { return _shape.size[axis] < 0; }
    bool Fits(int axis) const;
    bool isInLayout() const;
    Rect parentRect() const;
    Rect room() const;
    Rect RectIn(Rect room) const;
    /// Where the pivot is, in the parent's space, at no offset.
    Vector2 RestingPlaceIn(Rect room) const;

    void SetCell(Rect cell);
    /// Makes this the rectangle of a whole canvas, which then moves the transform itself.
    void SetViewSize(Vector2 size);
    void Place();
    void RequestLayout() const;
    static void PlaceBelow(const SceneObject& object);

    Shape _shape;
    Vector2 _offset;
    Vector2 _placedAt;  ///< the local position last written; any other means that the game has moved the transform

    Shape _placedShape;
    Rect _rect;
    std::optional<Rect> _cell;
    std::optional<Vector2> _viewSize;
};

}  // namespace zentrox
