/*
 * Fits cameras to the screen once, when their component is created or started; a later change of
 * screen size is not followed. One component adds margins, one widens an orthographic view, and
 * one sets a fixed viewport.
 */
#include "battle/cameras/camera_fitting.h"

#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace zentrox {
namespace {

float RoundToHundredths(float value) { return std::nearbyint(value * 100) / 100; }

}  // namespace

REGISTER_COMPONENT(CameraAspectComponents);
REGISTER_COMPONENT(CameraAspectComponents2);
REGISTER_COMPONENT(SetCameraRect);

void CameraAspectComponents::ListFields(FieldList& fields) {
    fields.Add("_sizeH", _sizeH);
    fields.Add("_sizeW", _sizeW);
}

void CameraAspectComponents::OnCreate() {
    const float design = _sizeH / _sizeW;
    const float screen = Screen::size().y / Screen::size().x;
    if (design != screen) {
        // The smaller ratio keeps the share at or below 1 whichever side is too long. The default
        // design on a 768 by 1024 screen gives a width of 0.75 and a margin of 0.12.
        const float share = std::min(design / screen, screen / design);
        const float margin = RoundToHundredths((1 - share) / 2);
        const float size = RoundToHundredths(share);
        GetComponent<Camera>()->SetViewport(design > screen ? Rect{margin, 0, size, 1} : Rect{0, margin, 1, size});
    }
    Destroy(this);
}

void CameraAspectComponents2::ListFields(FieldList& fields) {
    fields.Add("MaxDesignHeight", MaxDesignHeight);
    fields.Add("MaxDesignWidth", MaxDesignWidth);
    fields.Add("DesignRatioW", DesignRatioW);
    fields.Add("DesignRatioH", DesignRatioH);
    fields.Add("DefaultOrthographicSize", DefaultOrthographicSize);
}

void CameraAspectComponents2::OnCreate() {
    constexpr Color kSurround{0, 0, 0, 0.1f};
    Camera& camera = *GetComponent<Camera>();
    const float aspect = Screen::size().x / Screen::size().y;
    if (aspect < DesignRatioW / DesignRatioH) {
        camera.SetBackground(kSurround);
        // Orthographic size is half the view's height. For a width of 640 at aspect 0.5 it is 640,
        // so the view is 1280 high and 640 wide.
        camera.SetOrthographicSize(MaxDesignWidth / aspect / 2);
    } else {
        camera.SetOrthographicSize(DefaultOrthographicSize);
    }
}

void SetCameraRect::ListFields(FieldList& fields) {
    fields.Add("_targetCamera", _targetCamera);
    fields.Add("_rect", _rect);
}

void SetCameraRect::OnStart() { _targetCamera->SetViewport(_rect); }

}  // namespace zentrox
