#pragma once

#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace zentrox {

/// Lets drags and the wheel move a larger rectangle behind its own. A `Mask` on the same object hides the rest.
class ScrollView : public Component, public DragListener, public WheelListener {
public:
    /// `Clamped` keeps the content over the view; `Unrestricted` is for code that moves the content itself.
    MEMBER_ENUM(Movement, int, Clamped, Unrestricted);

    Ref<UiRect> content() const { return _content; }
    Movement movement() const { return _movement; }
    void SetMovement(Movement movement) { _movement = movement; }

    /// 1 when the top of the content shows, 0 when its bottom does.
    float verticalPosition() const;
    void SetVerticalPosition(float position);

    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    void OnWheel(float notches) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { UiRect::Of(object()); }
    void OnLateFrame() override;
    void OnDisable() override;

private:
    Rect viewRect() const { return UiRect::Of(object()).rect(); }
    /// In the view's own space.
    Rect contentRect() const;
    /// Moves the content along the axes that scroll, as far as it may go.
    void Scroll(Vector2 distance);
    void PlaceThumb();

    Ref<UiRect> _content;
    Ref<UiRect> _thumb;  ///< optional: shows in its parent which part of the content's height is in view
    bool _horizontal = false;
    bool _vertical = true;
    Movement _movement = Movement::Clamped;

    Vector2 _velocity;  ///< canvas units a second
    bool _isDragged = false;
};

}  // namespace zentrox
