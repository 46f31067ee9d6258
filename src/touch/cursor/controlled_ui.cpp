/*
 * Polls a panel's input and runs its fade-out. OnStep and OnFrame test updateOnFixedUpdate in
 * opposite ways, so just one of the two clocks reaches ControlUpdate at a time. A fade-out is a
 * routine whose handle in _fadingOut marks it as under way until FadeoutFinish clears it.
 */
#include "touch/cursor/controlled_ui.h"

#include "engine/animation/animator.h"
#include "engine/scene/actions.h"
#include "framework/scenes/scene_manager.h"
#include "input/control_manager.h"

namespace zentrox {

REGISTER_COMPONENT(ControlledUI);

void ControlledUI::ListFields(FieldList& fields) {
    fields.Add("_fadeOutAnim", _fadeOutAnim);
    fields.Add("_fadeOutState", _fadeOutState);
}

void ControlledUI::ListActions(ActionList& actions) {
    actions.Add("FadeIn", this, &ControlledUI::FadeIn);
    actions.Add("Activate", this, &ControlledUI::Activate);
    actions.Add("FadeOut", this, &ControlledUI::FadeOut);
}

void ControlledUI::OnStep() {
    if (!SceneManager::IsSceneChanging() && ControlManager::updateOnFixedUpdate()) {
        ControlUpdate();
    }
}

void ControlledUI::OnFrame() {
    if (!SceneManager::IsSceneChanging() && !ControlManager::updateOnFixedUpdate()) {
        ControlUpdate();
    }
}

void ControlledUI::Activate() {
    if (isFadingOut()) {
        // Switching the object off ends the routine, which would otherwise run on and hide the
        // panel just shown.
        FadeoutFinish();
        object().SetActive(false);
    }
    object().SetActive(true);
}

void ControlledUI::FadeOut() {
    if (canFadeout()) {
        _fadingOut = StartRoutine(FadeOutExec());
    } else {
        object().SetActive(false);
    }
}

Routine ControlledUI::FadeOutExecBase() {
    if (_fadeOutAnim) {
        _fadeOutAnim->Play(_fadeOutState);
    }
    // At least one frame passes before the time is read, even without an animator.
    do {
        co_await NextFrame{};
    } while (_fadeOutAnim && _fadeOutAnim->normalizedTime() < 1);
}

Routine ControlledUI::FadeOutExec() {
    co_await FadeOutExecBase();
    object().SetActive(false);
}

}  // namespace zentrox
