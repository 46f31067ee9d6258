/*
 * Hands the lesson's requests to the controller picture in _padGui by casting it to the type that
 * understands each one; with another picture, or none, the request does nothing.
 */
#include "battle/tutorial/tutorial.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "touch/tutorial/pad_gui_touch_screen.h"

// The lesson's calls into the moving controller pictures.

namespace zentrox {

// The picture is made visible for any pattern, NONE included, so ending a movement does not hide
// it.
void Tutorial::SetShakePettern(SHAKE_PETTERN pattern) {
    if (const Ref<IMotionControllerUI> motion = _padGui.As<IMotionControllerUI>()) {
        SetPadVisible(true);
        motion->SetShakePattern(pattern);
    }
}

void Tutorial::SetShakeLoopStop(bool stop) {
    if (const Ref<PadModel> model = _padGui.As<PadModel>()) {
        model->SetLoopStop(stop);
    }
    if (const Ref<PadGUITouchScreen> touch = _padGui.As<PadGUITouchScreen>()) {
        touch->SetShakeLoopStop(stop);
    }
}

// Only visibility is set here: None hides a moving picture, and any other mode shows it.
void Tutorial::SetModelDisplayMode(PadModelDisplayMode mode) {
    if (useMotionController()) {
        SetPadVisible(mode != PadModelDisplayMode::None);
    }
}

void Tutorial::ClearPadTime() {
    if (const Ref<PadModel> model = _padGui.As<PadModel>()) {
        model->ClearTime();
    }
}

void Tutorial::SetPadShoulderVisible(bool visible) {
    if (const Ref<IMotionControllerUI> motion = _padGui.As<IMotionControllerUI>()) {
        motion->SetShoulderVisible(visible);
    }
}

bool Tutorial::useMotionController() const { return static_cast<bool>(_padGui.As<IMotionControllerUI>()); }

}  // namespace zentrox
