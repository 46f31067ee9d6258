#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "touch/touch_types.h"

namespace zentrox {

class Canvas;
class UITouchStickBase;
struct Touch;

/// One finger, from landing to lifting. Positions are pixels from the bottom left.
struct ScreenTouch {
    /// The drag, in pixels, that makes a full stick.
    static float StickRadius();

    ScreenTouch(eTouchType type, Vector2 position)
        : touchType(type), beginPosition(position), currentPosition(position) {}

    Vector2 StickValueUnclamped() const { return (currentPosition - beginPosition) / StickRadius(); }
    Vector2 StickValue() const { return ClampMagnitude(StickValueUnclamped(), 1); }
    void ToZero() { beginPosition = currentPosition; }

    eTouchType touchType;
    float duration = 0;  ///< unscaled seconds
    Vector2 beginPosition;
    Vector2 currentPosition;
};

/// A touch layout. It gives each finger a role as it lands, which the finger keeps until it lifts, and shows each
/// role's drag on a widget. This base makes a stick of each half of the screen.
class UITouchToStickScreenBase : public Component {
public:
    /// After the creatures, so that a request that lasts n physics steps is seen in n of them.
    static constexpr int kPriority = 50;

    /// The pause corner, at the top left.
    static bool CheckPause(Vector2 position);

    virtual Vector2 GetStick(int i) const { return GetStickValue(eTouchType{i}); }
    Vector2 GetStickValue(eTouchType type) const;

    bool isVisible() const;
    void SetVisible(bool visible) const;
    /// It has been set up, and may be shown.
    bool isReady() const { return _isReady; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { _isReady = true; }
    void OnFrame() override;

    /// Gives a finger that has just landed its role, or none.
    virtual void BeginTouch(int fingerId, Vector2 position);
    /// Passes a finger's drag to its widget.
    virtual void UpdateTouch(const ScreenTouch& touch);
    /// The finger has lifted, and has been forgotten.
    virtual void EndTouch(const ScreenTouch& touch);

    static eTouchType HalfAt(Vector2 position);
    /// Follows this frame's fingers, and marks the roles that are in use.
    void ReadTouches();
    void TouchUpdate();
    void ShowActiveWidgets() const;
    void AddTouch(int fingerId, const ScreenTouch& touch);
    void RemoveTouch(int fingerId);

    /// Empty for a role without a widget.
    Ref<UITouchStickBase> Widget(eTouchType type) const;
    bool IsDown(eTouchType type) const { return _actives.at(ToInt(type)); }

    std::vector<Ref<UITouchStickBase>> _touchSticks;  ///< by role
    Ref<Canvas> _canvas;
    std::array<bool, ToInt(eTouchType::Num)> _actives{};
    std::map<int, ScreenTouch> _touches;  ///< by finger
    bool _isReady = false;

private:
    void FollowTouch(const Touch& touch);
};

}  // namespace zentrox
