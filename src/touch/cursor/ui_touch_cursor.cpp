/*
 * Shows a mark under each finger and wherever a control is pressed. Each frame, a new touch gets a
 * following mark and a landing mark, later touches move the following mark with the same finger
 * id, and then all three pools take back the marks that have ended. Overlays for side buttons are
 * separate objects outside the pools.
 */
#include "touch/cursor/ui_touch_cursor.h"

#include "engine/input/input.h"
#include "touch/cursor/touch_cursor_effects.h"

namespace zentrox {

REGISTER_COMPONENT(UITouchCursor);

void UITouchCursor::ListFields(FieldList& fields) {
    fields.Add("_prefab", _prefab);
    fields.Add("_tapPrefab", _tapPrefab);
    fields.Add("_tapButtonPrefab", _tapButtonPrefab);
    fields.Add("_sideButtonOverrayPrefab", _sideButtonOverrayPrefab);
}

void UITouchCursor::OnFrame() {
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began) {
            Show(_pool, _prefab, touch.position)->fingetId = touch.fingerId;
            Show(_tapPool, _tapPrefab, touch.position);
            // Show has already placed both marks, so a landing needs no update. It does not change
            // _lastPos either.
            continue;
        }
        for (const Effect& effect : _pool.active()) {
            if (effect->fingetId == touch.fingerId) {
                _lastPos = touch.position;
                effect->UpdateEff(touch);
            }
        }
    }

    for (SimplePool<Effect>* pool : {&_pool, &_tapPool, &_tapButtonPool}) {
        pool->Update([](const Effect& effect) { return effect->isActive(); },
                     [](const Effect& effect) { effect->object().SetActive(false); });
    }
}

void UITouchCursor::OnTouchHit(Vector2 position) { Show(_tapButtonPool, _tapButtonPrefab, position); }

UITouchCursor::Effect UITouchCursor::Show(SimplePool<Effect>& pool, Effect prefab, Vector2 position) {
    const Effect effect = pool.Emit([&] { return Instantiate(prefab, transform()); });
    // Placed before it is activated, so a reused mark does not show at its last position.
    effect->MoveTo(position);
    effect->object().SetActive(true);
    return effect;
}

Ref<SceneObject> UITouchCursor::AddSideButtonOverray(Ref<Transform> buttonPos, const OverlayAction& act) {
    const Ref<SceneObject> overlay = Instantiate(_sideButtonOverrayPrefab, buttonPos);
    overlay->SetActive(true);
    if (act) {
        act(overlay);
    }
    return overlay;
}

Routine UITouchCursor::CoAddSideButtonOverray(Ref<Transform> buttonPos, OverlayAction act) {
    // Callers may run before the touch cursor exists. The arguments are held by value, so they
    // outlast the wait.
    co_await Until(isExists);
    Instance()->AddSideButtonOverray(buttonPos, act);
}

}  // namespace zentrox
