#pragma once

#include "engine/input/input_queue.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {

/// A screen on which one canvas unit is one pixel.
class UiTest : public EngineTest {
protected:
    UiTest() : EngineTest({.width = 1920, .height = 1080}) {}

    /// Spawns a canvas with these children, and lets it settle.
    Ref<SceneObject> Show(const std::string& children, const std::string& canvasFields = "{}") {
        _canvas = Spawn(R"({"components": {"Canvas": )" + canvasFields + R"(}, "children": {)" + children + "}}");
        RunFrames(1);
        return _canvas;
    }

    /// A component of an object on the latest canvas.
    template <class T = UiRect>
    T& At(std::string_view path) {
        return *_canvas->transform().Find(path)->GetComponent<T>();
    }

    Rect BoundsOf(std::string_view path) { return At(path).worldBounds(); }

    void Finger(TouchPhase phase, Vector2 position, int finger = 0) {
        QueueInput(input_events::FingerChanged{finger, phase, position});
        RunFrames(1);
    }

    void Tap(Vector2 position) {
        Finger(TouchPhase::Began, position);
        Finger(TouchPhase::Ended, position);
    }

private:
    Ref<SceneObject> _canvas;
};

MATCHER_P4(IsRect, x, y, width, height, "") {
    *result_listener << Format("is {0}, {1}, {2} by {3}", arg.x, arg.y, arg.width, arg.height);
    const Vector2 min{static_cast<float>(x), static_cast<float>(y)};
    const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    return Distance(arg.min(), min) < 0.05f && Distance(arg.size(), size) < 0.05f;
}

}  // namespace zentrox
