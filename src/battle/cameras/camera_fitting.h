#pragma once

#include "engine/core/math/geometry.h"
#include "engine/scene/component.h"

namespace zentrox {

class Camera;

/// Narrows its camera's viewport to the shape of a design, in the middle of the screen, and removes itself.
class CameraAspectComponents : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    float _sizeH = 1136;
    float _sizeW = 640;
};

/// Sizes an orthographic camera so that a design's whole width shows on a screen that is narrower than it.
class CameraAspectComponents2 : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    float MaxDesignHeight = 1136;
    float MaxDesignWidth = 640;
    float DesignRatioW = 9;
    float DesignRatioH = 16;
    float DefaultOrthographicSize = 5;
};

/// Gives a camera its viewport at the start.
class SetCameraRect : public Component {
public:
    /// Mirrors a viewport from top to bottom.
    static void FlipRect(Rect& rect) { rect.y = 1 - rect.y - rect.height; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Camera> _targetCamera;
    Rect _rect;
};

}  // namespace zentrox
