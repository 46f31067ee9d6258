#pragma once

#include "engine/ui/pointer.h"
#include "framework/pools/simple_pool.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class UITouchCursorEffBase;

/// Shows where fingers are, since a touch screen has no cursor. It lies on a canvas that covers the screen.
class UITouchCursor : public SingletonBehaviourDontDestroy<UITouchCursor> {
public:
    using OverlayAction = std::function<void(Ref<SceneObject>)>;

    /// Shows that a control was pressed: at the pointer, at a place on the screen, or where a finger last moved.
    void OnTouchHit(const PointerEvent& event) { OnTouchHit(event.position); }
    void OnTouchHit(Vector2 position);
    void OnTouchHit() { OnTouchHit(_lastPos); }

    /// Puts the tab that marks a button at the screen's side under that button.
    Ref<SceneObject> AddSideButtonOverray(Ref<Transform> buttonPos, const OverlayAction& act = nullptr);
    /// The same, once there is a touch cursor.
    static Routine CoAddSideButtonOverray(Ref<Transform> buttonPos, OverlayAction act = nullptr);

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    using Effect = Ref<UITouchCursorEffBase>;

    Effect Show(SimplePool<Effect>& pool, Effect prefab, Vector2 position);

    Effect _prefab;           ///< follows a finger
    Effect _tapPrefab;        ///< where a finger lands
    Effect _tapButtonPrefab;  ///< where a control is pressed
    Ref<SceneObject> _sideButtonOverrayPrefab;

    SimplePool<Effect> _pool;
    SimplePool<Effect> _tapPool;
    SimplePool<Effect> _tapButtonPool;
    Vector2 _lastPos;
};

}  // namespace zentrox
